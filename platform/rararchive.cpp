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

// The archive's bytes for the header walk, read through a window of the file: a walk over many small blocks reads
// the file once instead of twice a block. `events` runs each time the window moves, so that a long walk lets the
// window of the caller answer.
class FileWindow {
 public:
  FileWindow(QFile& file, const std::function<void()>& events) : file_(file), size_(file.size()), events_(events) {}

  std::int64_t size() const { return size_; }

  // Reads the file's bytes at `at` into `out`; false when they are not all there.
  bool read(std::int64_t at, qsizetype count, QByteArray& out) {
    if (at < 0 || count < 0 || count > size_ - at) {
      return false;
    }
    if (at < start_ || at - start_ + count > window_.size()) {
      if (events_) {
        events_();
      }
      const std::int64_t length = std::min<std::int64_t>(std::max<std::int64_t>(count, kWindow), size_ - at);
      window_.clear();
      start_ = at;
      if (!file_.seek(at)) {
        return false;
      }
      window_ = file_.read(length);
      if (window_.size() < count) {
        return false;
      }
    }
    out = window_.mid(static_cast<qsizetype>(at - start_), count);
    return true;
  }

 private:
  static constexpr std::int64_t kWindow = 64 * 1024;
  QFile& file_;
  std::int64_t size_;
  const std::function<void()>& events_;
  QByteArray window_;
  std::int64_t start_ = 0;
};

std::uint32_t Le(const QByteArray& bytes, qsizetype at, int count) {
  std::uint32_t v = 0;
  for (int k = count - 1; k >= 0; --k) {
    v = (v << 8) | static_cast<std::uint8_t>(bytes[at + k]);
  }
  return v;
}

// A RAR 5 variable-length number: seven bits a byte, low first, the high bit set on every byte but the last. Any
// number of bytes up to ten is as valid as the shortest.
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

constexpr std::size_t kMaxEntries = 1'000'000;

// What a walk over an archive's headers found: the entries' facts in order, or why the archive is not unpacked.
// Every entry is checked against its facts; an archive whose headers the walk cannot read is not unpacked at all.
struct HeaderWalk {
  std::vector<EntryFacts> facts;
  QString refusal;
};

HeaderWalk Refused(const QString& why) { return {{}, why}; }

QString DamagedBlock(std::int64_t at, const char* what) {
  return QStringLiteral("the archive is damaged: its block at byte %1 %2").arg(at).arg(QLatin1StringView(what));
}

// A block whose stated length would bring the walk back to where it stood (or before it) would be read forever,
// and one that ends beyond the file cannot be whole: either ends the walk.
HeaderWalk Damaged(std::int64_t at) { return Refused(DamagedBlock(at, "does not end inside the file")); }
HeaderWalk Unreadable(std::int64_t at) { return Refused(DamagedBlock(at, "cannot be read")); }
// A main header has no data area; the library reads the blocks after it as if it had none, and they are not the
// blocks the area's size leads to.
HeaderWalk MainWithData(std::int64_t at) {
  return Refused(DamagedBlock(at, "is a main header with a data area"));
}
HeaderWalk Encrypted() { return Refused(QStringLiteral("the archive's headers are encrypted")); }
HeaderWalk TooManyEntries() {
  return Refused(QStringLiteral("the archive holds more than %1 entries").arg(kMaxEntries));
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
HeaderWalk Rar4Facts(FileWindow& file) {
  std::vector<EntryFacts> facts;
  const std::int64_t fileSize = file.size();
  std::int64_t at = 7;
  QByteArray base;
  while (file.read(at, 7, base)) {
    const auto type = static_cast<std::uint8_t>(base[2]);
    const std::uint32_t flags = Le(base, 3, 2);
    const std::uint32_t headSize = Le(base, 5, 2);
    if (headSize < 7) {
      return Unreadable(at);
    }
    if (type == 0x73 && (flags & 0x80) != 0) {
      return Encrypted();
    }
    if (type == 0x73 && (flags & 0x8000) != 0) {
      return MainWithData(at);
    }
    if (type == 0x7B) {
      break;
    }
    std::uint64_t dataSize = 0;
    if (type == 0x74 || type == 0x7A || (flags & 0x8000) != 0) {
      QByteArray head;
      if (!NextBlock(at, headSize, 0, fileSize)) {
        return Damaged(at);
      }
      if (!file.read(at, headSize, head) || head.size() < 11) {
        return Unreadable(at);
      }
      const bool large = (type == 0x74 || type == 0x7A) && (flags & 0x100) != 0 && head.size() >= 40;
      dataSize = Le(head, 7, 4) | (large ? std::uint64_t{Le(head, 32, 4)} << 32 : 0);
      if (type == 0x74) {
        if (head.size() < 32) {
          return Unreadable(at);
        }
        if (facts.size() == kMaxEntries) {
          return TooManyEntries();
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
HeaderWalk Rar5Facts(FileWindow& file) {
  std::vector<EntryFacts> facts;
  const std::int64_t fileSize = file.size();
  std::int64_t at = 8;
  QByteArray start;
  // The smallest header: its CRC-32, size, type and flags.
  while (fileSize - at >= 7) {
    // The CRC-32 and the size, in up to ten bytes.
    if (!file.read(at, static_cast<qsizetype>(std::min<std::int64_t>(4 + 10, fileSize - at)), start)) {
      return Unreadable(at);
    }
    qsizetype pos = 4;
    const std::optional<std::uint64_t> size = VarInt(start, pos);
    // A header is at most 2 MiB.
    if (!size || *size == 0 || *size > (std::uint64_t{2} << 20)) {
      return Unreadable(at);
    }
    QByteArray head;
    if (!NextBlock(at, static_cast<std::uint64_t>(pos) + *size, 0, fileSize)) {
      return Damaged(at);
    }
    if (!file.read(at + pos, static_cast<qsizetype>(*size), head)) {
      return Unreadable(at);
    }
    qsizetype p = 0;
    const std::optional<std::uint64_t> type = VarInt(head, p);
    const std::optional<std::uint64_t> flags = VarInt(head, p);
    if (!type || !flags || ((*flags & 0x1) != 0 && !VarInt(head, p))) {
      return Unreadable(at);
    }
    std::uint64_t dataSize = 0;
    if ((*flags & 0x2) != 0) {
      const std::optional<std::uint64_t> data = VarInt(head, p);
      if (!data || *data > (std::uint64_t{1} << 62)) {
        return Unreadable(at);
      }
      dataSize = *data;
    }
    if (*type == 1 && (*flags & 0x2) != 0) {
      return MainWithData(at);
    }
    if (*type == 4) {
      return Encrypted();
    }
    if (*type == 5) {
      break;
    }
    if (*type == 2) {
      const std::optional<std::uint64_t> fileFlags = VarInt(head, p);
      const std::optional<std::uint64_t> unpacked = VarInt(head, p);
      if (!fileFlags || !unpacked || !VarInt(head, p)) {
        return Unreadable(at);
      }
      p += (*fileFlags & 0x2) != 0 ? 4 : 0;
      EntryFacts entry;
      if ((*fileFlags & 0x4) != 0) {
        if (p + 4 > head.size()) {
          return Unreadable(at);
        }
        entry.crc = Le(head, p, 4);
      }
      if (facts.size() == kMaxEntries) {
        return TooManyEntries();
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

// The entries' facts, or why the archive is not unpacked.
HeaderWalk ReadEntryFacts(const QString& path, const std::function<void()>& events) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    return Refused(QStringLiteral("cannot read the archive: %1").arg(file.errorString()));
  }
  FileWindow window(file, events);
  QByteArray signature;
  if (window.read(0, 8, signature) && signature.startsWith(QByteArrayView("Rar!\x1A\x07\x00", 7))) {
    return Rar4Facts(window);
  }
  if (window.read(0, 8, signature) && signature == QByteArrayView("Rar!\x1A\x07\x01\x00", 8)) {
    return Rar5Facts(window);
  }
  return Refused(QStringLiteral("the file is not a RAR archive"));
}

// Whether the library's entry is the one the walk found: of the same kind and, for a file, of the same size where
// both give one.
bool SameEntry(archive_entry* entry, const EntryFacts& facts) {
  const bool directory = archive_entry_filetype(entry) == AE_IFDIR;
  if (facts.directory != directory) {
    return false;
  }
  return archive_entry_filetype(entry) != AE_IFREG || archive_entry_size_is_set(entry) == 0 || !facts.size ||
         *facts.size == static_cast<std::uint64_t>(archive_entry_size(entry));
}

QString EntriesDisagree(std::size_t index, const QString& name) {
  return QStringLiteral("the archive is damaged: the library reads its entry %1 (%2) otherwise than its headers say")
      .arg(index + 1)
      .arg(name);
}

QString FewerEntries(std::size_t read, std::size_t walked) {
  return QStringLiteral("the archive is damaged: the library reads %1 entries where its headers have %2")
      .arg(read)
      .arg(walked);
}

// The library reads the archive through these, so that the caller's events run while it reads: a single call of
// the library may go through a long run of blocks.
struct LibrarySource {
  QFile file;
  qint64 size = 0;
  std::vector<char> block = std::vector<char>(64 * 1024);
  const std::function<void()>* events = nullptr;

  // Opens the archive for the library; false when it cannot be read.
  bool open(const QString& path, const std::function<void()>& caller) {
    file.setFileName(path);
    events = &caller;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
      return false;
    }
    size = file.size();
    return true;
  }
};

la_ssize_t ReadSource(archive* a, void* data, const void** buffer) {
  auto* source = static_cast<LibrarySource*>(data);
  if (source->events != nullptr && *source->events) {
    (*source->events)();
  }
  const qint64 got = source->file.read(source->block.data(), static_cast<qint64>(source->block.size()));
  if (got < 0) {
    archive_set_error(a, EIO, "cannot read the archive");
    return -1;
  }
  *buffer = source->block.data();
  return static_cast<la_ssize_t>(got);
}

la_int64_t SkipSource(archive*, void* data, la_int64_t request) {
  auto* source = static_cast<LibrarySource*>(data);
  const qint64 at = source->file.pos();
  const qint64 skip = std::min<qint64>(std::max<la_int64_t>(request, 0), source->size - at);
  // Nothing skipped makes the library read its way forward instead.
  return skip > 0 && source->file.seek(at + skip) ? skip : 0;
}

// A reader of RAR 4 and RAR 5 over `source`; nothing, with the reason in `error`, when it cannot be opened.
Reader OpenLibrary(LibrarySource& source, QString& error) {
  Reader reader(archive_read_new());
  if (!reader) {
    error = QStringLiteral("out of memory");
    return nullptr;
  }
  archive_read_support_format_rar(reader.get());
  archive_read_support_format_rar5(reader.get());
  if (archive_read_open2(reader.get(), &source, nullptr, ReadSource, SkipSource, nullptr) != ARCHIVE_OK) {
    error = LibraryError(reader.get());
    return nullptr;
  }
  return reader;
}

// Reads every header as the library does, before anything is written, and compares its entries with the walk's:
// why they do not agree entry for entry, or nothing when they do.
std::optional<QString> CheckAgainstLibrary(const QString& path, const std::vector<EntryFacts>& facts,
                                           const std::function<void()>& events) {
  LibrarySource source;
  if (!source.open(path, events)) {
    return QStringLiteral("cannot read the archive: %1").arg(source.file.errorString());
  }
  QString error;
  const Reader reader = OpenLibrary(source, error);
  if (!reader) {
    return error;
  }
  for (std::size_t index = 0;; ++index) {
    if (events) {
      events();
    }
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) {
      return index != facts.size() ? std::optional<QString>(FewerEntries(index, facts.size())) : std::nullopt;
    }
    // A warning (a name the library could not convert) leaves a usable entry.
    if ((status != ARCHIVE_OK && status != ARCHIVE_WARN) || entry == nullptr) {
      return QStringLiteral("the archive is damaged: %1").arg(LibraryError(reader.get()));
    }
    if (index >= facts.size() || !SameEntry(entry, facts[index])) {
      return EntriesDisagree(index, DecodeName(entry));
    }
  }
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

std::int64_t foldersChecked = 0;

bool IsInside(const QString& root, const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + u'/'));
}

// The folders below the root found or made so far in this unpacking, each checked once, when first met: by the
// parts of the folder's path as the archive spells them, the path they lead to. Resolving the whole path again for
// every part of every entry made the time grow with the square of the depth. What is kept stays true while the
// archive unpacks: its links are never made, and a file is never put in place of a folder.
class Folders {
 public:
  Folders(FolderNames& names, QString root) : names_(names), root_(std::move(root)) {}

  // Finds or makes each folder of `parts` below the root; the path of the last one, or nothing when a part is a
  // link, a file, or resolves outside the root.
  std::optional<QString> make(const QStringList& parts) {
    QString path = root_;
    QString named;
    for (const QString& part : parts) {
      named += u'/' + part;
      if (const auto known = checked_.constFind(named); known != checked_.constEnd()) {
        path = *known;
        continue;
      }
      ++foldersChecked;
      const QString parent = path;
      const QString spelled = names_.match(parent, part);
      path += u'/' + spelled;
      const QFileInfo info(path);
      if (info.isSymLink()) {
        return std::nullopt;
      }
      if (!info.exists()) {
        if (!QDir().mkdir(path)) {
          return std::nullopt;
        }
        names_.landed(parent, spelled);
        names_.made(path);
      } else if (!info.isDir()) {
        return std::nullopt;
      }
      if (!IsInside(root_, path)) {
        return std::nullopt;
      }
      checked_.insert(named, path);
    }
    return path;
  }

 private:
  FolderNames& names_;
  QString root_;
  QHash<QString, QString> checked_;
};

// Extracts the entries one after the other, all of them within one size budget. extract() tells why an entry
// was not extracted, or nothing when it was.
class EntryExtractor {
 public:
  EntryExtractor(archive* reader, archive* disk, QString root, std::int64_t budget)
      : reader_(reader), disk_(disk), root_(std::move(root)), budget_(budget) {}

  // `facts` is what the archive's headers say of this entry.
  std::optional<QString> extract(archive_entry* entry, const QString& name, const EntryFacts& facts,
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
        if (!folders_.make(*parts)) {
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
  std::optional<QString> extractFile(archive_entry* entry, const QStringList& parts, const EntryFacts& facts,
                                     QStringList& written) {
    if (facts.split) {
      return QStringLiteral("the file goes on in another volume of a multi-volume archive");
    }
    if (archive_entry_size_is_set(entry) != 0 && archive_entry_size(entry) > budget_) {
      exhausted_ = true;
      return QStringLiteral("the size limit was reached");
    }
    const std::optional<QString> folder = folders_.make(parts.mid(0, parts.size() - 1));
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
            writeData(temporary, expectedSize, facts.crc)) {
      QFile::remove(temporary);
      return why;
    }
    // rename() replaces an older file (or a link of that name, never what it points to) in one step. The folder
    // was checked when first met in this unpacking; the library's disk writer has just gone through it once more.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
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
  Folders folders_{names_, root_};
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

std::int64_t FoldersCheckedSoFar() { return foldersChecked; }

ExtractResult ExtractArchive(const QString& archivePath, const QString& targetFolder, std::int64_t maxTotalBytes,
                             const std::function<void()>& betweenEntries) {
  ExtractResult result;
  // The canonical form has no links left in it, so the checks below see only what the archive could add.
  const QString root = QFileInfo(targetFolder).canonicalFilePath();
  if (root.isEmpty() || !QFileInfo(root).isDir()) {
    result.error = QStringLiteral("the target folder does not exist: %1").arg(targetFolder);
    return result;
  }
  const HeaderWalk walk = ReadEntryFacts(archivePath, betweenEntries);
  if (!walk.refusal.isEmpty()) {
    result.error = walk.refusal;
    return result;
  }
  const std::vector<EntryFacts>& facts = walk.facts;
  const Utf8Locale names;
  if (std::optional<QString> why = CheckAgainstLibrary(archivePath, facts, betweenEntries)) {
    result.error = *why;
    return result;
  }
  LibrarySource source;
  const Writer disk(archive_write_disk_new());
  if (!disk || !source.open(archivePath, betweenEntries)) {
    result.error = !disk ? QStringLiteral("out of memory")
                         : QStringLiteral("cannot read the archive: %1").arg(source.file.errorString());
    return result;
  }
  const Reader reader = OpenLibrary(source, result.error);
  if (!reader) {
    return result;
  }
  archive_write_disk_set_options(disk.get(), kDiskFlags);

  EntryExtractor extractor(reader.get(), disk.get(), root, maxTotalBytes);
  Reasons reasons;
  std::size_t index = 0;
  bool readToEnd = false;
  // The library's entries were read once already and found to be the walk's; they differ now only if the file
  // changed in between.
  for (;; ++index) {
    if (betweenEntries) {
      betweenEntries();
    }
    archive_entry* entry = nullptr;
    // What the library says of this header alone: a warning it gives comes with its reason.
    archive_clear_error(reader.get());
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) {
      readToEnd = true;
      if (index != facts.size()) {
        reasons.add(FewerEntries(index, facts.size()));
      }
      break;
    }
    // A warning (a name the library could not convert) leaves a usable entry; the name checks decide.
    if ((status != ARCHIVE_OK && status != ARCHIVE_WARN) || entry == nullptr) {
      reasons.add(LibraryError(reader.get()));
      break;
    }
    const QString name = DecodeName(entry);
    if (index >= facts.size() || !SameEntry(entry, facts[index])) {
      reasons.add(EntriesDisagree(index, name));
      break;
    }
    if (const std::optional<QString> why = extractor.extract(entry, name, facts[index], result.written)) {
      result.refused.append(name);
      reasons.add(name + QStringLiteral(": ") + *why);
    }
  }
  result.error = reasons.text();
  result.success = readToEnd && result.error.isEmpty();
  return result;
}

}  // namespace platform
