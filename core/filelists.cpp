/*
 * Lists a folder's music or sound files for the map editor's dialogs. ListFiles gathers the
 * regular, non-hidden entries, proper-cases each name, keeps those with the wanted ending and
 * sorts them. The two public lists differ only in that ending and in the "None" that leads the
 * music list.
 */
#include "core/filelists.h"

#include "core/helpers.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool IsWordSeparator(QChar c) {
  switch (c.unicode()) {
    case u' ': case u'\t': case u'\r': case u'\n': case 0:
      return true;
    default:
      return false;
  }
}

// The proper-cased names of the folder's regular files that end with `ending`, sorted.
QStringList ListFiles(QString folder, QStringView ending) {
  // A backslash is added when the folder ends in neither separator, so ResolvePath always receives
  // a folder form.
  if (!folder.endsWith(u'\\') && !folder.endsWith(u'/')) {
    folder += u'\\';
  }
  const QDir dir(platform::ResolvePath(folder));
  // Files without QDir::Hidden and QDir::System: no folders, hidden files, sockets, pipes or devices.
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);

  std::vector<std::pair<QString, QString>> found;  // listed name, name on disk
  for (const QFileInfo& entry : entries) {
    if (!entry.isFile() || entry.isHidden()) {
      continue;
    }
    // Case is fixed before the ending test, which is itself case-sensitive: "SONG.MID" becomes
    // "Song.mid" and is kept.
    const QString listed = ProperCase(TrimAtNul(entry.fileName()));
    if (listed.endsWith(ending, Qt::CaseSensitive)) {
      found.emplace_back(listed, entry.fileName());
    }
  }
  // Names that list the same, such as "a.wav" and "A.WAV" (both "A.wav"), are ordered by the name
  // on disk, so their order does not depend on the directory.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    const int c = a.first.compare(b.first, Qt::CaseSensitive);
    return c != 0 ? c < 0 : a.second.compare(b.second, Qt::CaseSensitive) < 0;
  });

  QStringList names;
  names.reserve(static_cast<qsizetype>(found.size()));
  for (auto& f : found) {
    names.append(std::move(f.first));
  }
  return names;
}

}  // namespace

QString ProperCase(const QString& text) {
  QString out = text;
  bool wordStart = true;
  for (QChar& c : out) {
    c = wordStart ? c.toUpper() : c.toLower();
    // A word starts only after a separator, so "new  york" becomes "New  York" while "o'brien"
    // becomes "O'brien".
    wordStart = IsWordSeparator(c);
  }
  return out;
}

QStringList ListMusicFiles(const QString& folder) {
  // "None" comes first even when the folder cannot be read.
  QStringList list{QStringLiteral("None")};
  list.append(ListFiles(folder, u".mid"));
  return list;
}

QStringList ListSoundFiles(const QString& folder) { return ListFiles(folder, u".wav"); }
