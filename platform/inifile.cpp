#include "platform/inifile.h"

#include "platform/codepage.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QSet>

#include <optional>
#include <utility>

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
  // Section and key, case-folded, to the value the profile calls read for them; made at the first read.
  std::optional<Values> values;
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

// The file as it is now, or nothing when it cannot be seen.
CachedFile* ReadFile(const QString& path) {
  struct stat now {};
  if (::stat(QFile::encodeName(path).constData(), &now) != 0) {
    Cache().remove(path);
    return nullptr;
  }
  CachedFile& cached = Cache()[path];
  if (!Same(cached.seen, now)) {
    cached.lines = ParseLines(path);
    cached.values.reset();
    cached.seen = now;
  }
  return &cached;
}

const QList<Line>& ReadLines(const QString& path) {
  static const QList<Line> none;
  const CachedFile* file = ReadFile(path);
  return file != nullptr ? file->lines : none;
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

Values ReadValues(const QString& path) {
  CachedFile* file = ReadFile(path);
  if (file == nullptr) {
    return {};
  }
  if (!file->values) {
    // Only the first section of a name counts, and in it the first line of a key, as with the profile calls.
    Values values;
    QSet<QString> sectionsSeen;
    std::optional<QString> current;  // the section being read, when it is the first of its name
    for (const Line& l : file->lines) {
      if (const auto name = SectionName(l.text)) {
        const QString folded = name->toCaseFolded();
        current = sectionsSeen.contains(folded) ? std::nullopt : std::optional(folded);
        sectionsSeen.insert(folded);
        continue;
      }
      if (current) {
        if (const auto entry = KeyLine(l.text)) {
          std::pair<QString, QString> name{*current, entry->key.toCaseFolded()};
          if (!values.contains(name)) {
            values.insert(std::move(name), entry->value);
          }
        }
      }
    }
    file->values = std::move(values);
  }
  return *file->values;
}

QString Lookup(const Values& values, const QString& section, const QString& key, const QString& fallback) {
  const auto found = values.constFind({section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()});
  return found != values.cend() ? *found : fallback;
}

QString ReadString(const QString& path, const QString& section, const QString& key, const QString& fallback) {
  return Lookup(ReadValues(path), section, key, fallback);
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
