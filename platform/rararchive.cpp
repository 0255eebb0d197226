#include "platform/rararchive.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace platform {
namespace {

struct ReaderFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterFree {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;
using Writer = std::unique_ptr<archive, WriterFree>;
using Entry = std::unique_ptr<archive_entry, EntryFree>;

// The disk writer only ever gets our own absolute temporary path; the entry's name was checked before. Its
// symlink and ".." checks walk that whole path once more at the moment of writing. The absolute-path check
// cannot be asked of it (it would refuse our own path); an absolute entry name is refused by SafeParts().
constexpr int kDiskFlags = ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                           ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_NO_AUTODIR;

// The library hands over Unicode names converted to the character set of the thread's locale; in the "C" locale
// that set cannot hold them and the names are lost. The extraction therefore runs in a UTF-8 locale of its own,
// set for this thread alone.
class Utf8Locale {
 public:
  Utf8Locale() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (utf8_ != nullptr) {
      previous_ = uselocale(utf8_);
    }
  }
  ~Utf8Locale() {
    if (utf8_ != nullptr) {
      uselocale(previous_);
      freelocale(utf8_);
    }
  }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  locale_t utf8_;
  locale_t previous_ = nullptr;
};

QString LibraryError(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? QString::fromLocal8Bit(text) : QStringLiteral("unknown archive error");
}

// Names come as UTF-8 (the archive's Unicode names, converted by the library) or as the raw bytes of the
// archive's own code page, which for the archives of this game is Windows-1252.
QString DecodeName(archive_entry* entry) {
  const char* raw = archive_entry_pathname(entry);
  if (raw == nullptr) {
    const wchar_t* wide = archive_entry_pathname_w(entry);
    return wide != nullptr ? QString::fromWCharArray(wide) : QString();
  }
  const QByteArrayView bytes(raw);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString name = utf8.decode(bytes);
  return utf8.hasError() ? FromWindows1252(bytes) : name;
}

// The parts of an entry's name below the target folder, or nothing when the name is absolute or a part is
// not a plain file name ("..", a drive letter, control characters).
std::optional<QStringList> SafeParts(QString name) {
  name.replace(u'\\', u'/');
  if (name.startsWith(u'/')) {
    return std::nullopt;
  }
  QStringList parts;
  for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
    if (part == u".") {
      continue;
    }
    if (!IsSafeFileName(part)) {
      return std::nullopt;
    }
    parts.append(part);
  }
  if (parts.isEmpty()) {
    return std::nullopt;
  }
  return parts;
}

// The entry of `dir` named `part` without regard to case, the exact spelling first, as the program's own
// paths are matched.
QString MatchEntry(const QString& dir, const QString& part) {
  if (QFileInfo(dir + u'/' + part).exists() || QFileInfo(dir + u'/' + part).isSymLink()) {
    return part;
  }
  const QStringList entries =
      QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
      return entry;
    }
  }
  return part;
}

bool IsInside(const QString& root, const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + u'/'));
}

// Finds or makes each folder of `parts` below `root`; the path of the last one, or nothing when a part is a
// link, a file, or resolves outside the root.
std::optional<QString> MakeFolders(const QString& root, const QStringList& parts) {
  QString path = root;
  for (const QString& part : parts) {
    path += u'/' + MatchEntry(path, part);
    const QFileInfo info(path);
    if (info.isSymLink()) {
      return std::nullopt;
    }
    if (!info.exists()) {
      if (!QDir().mkdir(path)) {
        return std::nullopt;
      }
    } else if (!info.isDir()) {
      return std::nullopt;
    }
    if (!IsInside(root, path)) {
      return std::nullopt;
    }
  }
  return path;
}

// Extracts the entries one after the other, all of them within one size budget. extract() tells why an entry
// was not extracted, or nothing when it was.
class EntryExtractor {
 public:
  EntryExtractor(archive* reader, archive* disk, QString root, std::int64_t budget)
      : reader_(reader), disk_(disk), root_(std::move(root)), budget_(budget) {}

  std::optional<QString> extract(archive_entry* entry, const QString& name, QStringList& written) {
    if (exhausted_) {
      return QStringLiteral("the size limit was reached");
    }
    if (archive_entry_hardlink(entry) != nullptr) {
      return QStringLiteral("a link");
    }
    const std::optional<QStringList> parts = SafeParts(name);
    if (!parts) {
      return QStringLiteral("the name leaves the target folder");
    }
    switch (archive_entry_filetype(entry)) {
      case AE_IFDIR:
        if (!MakeFolders(root_, *parts)) {
          return QStringLiteral("cannot make the folder inside the target folder");
        }
        return std::nullopt;
      case AE_IFREG:
        return extractFile(entry, *parts, written);
      default:
        return QStringLiteral("neither a file nor a folder");
    }
  }

 private:
  std::optional<QString> extractFile(archive_entry* entry, const QStringList& parts, QStringList& written) {
    if (archive_entry_size_is_set(entry) != 0 && archive_entry_size(entry) > budget_) {
      exhausted_ = true;
      return QStringLiteral("the size limit was reached");
    }
    const std::optional<QString> folder = MakeFolders(root_, parts.mid(0, parts.size() - 1));
    if (!folder) {
      return QStringLiteral("cannot make the folder inside the target folder");
    }
    const QString target = *folder + u'/' + MatchEntry(*folder, parts.last());
    if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink()) {
      return QStringLiteral("a folder of that name exists");
    }
    // Not derived from the entry's name, which may already be as long as a name can be.
    const QString temporary = *folder + QStringLiteral("/.extract-") +
                              QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".part");
    if (std::optional<QString> why = writeData(temporary)) {
      QFile::remove(temporary);
      return why;
    }
    // rename() replaces an older file (or a link of that name, never what it points to) in one step.
    if (!IsInside(root_, *folder) ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
      QFile::remove(temporary);
      return QStringLiteral("cannot put the file in place");
    }
    written.append(target);
    return std::nullopt;
  }

  std::optional<QString> writeData(const QString& path) {
    const Entry out(archive_entry_new());
    archive_entry_copy_pathname(out.get(), QFile::encodeName(path).constData());
    archive_entry_set_filetype(out.get(), AE_IFREG);
    archive_entry_set_perm(out.get(), 0644);
    if (archive_write_header(disk_, out.get()) != ARCHIVE_OK) {
      return LibraryError(disk_);
    }
    std::optional<QString> why;
    for (;;) {
      const void* data = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      const int status = archive_read_data_block(reader_, &data, &size, &offset);
      if (status == ARCHIVE_EOF) {
        break;
      }
      if (status != ARCHIVE_OK) {
        why = LibraryError(reader_);
        break;
      }
      if (static_cast<std::uint64_t>(size) > static_cast<std::uint64_t>(budget_)) {
        exhausted_ = true;
        why = QStringLiteral("the size limit was reached");
        break;
      }
      budget_ -= static_cast<std::int64_t>(size);
      if (archive_write_data_block(disk_, data, size, offset) != ARCHIVE_OK) {
        why = LibraryError(disk_);
        break;
      }
    }
    if (archive_write_finish_entry(disk_) != ARCHIVE_OK && !why) {
      why = LibraryError(disk_);
    }
    return why;
  }

  archive* reader_;
  archive* disk_;
  QString root_;
  std::int64_t budget_;
  bool exhausted_ = false;
};

}  // namespace

ExtractResult ExtractArchive(const QString& archivePath, const QString& targetFolder, std::int64_t maxTotalBytes) {
  ExtractResult result;
  // The canonical form has no links left in it, so the checks below see only what the archive could add.
  const QString root = QFileInfo(targetFolder).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir()) {
    result.error = QStringLiteral("the target folder does not exist: %1").arg(targetFolder);
    return result;
  }
  const Utf8Locale names;
  const Reader reader(archive_read_new());
  const Writer disk(archive_write_disk_new());
  if (!reader || !disk) {
    result.error = QStringLiteral("out of memory");
    return result;
  }
  archive_read_support_format_rar(reader.get());
  archive_read_support_format_rar5(reader.get());
  archive_write_disk_set_options(disk.get(), kDiskFlags);
  if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) !=
      ARCHIVE_OK) {
    result.error = LibraryError(reader.get());
    return result;
  }

  EntryExtractor extractor(reader.get(), disk.get(), root, maxTotalBytes);
  bool readToEnd = false;
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) {
      readToEnd = true;
      break;
    }
    // A warning (a name the library could not convert) leaves a usable entry; the name checks decide.
    if ((status != ARCHIVE_OK && status != ARCHIVE_WARN) || entry == nullptr) {
      if (result.error.isEmpty()) {
        result.error = LibraryError(reader.get());
      }
      break;
    }
    const QString name = DecodeName(entry);
    if (const std::optional<QString> why = extractor.extract(entry, name, result.written)) {
      result.refused.append(name);
      if (result.error.isEmpty()) {
        result.error = name + QStringLiteral(": ") + *why;
      }
    }
  }
  result.success = readToEnd && result.refused.isEmpty();
  return result;
}

}  // namespace platform
