#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QString>

// Builds a RAR 4 or RAR 5 archive of stored (uncompressed) entries byte by byte, for the extraction tests: the
// marker, the main archive header, one file header with its data per entry, and the end-of-archive header. Names
// are written exactly as given, so a test can make hostile ones ("../evil.txt", "/abs.txt", "dir\\x.txt").
// The calls below the adds change the entry added last, to make the damaged archives and volumes met in the wild.
class RarBuilder {
 public:
  enum class Format { Rar4, Rar5 };
  explicit RarBuilder(Format format = Format::Rar4) : format_(format) {}

  // A file made on Windows; its name is raw bytes of the archive's code page.
  RarBuilder& addFile(const QByteArray& name, const QByteArray& data);
  // A file made on Windows with a Unicode name, in the format's own encoding of UTF-16 after a plain stand-in.
  RarBuilder& addUnicodeFile(const QString& name, const QByteArray& data);
  // A folder made on Windows.
  RarBuilder& addDirectory(const QByteArray& name);
  // An entry made on Unix with the given st_mode (0120777 with the target as data makes a symbolic link).
  RarBuilder& addUnixEntry(const QByteArray& name, std::uint32_t mode, const QByteArray& data = {});

  // The entry's header gives a checksum that its data does not have.
  RarBuilder& withWrongChecksum();
  // The entry's header announces this many unpacked bytes, whatever its data holds.
  RarBuilder& withUnpackedSize(std::uint32_t size);
  // The archive is the first volume of a multi-volume set, and the entry's data goes on in the next volume: its
  // header announces `wholeSize` bytes and the checksum of `wholeData`, of which this volume holds the data given.
  RarBuilder& continuedInNextVolume(const QByteArray& wholeData);
  // The entry says it is packed with RAR 2.9's best method, and its data (as given) is what the library decodes.
  RarBuilder& packedWithBestMethod();

  // The main header says that the first entry, header and data, is a data area of its own: RAR 4 by an ADD_SIZE in
  // its reserved fields, RAR 5 by a data area whose size stands where the archive's flags would (the entry's header
  // size is written long enough that the flags read from that number stay clear). The library reads the entry all
  // the same, as the next block after the main header.
  RarBuilder& withFirstEntryInsideTheMainHeader();
  // RAR 5: every header's size is written in four bytes, a longer form of the same number.
  RarBuilder& withHeaderSizesInFourBytes();
  // `count` service blocks (archive comments, as RAR 4 and RAR 5 write them, of four bytes each) before the entries.
  RarBuilder& withServiceBlocks(int count);

  QByteArray build() const;
  // Writes the archive to `path`; throws when it cannot.
  void write(const QString& path) const;

  // A RAR 4 archive with one more block before its end: a service block (type 0x7A, with 64-bit sizes) whose data
  // size is minus its header's size, so that, taken as it stands, it leads a header walk back to its own start.
  static QByteArray WithBlockLeadingBackToItself(const QByteArray& rar4);

  // The format's checksum (CRC-32, the zlib polynomial).
  static std::uint32_t Crc32(QByteArrayView bytes);

 private:
  struct Item {
    // The name as RAR 4 writes it, and as RAR 5 does (UTF-8).
    QByteArray nameField;
    QByteArray utf8Name;
    std::uint16_t flags = 0;
    std::uint8_t hostOs = 0;
    std::uint32_t attributes = 0;
    QByteArray data;
    std::uint32_t crc = 0;
    std::uint32_t unpackedSize = 0;
    bool splitAfter = false;
    bool bestMethod = false;
  };

  QByteArray buildRar4() const;
  QByteArray buildRar5() const;
  Item& last();

  Format format_;
  QList<Item> items_;
  bool firstEntryInsideMain_ = false;
  bool sizesInFourBytes_ = false;
  int serviceBlocks_ = 0;
};
