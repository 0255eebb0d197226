#include "rarbuilder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <QFile>

namespace {

constexpr std::uint8_t kMainHeader = 0x73;
constexpr std::uint8_t kFileHeader = 0x74;
constexpr std::uint8_t kEndOfArchive = 0x7B;
constexpr std::uint8_t kServiceHeader = 0x7A;
constexpr std::uint16_t kLargeSizes = 0x0100;  // file and service headers: the sizes have a high half

constexpr std::uint16_t kLongBlock = 0x8000;      // a data size follows the header
constexpr std::uint16_t kUnicodeName = 0x0200;
constexpr std::uint16_t kDirectory = 0x00E0;      // all three dictionary bits set
constexpr std::uint16_t kSkipIfUnknown = 0x4000;
constexpr std::uint16_t kVolume = 0x0001;      // main header: one volume of a set
constexpr std::uint16_t kSplitAfter = 0x0002;  // file header: the data goes on in the next volume
constexpr std::uint16_t kNextVolume = 0x0001;  // end of archive: another volume follows

constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kHostUnix = 3;
constexpr std::uint32_t kAttrDirectory = 0x10;
constexpr std::uint32_t kAttrArchive = 0x20;

constexpr std::uint8_t kVersion20 = 20;
constexpr std::uint8_t kVersion29 = 29;
constexpr std::uint8_t kMethodStore = 0x30;
constexpr std::uint8_t kMethodBest = 0x35;

// RAR 5: header types and flags, file flags, and the compression field's method (bits 7 to 9).
constexpr std::uint64_t kMain5 = 1;
constexpr std::uint64_t kFile5 = 2;
constexpr std::uint64_t kService5 = 3;
constexpr std::uint64_t kEnd5 = 5;
constexpr std::uint64_t kHasData5 = 0x0002;
constexpr std::uint64_t kSplitAfter5 = 0x0010;
constexpr std::uint64_t kVolume5 = 0x0001;
constexpr std::uint64_t kNotLastVolume5 = 0x0001;
constexpr std::uint64_t kDirectory5 = 0x0001;
constexpr std::uint64_t kCrcPresent5 = 0x0004;
constexpr std::uint64_t kMethodBest5 = 5u << 7;
constexpr std::uint64_t kHostWindows5 = 0;
constexpr std::uint64_t kHostUnix5 = 1;
constexpr std::uint32_t kDosTime = (40u << 25) | (1u << 21) | (1u << 16);  // 2020-01-01 00:00:00

void Put16(QByteArray& out, std::uint32_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A block: its CRC16 (the low half of the CRC-32 of everything after the CRC field), type, flags, size, rest.
QByteArray Block(std::uint8_t type, std::uint16_t flags, const QByteArray& rest) {
  QByteArray body;
  body.append(static_cast<char>(type));
  Put16(body, flags);
  Put16(body, static_cast<std::uint32_t>(2 + 1 + 2 + 2 + rest.size()));
  body.append(rest);
  QByteArray block;
  Put16(block, RarBuilder::Crc32(body) & 0xFFFF);
  block.append(body);
  return block;
}

// A RAR 5 number: seven bits a byte, low first, the high bit set on all bytes but the last.
QByteArray VarInt(std::uint64_t v) {
  QByteArray out;
  do {
    const auto low = static_cast<std::uint8_t>(v & 0x7F);
    v >>= 7;
    out.append(static_cast<char>(v != 0 ? low | 0x80 : low));
  } while (v != 0);
  return out;
}

// A RAR 5 number in at least `width` bytes: the high bit set on all bytes but the last, zeros after the value.
QByteArray VarInt(std::uint64_t v, int width) {
  QByteArray out = VarInt(v);
  if (out.size() < width) {
    out.back() = static_cast<char>(out.back() | 0x80);
    out.append(QByteArray(width - out.size() - 1, '\x80'));
    out.append('\0');
  }
  return out;
}

// A RAR 5 header: the CRC-32 of what follows it, its size (in at least `sizeWidth` bytes), type, flags, the data
// area's size when there is one, and the header's own fields.
QByteArray Header5(std::uint64_t type, std::uint64_t flags, const QByteArray& fields, qsizetype dataSize = -1,
                   int sizeWidth = 1) {
  QByteArray head = VarInt(type);
  head.append(VarInt(dataSize >= 0 ? flags | kHasData5 : flags));
  if (dataSize >= 0) {
    head.append(VarInt(static_cast<std::uint64_t>(dataSize)));
  }
  head.append(fields);
  head.prepend(VarInt(static_cast<std::uint64_t>(head.size()), sizeWidth));
  QByteArray header;
  Put32(header, RarBuilder::Crc32(head));
  header.append(head);
  return header;
}

// An archive comment as a RAR 4 service block (type 0x7A) with its data.
QByteArray CommentBlock(const QByteArray& comment) {
  const QByteArray name = "CMT";
  QByteArray rest;
  Put32(rest, static_cast<std::uint32_t>(comment.size()));  // packed size
  Put32(rest, static_cast<std::uint32_t>(comment.size()));  // unpacked size
  rest.append(static_cast<char>(kHostWin32));
  Put32(rest, RarBuilder::Crc32(comment));
  Put32(rest, kDosTime);
  rest.append(static_cast<char>(kVersion29));
  rest.append(static_cast<char>(kMethodStore));
  Put16(rest, static_cast<std::uint32_t>(name.size()));
  Put32(rest, 0);  // attributes
  rest.append(name);
  return Block(kServiceHeader, kLongBlock, rest) + comment;
}

// An archive comment as a RAR 5 service header with its data area.
QByteArray CommentHeader5(const QByteArray& comment, int sizeWidth) {
  const QByteArray name = "CMT";
  QByteArray body;
  body.append(VarInt(kCrcPresent5));
  body.append(VarInt(static_cast<std::uint64_t>(comment.size())));
  body.append(VarInt(0));  // attributes
  Put32(body, RarBuilder::Crc32(comment));
  body.append(VarInt(0));  // stored
  body.append(VarInt(kHostWindows5));
  body.append(VarInt(static_cast<std::uint64_t>(name.size())));
  body.append(name);
  return Header5(kService5, 0, body, comment.size(), sizeWidth) + comment;
}

// The Unicode name field: a stand-in with '_' for what is not ASCII, a zero byte, then the high byte shared by
// the "one byte" codes and groups of four 2-bit codes, each char here written whole (code 2: low, high byte).
QByteArray UnicodeNameField(const QString& name) {
  QByteArray field;
  for (const QChar c : name) {
    field.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '_');
  }
  field.append('\0');
  field.append('\0');  // high byte, unused by code 2
  for (qsizetype i = 0; i < name.size(); i += 4) {
    const qsizetype count = std::min<qsizetype>(4, name.size() - i);
    std::uint8_t flags = 0;
    for (qsizetype k = 0; k < count; ++k) {
      flags = static_cast<std::uint8_t>(flags | (2u << (6 - 2 * k)));
    }
    field.append(static_cast<char>(flags));
    for (qsizetype k = 0; k < count; ++k) {
      const char16_t u = name.at(i + k).unicode();
      field.append(static_cast<char>(u & 0xFF));
      field.append(static_cast<char>(u >> 8));
    }
  }
  return field;
}

}  // namespace

std::uint32_t RarBuilder::Crc32(QByteArrayView bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char b : bytes) {
    crc = table[(crc ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

RarBuilder& RarBuilder::addFile(const QByteArray& name, const QByteArray& data) {
  items_.append(Item{name, name, kLongBlock, kHostWin32, kAttrArchive, data, Crc32(data),
                     static_cast<std::uint32_t>(data.size())});
  return *this;
}

RarBuilder& RarBuilder::addUnicodeFile(const QString& name, const QByteArray& data) {
  items_.append(Item{UnicodeNameField(name), name.toUtf8(), kLongBlock | kUnicodeName, kHostWin32, kAttrArchive, data,
                     Crc32(data), static_cast<std::uint32_t>(data.size())});
  return *this;
}

RarBuilder& RarBuilder::addDirectory(const QByteArray& name) {
  items_.append(Item{name, name, kLongBlock | kDirectory, kHostWin32, kAttrDirectory, {}, 0, 0});
  return *this;
}

RarBuilder& RarBuilder::addUnixEntry(const QByteArray& name, std::uint32_t mode, const QByteArray& data) {
  items_.append(
      Item{name, name, kLongBlock, kHostUnix, mode, data, Crc32(data), static_cast<std::uint32_t>(data.size())});
  return *this;
}

RarBuilder::Item& RarBuilder::last() {
  if (items_.isEmpty()) {
    throw std::logic_error("no entry to change");
  }
  return items_.last();
}

RarBuilder& RarBuilder::withWrongChecksum() {
  last().crc ^= 0x00010000u;
  return *this;
}

RarBuilder& RarBuilder::withUnpackedSize(std::uint32_t size) {
  last().unpackedSize = size;
  return *this;
}

RarBuilder& RarBuilder::continuedInNextVolume(const QByteArray& wholeData) {
  Item& item = last();
  item.splitAfter = true;
  item.crc = Crc32(wholeData);
  item.unpackedSize = static_cast<std::uint32_t>(wholeData.size());
  return *this;
}

RarBuilder& RarBuilder::packedWithBestMethod() {
  last().bestMethod = true;
  return *this;
}

RarBuilder& RarBuilder::withFirstEntryInsideTheMainHeader() {
  firstEntryInsideMain_ = true;
  return *this;
}

RarBuilder& RarBuilder::withHeaderSizesInFourBytes() {
  sizesInFourBytes_ = true;
  return *this;
}

RarBuilder& RarBuilder::withServiceBlocks(int count) {
  serviceBlocks_ = count;
  return *this;
}

QByteArray RarBuilder::WithBlockLeadingBackToItself(const QByteArray& rar4) {
  const QByteArray name = "CMT";
  const std::uint32_t headSize = 7 + 25 + 8 + static_cast<std::uint32_t>(name.size());
  const std::uint64_t dataSize = ~std::uint64_t{headSize} + 1;  // minus the header's size
  QByteArray rest;
  Put32(rest, static_cast<std::uint32_t>(dataSize & 0xFFFFFFFF));  // packed size, low half
  Put32(rest, 0);                                                   // unpacked size
  rest.append(static_cast<char>(kHostWin32));
  Put32(rest, 0);  // CRC-32
  Put32(rest, kDosTime);
  rest.append(static_cast<char>(kVersion29));
  rest.append(static_cast<char>(kMethodStore));
  Put16(rest, static_cast<std::uint32_t>(name.size()));
  Put32(rest, 0);                                          // attributes
  Put32(rest, static_cast<std::uint32_t>(dataSize >> 32));  // packed size, high half
  Put32(rest, 0);                                          // unpacked size, high half
  rest.append(name);
  const qsizetype end = rar4.size() - 7;
  const auto flags = static_cast<std::uint16_t>(kLongBlock | kLargeSizes);
  return rar4.first(end) + Block(kServiceHeader, flags, rest) + rar4.mid(end);
}

QByteArray RarBuilder::build() const { return format_ == Format::Rar4 ? buildRar4() : buildRar5(); }

QByteArray RarBuilder::buildRar4() const {
  const bool volume = std::any_of(items_.begin(), items_.end(), [](const Item& item) { return item.splitAfter; });
  QByteArray entries;
  QByteArray first;
  for (const Item& item : items_) {
    QByteArray rest;
    Put32(rest, static_cast<std::uint32_t>(item.data.size()));  // packed size
    Put32(rest, item.unpackedSize);
    rest.append(static_cast<char>(item.hostOs));
    Put32(rest, item.crc);
    Put32(rest, kDosTime);
    rest.append(static_cast<char>(item.bestMethod ? kVersion29 : kVersion20));
    rest.append(static_cast<char>(item.bestMethod ? kMethodBest : kMethodStore));
    Put16(rest, static_cast<std::uint32_t>(item.nameField.size()));
    Put32(rest, item.attributes);
    rest.append(item.nameField);
    entries.append(
        Block(kFileHeader, static_cast<std::uint16_t>(item.flags | (item.splitAfter ? kSplitAfter : 0)), rest));
    entries.append(item.data);
    if (first.isEmpty()) {
      first = entries;
    }
  }
  // Two reserved fields of 2 and 4 bytes, where an ADD_SIZE would stand.
  QByteArray reserved;
  std::uint16_t mainFlags = volume ? kVolume : 0;
  if (firstEntryInsideMain_) {
    mainFlags |= kLongBlock;
    Put32(reserved, static_cast<std::uint32_t>(first.size()));
    Put16(reserved, 0);
  } else {
    reserved = QByteArray(6, '\0');
  }
  QByteArray out = QByteArray::fromHex("526172211A0700");
  out.append(Block(kMainHeader, mainFlags, reserved));
  for (int i = 0; i < serviceBlocks_; ++i) {
    out.append(CommentBlock("hola"));
  }
  out.append(entries);
  out.append(Block(kEndOfArchive, static_cast<std::uint16_t>(kSkipIfUnknown | (volume ? kNextVolume : 0)), {}));
  return out;
}

QByteArray RarBuilder::buildRar5() const {
  const bool volume = std::any_of(items_.begin(), items_.end(), [](const Item& item) { return item.splitAfter; });
  const int width = sizesInFourBytes_ ? 4 : 1;
  QByteArray entries;
  QByteArray first;
  for (const Item& item : items_) {
    const bool directory = (item.flags & kDirectory) == kDirectory;
    QByteArray body;
    body.append(VarInt(directory ? kDirectory5 : kCrcPresent5));
    body.append(VarInt(item.unpackedSize));
    body.append(VarInt(item.attributes));
    if (!directory) {
      Put32(body, item.crc);
    }
    body.append(VarInt(item.bestMethod ? kMethodBest5 : 0));
    body.append(VarInt(item.hostOs == kHostUnix ? kHostUnix5 : kHostWindows5));
    body.append(VarInt(static_cast<std::uint64_t>(item.utf8Name.size())));
    body.append(item.utf8Name);
    const std::uint64_t flags = item.splitAfter ? kSplitAfter5 : 0;
    QByteArray entry = Header5(kFile5, flags, body, item.data.size(), width) + item.data;
    // Read as the archive's flags, the first entry's size must leave "volume", "volume number" and "solid" clear.
    for (int wider = width + 1; first.isEmpty() && firstEntryInsideMain_ && (entry.size() & 0x7) != 0; ++wider) {
      entry = Header5(kFile5, flags, body, item.data.size(), wider) + item.data;
    }
    if (first.isEmpty()) {
      first = entry;
    }
    entries.append(entry);
  }
  QByteArray out = QByteArray::fromHex("526172211A070100");
  if (firstEntryInsideMain_) {
    out.append(Header5(kMain5, 0, {}, first.size(), width));
  } else {
    out.append(Header5(kMain5, 0, VarInt(volume ? kVolume5 : 0), -1, width));
  }
  for (int i = 0; i < serviceBlocks_; ++i) {
    out.append(CommentHeader5("hola", width));
  }
  out.append(entries);
  out.append(Header5(kEnd5, 0, VarInt(volume ? kNotLastVolume5 : 0), -1, width));
  return out;
}

void RarBuilder::write(const QString& path) const {
  const QByteArray bytes = build();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write the test archive");
  }
}
