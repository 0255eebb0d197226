#include "platform/inifile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>

#include <optional>

#include <sys/stat.h>

namespace platform::ini {
namespace {

// A line of the file without its terminator, and the terminator as it was ("\r\n", "\n" or none at the end),
// so that a rewrite gives back every untouched line byte for byte.
struct Line {
  QByteArray text;
  QByteArray end;
};

QList<Line> ParseLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  const QByteArray all = file.readAll();
  QList<Line> lines;
  qsizetype start = 0;
  while (start < all.size()) {
    const qsizetype lf = all.indexOf('\n', start);
    if (lf < 0) {
      lines.append({all.mid(start), {}});
      break;
    }
    const bool cr = lf > start && all[lf - 1] == '\r';
    lines.append({all.mid(start, lf - start - (cr ? 1 : 0)), cr ? QByteArray("\r\n") : QByteArray("\n")});
    start = lf + 1;
  }
  return lines;
}

// The files as last read, for readers that ask every frame. A file is read again whenever its identity, size or
// modification time differ from what was read, so edits by other programs are seen at the next read.
struct CachedFile {
  struct stat seen {};
  QList<Line> lines;
};

QHash<QString, CachedFile>& Cache() {
  static QHash<QString, CachedFile> cache;
  return cache;
}

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

const QList<Line>& ReadLines(const QString& path) {
  static const QList<Line> none;
  struct stat now {};
  if (::stat(QFile::encodeName(path).constData(), &now) != 0) {
    Cache().remove(path);
    return none;
  }
  CachedFile& cached = Cache()[path];
  if (!Same(cached.seen, now)) {
    cached.lines = ParseLines(path);
    cached.seen = now;
  }
  return cached.lines;
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> SectionName(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  if (!t.startsWith('[')) {
    return std::nullopt;
  }
  // Up to the last bracket, so that a section written with a "]" in its name reads back under that name.
  const qsizetype close = t.lastIndexOf(']');
  if (close < 0) {
    return std::nullopt;
  }
  return FromWindows1252(t.mid(1, close - 1)).trimmed();
}

struct Entry {
  QString key;
  QString value;
};

std::optional<Entry> KeyLine(const QByteArray& line) {
  const QByteArray t = line.trimmed();
  if (t.isEmpty() || t.startsWith(';')) {
    return std::nullopt;
  }
  const qsizetype eq = t.indexOf('=');
  if (eq < 0) {
    return std::nullopt;
  }
  Entry entry{FromWindows1252(t.left(eq)).trimmed(), FromWindows1252(t.mid(eq + 1)).trimmed()};
  const QString& v = entry.value;
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
    entry.value = v.mid(1, v.size() - 2);
  }
  return entry;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString ReadString(const QString& path, const QString& section, const QString& key, const QString& fallback) {
  bool inSection = false;
  const QString wantedSection = section.trimmed();
  const QString wantedKey = key.trimmed();
  bool sectionSeen = false;
  for (const Line& l : ReadLines(path)) {
    const QByteArray& line = l.text;
    if (const auto name = SectionName(line)) {
      // Only the first section of a name counts, as with the profile calls.
      if (inSection) {
        break;
      }
      inSection = !sectionSeen && SameName(*name, wantedSection);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (inSection) {
      if (const auto entry = KeyLine(line); entry && SameName(entry->key, wantedKey)) {
        return entry->value;
      }
    }
  }
  return fallback;
}

bool WriteString(const QString& path, const QString& section, const QString& key, const QString& value) {
  QString clean = value;
  clean.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
  const QByteArray newLine = ToWindows1252(key.trimmed()) + '=' + ToWindows1252(clean);

  QList<Line> lines = ReadLines(path);
  Cache().remove(path);  // rewritten below, possibly within the clock's resolution
  const QString wantedSection = section.trimmed();
  qsizetype sectionLine = -1;
  qsizetype insertAt = -1;  // after the last non-blank line of the section
  bool replaced = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i].text)) {
      if (sectionLine >= 0) {
        break;
      }
      if (SameName(*name, wantedSection)) {
        sectionLine = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (sectionLine < 0) {
      continue;
    }
    if (const auto entry = KeyLine(lines[i].text); entry && SameName(entry->key, key.trimmed())) {
      lines[i].text = newLine;
      replaced = true;
      break;
    }
    if (!lines[i].text.trimmed().isEmpty()) {
      insertAt = i + 1;
    }
  }
  if (!replaced) {
    const QByteArray crlf("\r\n");
    if (sectionLine < 0) {
      if (!lines.isEmpty() && lines.back().end.isEmpty()) {
        lines.back().end = crlf;
      }
      lines.append({'[' + ToWindows1252(wantedSection) + ']', crlf});
      lines.append({newLine, crlf});
    } else {
      if (lines[insertAt - 1].end.isEmpty()) {
        lines[insertAt - 1].end = crlf;
      }
      lines.insert(insertAt, {newLine, crlf});
    }
  }

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return false;
  }
  for (const Line& line : lines) {
    file.write(line.text);
    file.write(line.end);
  }
  return file.commit();
}

}  // namespace platform::ini
