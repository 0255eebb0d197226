#include "rarbuilder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <QFile>

namespace {

constexpr std::uint8_t kMainHeader = 0x73;
constexpr std::uint8_t kFileHeader = 0x74;
constexpr std::uint8_t kEndOfArchive = 0x7B;

constexpr std::uint16_t kLongBlock = 0x8000;      // a data size follows the header
constexpr std::uint16_t kUnicodeName = 0x0200;
constexpr std::uint16_t kDirectory = 0x00E0;      // all three dictionary bits set
constexpr std::uint16_t kSkipIfUnknown = 0x4000;

constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kHostUnix = 3;
constexpr std::uint32_t kAttrDirectory = 0x10;
constexpr std::uint32_t kAttrArchive = 0x20;

constexpr std::uint8_t kVersion20 = 20;
constexpr std::uint8_t kMethodStore = 0x30;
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
  items_.append(Item{name, kLongBlock, kHostWin32, kAttrArchive, data});
  return *this;
}

RarBuilder& RarBuilder::addUnicodeFile(const QString& name, const QByteArray& data) {
  items_.append(Item{UnicodeNameField(name), kLongBlock | kUnicodeName, kHostWin32, kAttrArchive, data});
  return *this;
}

RarBuilder& RarBuilder::addDirectory(const QByteArray& name) {
  items_.append(Item{name, kLongBlock | kDirectory, kHostWin32, kAttrDirectory, {}});
  return *this;
}

RarBuilder& RarBuilder::addUnixEntry(const QByteArray& name, std::uint32_t mode, const QByteArray& data) {
  items_.append(Item{name, kLongBlock, kHostUnix, mode, data});
  return *this;
}

QByteArray RarBuilder::build() const {
  QByteArray out = QByteArray::fromHex("526172211A0700");
  out.append(Block(kMainHeader, 0, QByteArray(6, '\0')));  // two reserved fields of 2 and 4 bytes
  for (const Item& item : items_) {
    QByteArray rest;
    Put32(rest, static_cast<std::uint32_t>(item.data.size()));  // packed size
    Put32(rest, static_cast<std::uint32_t>(item.data.size()));  // unpacked size
    rest.append(static_cast<char>(item.hostOs));
    Put32(rest, Crc32(item.data));
    Put32(rest, kDosTime);
    rest.append(static_cast<char>(kVersion20));
    rest.append(static_cast<char>(kMethodStore));
    Put16(rest, static_cast<std::uint32_t>(item.nameField.size()));
    Put32(rest, item.attributes);
    rest.append(item.nameField);
    out.append(Block(kFileHeader, item.flags, rest));
    out.append(item.data);
  }
  out.append(Block(kEndOfArchive, kSkipIfUnknown, {}));
  return out;
}

void RarBuilder::write(const QString& path) const {
  const QByteArray bytes = build();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write the test archive");
  }
}
