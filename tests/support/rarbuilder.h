#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QString>

// Builds a RAR 4 archive of stored (uncompressed) entries byte by byte, for the extraction tests: the marker
// block, the main archive header, one file header with its data per entry, and the end-of-archive block. Names
// are written exactly as given, so a test can make hostile ones ("../evil.txt", "/abs.txt", "dir\\x.txt").
class RarBuilder {
 public:
  // A file made on Windows; its name is raw bytes of the archive's code page.
  RarBuilder& addFile(const QByteArray& name, const QByteArray& data);
  // A file made on Windows with a Unicode name, in the format's own encoding of UTF-16 after a plain stand-in.
  RarBuilder& addUnicodeFile(const QString& name, const QByteArray& data);
  // A folder made on Windows.
  RarBuilder& addDirectory(const QByteArray& name);
  // An entry made on Unix with the given st_mode (0120777 with the target as data makes a symbolic link).
  RarBuilder& addUnixEntry(const QByteArray& name, std::uint32_t mode, const QByteArray& data = {});

  QByteArray build() const;
  // Writes the archive to `path`; throws when it cannot.
  void write(const QString& path) const;

  // The format's checksum (CRC-32, the zlib polynomial).
  static std::uint32_t Crc32(QByteArrayView bytes);

 private:
  struct Item {
    QByteArray nameField;
    std::uint16_t flags = 0;
    std::uint8_t hostOs = 0;
    std::uint32_t attributes = 0;
    QByteArray data;
  };

  QList<Item> items_;
};
