#include "platform/rararchive.h"

#include "platform/codepage.h"
#include "platform/paths.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// What an archive's own headers say of one file or folder entry, read apart from the library. The library hands
// over a stored entry whose data does not match its checksum as if it were whole, and the first part of a file
// that goes on in the next volume of a set as if it were all of it (checked with libarchive 3.6.2).
struct EntryFacts {
  bool directory = false;
  // Unpacked, when the header gives it.
  std::optional<std::uint64_t> size;
  std::optional<std::uint32_t> crc;
  // The entry's data goes on in the next volume, or began in an earlier one.
  bool split = false;
};

// Reads the file's bytes at `at` into `out`; false when they are not all there.
bool ReadAt(QFile& file, std::int64_t at, qsizetype count, QByteArray& out) {
  if (at < 0 || !file.seek(at)) {
    return false;
  }
  out = file.read(count);
  return out.size() == count;
}

std::uint32_t Le(const QByteArray& bytes, qsizetype at, int count) {
  std::uint32_t v = 0;
  for (int k = count - 1; k >= 0; --k) {
    v = (v << 8) | static_cast<std::uint8_t>(bytes[at + k]);
  }
  return v;
}

// A RAR 5 variable-length number: seven bits a byte, low first, the high bit set on every byte but the last.
std::optional<std::uint64_t> VarInt(const QByteArray& bytes, qsizetype& at) {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
    const auto b = static_cast<std::uint8_t>(bytes[at++]);
    v |= std::uint64_t{b & 0x7Fu} << shift;
    if ((b & 0x80) == 0) {
      return v;
    }
  }
  return std::nullopt;
}

constexpr int kMaxEntries = 1'000'000;

// What a walk over an archive's headers found: the entries' facts, or nothing when the headers cannot be read
// here (another layout, encrypted headers), or why the archive is damaged.
struct HeaderWalk {
  std::optional<std::vector<EntryFacts>> facts;
  QString damage;
};

HeaderWalk Unreadable() { return {}; }

// A block whose stated length would bring the walk back to where it stood (or before it) would be read forever,
// and one that ends beyond the file cannot be whole: either ends the walk.
HeaderWalk Damaged(std::int64_t at) {
  return {std::nullopt, QStringLiteral("the archive is damaged: its block at byte %1 does not end inside the file")
                            .arg(at)};
}

// The start of the block after the one at `at`, made of `head` and `data` bytes; nothing when that block does not
// end after its start and inside the file.
std::optional<std::int64_t> NextBlock(std::int64_t at, std::uint64_t head, std::uint64_t data,
                                      std::int64_t fileSize) {
  if (at < 0 || at >= fileSize || head == 0) {
    return std::nullopt;
  }
  const auto room = static_cast<std::uint64_t>(fileSize - at);
  if (head > room || data > room - head) {
    return std::nullopt;
  }
  return at + static_cast<std::int64_t>(head + data);
}

// The file and folder entries of a RAR 4 archive in order: blocks of a 7-byte base (checksum, type, flags, size),
// file blocks followed by their packed data.
HeaderWalk Rar4Facts(QFile& file) {
  std::vector<EntryFacts> facts;
  const std::int64_t fileSize = file.size();
  std::int64_t at = 7;
  QByteArray base;
  while (ReadAt(file, at, 7, base) && facts.size() < kMaxEntries) {
    const auto type = static_cast<std::uint8_t>(base[2]);
    const std::uint32_t flags = Le(base, 3, 2);
    const std::uint32_t headSize = Le(base, 5, 2);
    if (headSize < 7 || (type == 0x73 && (flags & 0x80) != 0)) {
      return Unreadable();  // not readable here, or headers that only a password opens
    }
    if (type == 0x7B) {
      return {std::move(facts), {}};
    }
    std::uint64_t dataSize = 0;
    if (type == 0x74 || type == 0x7A || (flags & 0x8000) != 0) {
      QByteArray head;
      if (!NextBlock(at, headSize, 0, fileSize)) {
        return Damaged(at);
      }
      if (!ReadAt(file, at, headSize, head) || head.size() < 11) {
        return Unreadable();
      }
      const bool large = (type == 0x74 || type == 0x7A) && (flags & 0x100) != 0 && head.size() >= 40;
      dataSize = Le(head, 7, 4) | (large ? std::uint64_t{Le(head, 32, 4)} << 32 : 0);
      if (type == 0x74) {
        if (head.size() < 32) {
          return Unreadable();
        }
        EntryFacts entry;
        entry.directory = (flags & 0xE0) == 0xE0;
        entry.size = Le(head, 11, 4) | (large ? std::uint64_t{Le(head, 36, 4)} << 32 : 0);
        entry.crc = Le(head, 16, 4);
        entry.split = (flags & 0x03) != 0;
        facts.push_back(entry);
      }
    }
    const std::optional<std::int64_t> next = NextBlock(at, headSize, dataSize, fileSize);
    if (!next) {
      return Damaged(at);
    }
    at = *next;
  }
  return {std::move(facts), {}};
}

// The file and folder entries of a RAR 5 archive in order: headers of a CRC-32, a size and variable-length
// fields, each followed by its data area.
HeaderWalk Rar5Facts(QFile& file) {
  std::vector<EntryFacts> facts;
  const std::int64_t fileSize = file.size();
  std::int64_t at = 8;
  QByteArray start;
  while (ReadAt(file, at, 7, start) && facts.size() < kMaxEntries) {
    qsizetype pos = 4;
    const std::optional<std::uint64_t> size = VarInt(start, pos);
    // A header is at most 2 MiB.
    if (!size || *size == 0 || *size > (std::uint64_t{2} << 20)) {
      return Unreadable();
    }
    QByteArray head;
    if (!NextBlock(at, static_cast<std::uint64_t>(pos) + *size, 0, fileSize)) {
      return Damaged(at);
    }
    if (!ReadAt(file, at + pos, static_cast<qsizetype>(*size), head)) {
      return Unreadable();
    }
    qsizetype p = 0;
    const std::optional<std::uint64_t> type = VarInt(head, p);
    const std::optional<std::uint64_t> flags = VarInt(head, p);
    if (!type || !flags || ((*flags & 0x1) != 0 && !VarInt(head, p))) {
      return Unreadable();
    }
    std::uint64_t dataSize = 0;
    if ((*flags & 0x2) != 0) {
      const std::optional<std::uint64_t> data = VarInt(head, p);
      if (!data || *data > (std::uint64_t{1} << 62)) {
        return Unreadable();
      }
      dataSize = *data;
    }
    if (*type == 4) {
      return Unreadable();  // the headers are encrypted
    }
    if (*type == 5) {
      return {std::move(facts), {}};
    }
    if (*type == 2) {
      const std::optional<std::uint64_t> fileFlags = VarInt(head, p);
      const std::optional<std::uint64_t> unpacked = VarInt(head, p);
      if (!fileFlags || !unpacked || !VarInt(head, p)) {
        return Unreadable();
      }
      p += (*fileFlags & 0x2) != 0 ? 4 : 0;
      EntryFacts entry;
      if ((*fileFlags & 0x4) != 0) {
        if (p + 4 > head.size()) {
          return Unreadable();
        }
        entry.crc = Le(head, p, 4);
      }
      entry.directory = (*fileFlags & 0x1) != 0;
      if ((*fileFlags & 0x8) == 0) {
        entry.size = *unpacked;
      }
      entry.split = (*flags & 0x18) != 0;
      facts.push_back(entry);
    }
    const std::optional<std::int64_t> next = NextBlock(at, static_cast<std::uint64_t>(pos) + *size, dataSize, fileSize);
    if (!next) {
      return Damaged(at);
    }
    at = *next;
  }
  return {std::move(facts), {}};
}

// The entries' facts, or nothing when the headers cannot be read here (another layout, encrypted headers); the
// library's own checks are all there is then.
HeaderWalk ReadEntryFacts(const QString& path) {
  QFile file(path);
  QByteArray signature;
  if (!file.open(QIODevice::ReadOnly) || !ReadAt(file, 0, 8, signature)) {
    return Unreadable();
  }
  if (signature.startsWith(QByteArrayView("Rar!\x1A\x07\x00", 7))) {
    return Rar4Facts(file);
  }
  if (signature == QByteArrayView("Rar!\x1A\x07\x01\x00", 8)) {
    return Rar5Facts(file);
  }
  return Unreadable();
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

// The names in the folders met so far, each folder listed once and kept in step as entries land in it: listing a
// folder again for every entry made an archive of n new entries take time in n squared.
class FolderNames {
 public:
  // The entry of `dir` named `part` without regard to case, the exact spelling first, as the program's own
  // paths are matched.
  QString match(const QString& dir, const QString& part) {
    if (QFileInfo(dir + u'/' + part).exists() || QFileInfo(dir + u'/' + part).isSymLink()) {
      return part;
    }
    const QHash<QString, QString>& names = listed(dir);
    const auto found = names.constFind(part.toCaseFolded());
    return found != names.constEnd() && found->compare(part, Qt::CaseInsensitive) == 0 ? *found : part;
  }

  // `name` now stands in `dir`.
  void landed(const QString& dir, const QString& name) { Keep(listed(dir), name); }

  // `dir` was made just now, empty.
  void made(const QString& dir) { folders_.insert(dir, {}); }

 private:
  // The folder's names by their case-folded form; of names that differ only in case, the first in name order.
  QHash<QString, QString>& listed(const QString& dir) {
    auto it = folders_.find(dir);
    if (it == folders_.end()) {
      QHash<QString, QString> names;
      const QStringList entries =
          QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
      for (const QString& entry : entries) {
        Keep(names, entry);
      }
      it = folders_.insert(dir, names);
    }
    return *it;
  }

  static void Keep(QHash<QString, QString>& names, const QString& name) {
    const QString folded = name.toCaseFolded();
    if (!names.contains(folded)) {
      names.insert(folded, name);
    }
  }

  QHash<QString, QHash<QString, QString>> folders_;
};

bool IsInside(const QString& root, const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + u'/'));
}

// Finds or makes each folder of `parts` below `root`; the path of the last one, or nothing when a part is a
// link, a file, or resolves outside the root.
std::optional<QString> MakeFolders(FolderNames& names, const QString& root, const QStringList& parts) {
  QString path = root;
  for (const QString& part : parts) {
    const QString parent = path;
    const QString spelled = names.match(parent, part);
    path += u'/' + spelled;
    const QFileInfo info(path);
    if (info.isSymLink()) {
      return std::nullopt;
    }
    if (!info.exists()) {
      if (!QDir().mkdir(path)) {
        return std::nullopt;
      }
      names.landed(parent, spelled);
      names.made(path);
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

  // `facts` is what the archive's headers say of this entry, when they could be read.
  std::optional<QString> extract(archive_entry* entry, const QString& name, const EntryFacts* facts,
                                 QStringList& written) {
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
        if (!MakeFolders(names_, root_, *parts)) {
          return QStringLiteral("cannot make the folder inside the target folder");
        }
        return std::nullopt;
      case AE_IFREG:
        return extractFile(entry, *parts, facts, written);
      case AE_IFLNK:
        return QStringLiteral("a link");
      default: {
        // What the library said of this header, where it said anything, is the reason.
        const char* said = archive_error_string(reader_);
        return said != nullptr ? QStringLiteral("neither a file nor a folder (%1)").arg(LibraryError(reader_))
                               : QStringLiteral("neither a file nor a folder");
      }
    }
  }

 private:
  std::optional<QString> extractFile(archive_entry* entry, const QStringList& parts, const EntryFacts* facts,
                                     QStringList& written) {
    if (facts != nullptr && facts->split) {
      return QStringLiteral("the file goes on in another volume of a multi-volume archive");
    }
    if (archive_entry_size_is_set(entry) != 0 && archive_entry_size(entry) > budget_) {
      exhausted_ = true;
      return QStringLiteral("the size limit was reached");
    }
    const std::optional<QString> folder = MakeFolders(names_, root_, parts.mid(0, parts.size() - 1));
    if (!folder) {
      return QStringLiteral("cannot make the folder inside the target folder");
    }
    const QString spelled = names_.match(*folder, parts.last());
    const QString target = *folder + u'/' + spelled;
    if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink()) {
      return QStringLiteral("a folder of that name exists");
    }
    // Not derived from the entry's name, which may already be as long as a name can be.
    const QString temporary = *folder + QStringLiteral("/.extract-") +
                              QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".part");
    // -1: the header gives no size.
    const std::int64_t expectedSize = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : -1;
    if (std::optional<QString> why =
            writeData(temporary, expectedSize, facts != nullptr ? facts->crc : std::nullopt)) {
      QFile::remove(temporary);
      return why;
    }
    // rename() replaces an older file (or a link of that name, never what it points to) in one step.
    if (!IsInside(root_, *folder) ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
      QFile::remove(temporary);
      return QStringLiteral("cannot put the file in place");
    }
    names_.landed(*folder, spelled);
    written.append(target);
    return std::nullopt;
  }

  // Writes the entry's data to `path`; why it is not the whole entry, or nothing when it is: every byte the
  // library gave without an error, in one run from the start, as many as the header announced, and matching the
  // header's checksum where it has one.
  std::optional<QString> writeData(const QString& path, std::int64_t expectedSize,
                                   std::optional<std::uint32_t> expectedCrc) {
    const Entry out(archive_entry_new());
    archive_entry_copy_pathname(out.get(), QFile::encodeName(path).constData());
    archive_entry_set_filetype(out.get(), AE_IFREG);
    archive_entry_set_perm(out.get(), 0644);
    if (archive_write_header(disk_, out.get()) != ARCHIVE_OK) {
      return LibraryError(disk_);
    }
    std::optional<QString> why;
    std::int64_t done = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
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
      // A block that starts elsewhere would leave a run of zeros where the library skipped data.
      if (offset != done) {
        why = QStringLiteral("the data is not whole (a gap at byte %1)").arg(done);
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
      done += static_cast<std::int64_t>(size);
      for (size_t at = 0; at < size;) {
        const auto piece = static_cast<uInt>(std::min<size_t>(size - at, 1u << 30));
        crc = crc32(crc, static_cast<const Bytef*>(data) + at, piece);
        at += piece;
      }
    }
    if (!why && expectedSize >= 0 && done != expectedSize) {
      why = QStringLiteral("the data ends after %1 of its %2 bytes").arg(done).arg(expectedSize);
    }
    if (!why && expectedCrc && crc != *expectedCrc) {
      why = QStringLiteral("the data does not match its checksum (CRC-32)");
    }
    if (archive_write_finish_entry(disk_) != ARCHIVE_OK && !why) {
      why = LibraryError(disk_);
    }
    return why;
  }

  archive* reader_;
  archive* disk_;
  QString root_;
  FolderNames names_;
  std::int64_t budget_;
  bool exhausted_ = false;
};

// Why an archive did not unpack whole, for the log: the first few entries refused, each with its reason, and how
// the library's read ended when it ended on an error, in one line of bounded length.
class Reasons {
 public:
  void add(const QString& reason) {
    if (reasons_.contains(reason)) {
      return;
    }
    if (reasons_.size() < kShown) {
      reasons_.append(reason);
    } else {
      ++more_;
    }
  }
  QString text() const {
    QString joined = reasons_.join(QStringLiteral("; "));
    if (more_ > 0) {
      joined += QStringLiteral("; and %1 more").arg(more_);
    }
    return joined;
  }

 private:
  static constexpr int kShown = 4;
  QStringList reasons_;
  int more_ = 0;
};

}  // namespace

ExtractResult ExtractArchive(const QString& archivePath, const QString& targetFolder, std::int64_t maxTotalBytes,
                             const std::function<void()>& betweenEntries) {
  ExtractResult result;
  // The canonical form has no links left in it, so the checks below see only what the archive could add.
  const QString root = QFileInfo(targetFolder).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir()) {
    result.error = QStringLiteral("the target folder does not exist: %1").arg(targetFolder);
    return result;
  }
  HeaderWalk walk = ReadEntryFacts(archivePath);
  if (!walk.damage.isEmpty()) {
    result.error = walk.damage;
    return result;
  }
  std::optional<std::vector<EntryFacts>>& facts = walk.facts;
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
  Reasons reasons;
  std::size_t index = 0;
  bool readToEnd = false;
  for (;;) {
    if (betweenEntries) {
      betweenEntries();
    }
    archive_entry* entry = nullptr;
    // What the library says of this header alone: a warning it gives comes with its reason.
    archive_clear_error(reader.get());
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) {
      readToEnd = true;
      break;
    }
    // A warning (a name the library could not convert) leaves a usable entry; the name checks decide.
    if ((status != ARCHIVE_OK && status != ARCHIVE_WARN) || entry == nullptr) {
      reasons.add(LibraryError(reader.get()));
      break;
    }
    const QString name = DecodeName(entry);
    // The headers' facts are taken only while they tell of the same entries as the library does.
    const EntryFacts* own = nullptr;
    if (facts && index < facts->size() &&
        (*facts)[index].directory == (archive_entry_filetype(entry) == AE_IFDIR) &&
        (archive_entry_size_is_set(entry) == 0 || !(*facts)[index].size ||
         *(*facts)[index].size == static_cast<std::uint64_t>(archive_entry_size(entry)))) {
      own = &(*facts)[index++];
    } else {
      facts.reset();
    }
    if (const std::optional<QString> why = extractor.extract(entry, name, own, result.written)) {
      result.refused.append(name);
      reasons.add(name + QStringLiteral(": ") + *why);
    }
  }
  result.success = readToEnd && result.refused.isEmpty();
  result.error = reasons.text();
  return result;
}

}  // namespace platform
