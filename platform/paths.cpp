/*
 * Maps the game's relative, backslash-separated and case-blind paths onto the real files under the
 * program folder. ProgramFolder picks the root from the override, then AMBERFALL_HOME, then the
 * executable's folder. ResolvePath matches each part through MatchEntry, and the InFolder
 * functions check outside names with IsSafeFileName before resolving them.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {
namespace {

// Holds the folder set by SetProgramFolder for the whole process; empty means none is set.
QString& OverrideFolder() {
  static QString folder;
  return folder;
}

struct Entry {
  QString name;
  bool exists;
};

// The entry of `dir` named `part` without regard to case; the exact spelling wins when several match.
Entry MatchEntry(const QString& dir, const QString& part) {
  // The spelling as given is tried first, in one check, which puts it ahead of other case
  // variants.
  if (QFileInfo::exists(dir + u'/' + part)) {
    return {part, true};
  }
  // The listing is sorted by name, so among several case-insensitive matches the first in that
  // order wins. Existence is asked again for that entry, and QFileInfo::exists gives false for a
  // broken link.
  const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
      return {entry, QFileInfo::exists(dir + u'/' + entry)};
    }
  }
  return {part, false};
}

}  // namespace

QString ProgramFolder() {
  if (!OverrideFolder().isEmpty()) {
    return OverrideFolder();
  }
  const QString home = qEnvironmentVariable("AMBERFALL_HOME");
  if (!home.isEmpty()) {
    return QDir(home).absolutePath();
  }
  return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void SetProgramFolder(const QString& folder) {
  OverrideFolder() = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString ResolvePath(const QString& gamePath) {
  const QString root = ProgramFolder();
  QString relative = gamePath;
  relative.replace(u'\\', u'/');
  // The prefix test is exact and case-sensitive, so only an absolute path spelled like the root is
  // shortened to a relative one.
  if (relative.startsWith(root + u'/')) {
    relative = relative.mid(root.size() + 1);
  }
  QString path = root;
  bool exists = true;
  // Empty parts are skipped, so "\GFX\tiles0.bmp" yields GFX and tiles0.bmp, each matched in the
  // folder built so far.
  for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
    // Once a part is missing nothing below it can exist; keep the rest as written.
    if (exists) {
      const Entry entry = MatchEntry(path, part);
      path += u'/' + entry.name;
      exists = entry.exists;
    } else {
      path += u'/' + part;
    }
  }
  return path;
}

bool IsVisibleFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && !info.isHidden();
}

bool IsSafeFileName(const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..") {
    return false;
  }
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      return false;
    }
    switch (c.unicode()) {
      case u'/': case u'\\': case u':': case u'"': case u'*': case u'?': case u'<': case u'>': case u'|':
        return false;
      default:
        break;
    }
  }
  return true;
}

std::optional<QString> ResolveNameInFolder(const QString& folder, const QString& name) {
  if (!IsSafeFileName(name)) {
    return std::nullopt;
  }
  return ResolvePath(folder + u'/' + name);
}

std::optional<QString> ResolvePathInFolder(const QString& folder, const QString& path) {
  // Empty parts are kept here, so a leading, trailing or doubled separator yields an empty part
  // that IsSafeFileName refuses.
  const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/');
  for (const QString& part : parts) {
    if (!IsSafeFileName(part)) {
      return std::nullopt;
    }
  }
  const QString base = ResolvePath(folder);
  const QString resolved = ResolvePath(folder + u'/' + parts.join(u'/'));
  // A link on the way may point anywhere: what exists must lie inside the folder as it really is.
  const QString real = QFileInfo(resolved).canonicalFilePath();
  const QString realBase = QFileInfo(base).canonicalFilePath();
  // canonicalFilePath is empty for what does not exist, so a path not yet created passes. An
  // existing one passes only when it lies below the base's real path, and never when the base
  // itself is missing.
  if (!real.isEmpty() && (realBase.isEmpty() || !real.startsWith(realBase + u'/'))) {
    return std::nullopt;
  }
  return resolved;
}

}  // namespace platform
