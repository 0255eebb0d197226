#include "platform/rararchive.h"

#include "rarbuilder.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <clocale>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using platform::ExtractArchive;
using platform::ExtractResult;

QByteArray Bytes(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 13 + i / 251) & 0xFF);
  }
  return bytes;
}

// Every file, folder and link below `root`, relative, sorted.
QStringList Tree(const QString& root) {
  QStringList found;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    found.append(QDir(root).relativeFilePath(it.next()));
  }
  found.sort();
  return found;
}

// The program folder holds the archive; it is unpacked into its subfolder "Target".
class Extract : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QDir().mkpath(target())); }

  QString archive() const { return folder.file("pack.rar"); }
  QString target() const { return folder.file("Target"); }
  QString inTarget(const QString& relative) const { return target() + u'/' + relative; }
  ExtractResult extract(const RarBuilder& rar, std::int64_t limit = platform::DefaultMaxExtractBytes) const {
    rar.write(archive());
    return ExtractArchive(archive(), target(), limit);
  }

  TestFolder folder;
};

TEST_F(Extract, UnpacksTheFilesAndFoldersOfAStoredArchive) {
  const QByteArray big = Bytes(200'000);  // longer than one read block of the library
  const ExtractResult result = extract(RarBuilder()
                                           .addDirectory("Sub")
                                           .addFile("readme.txt", "hola")
                                           .addFile("Sub\\Deep\\tiles0.bmp", big)
                                           .addDirectory("Empty")
                                           .addFile("Sub/empty.dat", ""));
  EXPECT_TRUE(result.success) << result.error.toStdString();
  EXPECT_EQ(result.error, "");
  EXPECT_TRUE(result.refused.isEmpty());
  EXPECT_EQ(result.written, (QStringList{inTarget("readme.txt"), inTarget("Sub/Deep/tiles0.bmp"),
                                         inTarget("Sub/empty.dat")}));
  EXPECT_EQ(folder.read("Target/readme.txt"), "hola");
  EXPECT_EQ(folder.read("Target/Sub/Deep/tiles0.bmp"), big);
  // No temporary file is left behind.
  EXPECT_EQ(Tree(target()), (QStringList{"Empty", "Sub", "Sub/Deep", "Sub/Deep/tiles0.bmp", "Sub/empty.dat",
                                         "readme.txt"}));
}

TEST_F(Extract, ReplacesOlderFilesInFoldersSpelledInAnotherCase) {
  folder.write("Target/GFX/Tiles0.bmp", Bytes(5000));
  const ExtractResult result = extract(RarBuilder().addFile("gfx\\TILES0.BMP", "new"));
  EXPECT_TRUE(result.success) << result.error.toStdString();
  EXPECT_EQ(result.written, QStringList{inTarget("GFX/Tiles0.bmp")});
  EXPECT_EQ(folder.read("Target/GFX/Tiles0.bmp"), "new");
  EXPECT_EQ(Tree(target()), (QStringList{"GFX", "GFX/Tiles0.bmp"}));
}

TEST_F(Extract, DecodesUnicodeAndCodePageNamesInAnyLocale) {
  const RarBuilder rar = RarBuilder()
                             .addFile("caf\xE9.txt", "1")        // Windows-1252
                             .addFile("se\xC3\xB1or.txt", "2")  // already UTF-8
                             .addUnicodeFile(QStringLiteral(u"ñandú €.txt"), "3");
  const QByteArray previous = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "C.UTF-8"}) {
    QDir(target()).removeRecursively();
    QDir().mkpath(target());
    std::setlocale(LC_ALL, locale);
    const ExtractResult result = extract(rar);
    std::setlocale(LC_ALL, previous.constData());
    EXPECT_TRUE(result.success) << locale << ": " << result.error.toStdString();
    EXPECT_EQ(Tree(target()), (QStringList{QStringLiteral(u"café.txt"), QStringLiteral(u"señor.txt"),
                                           QStringLiteral(u"ñandú €.txt")}))
        << locale;
    EXPECT_EQ(folder.read(QStringLiteral(u"Target/ñandú €.txt")), "3") << locale;
  }
}

TEST_F(Extract, NamesThatLeaveTheTargetFolderAreRefused) {
  const QByteArray outside = QFile::encodeName(folder.file("evil-absolute.txt"));
  QByteArray outsideWithBackslashes = outside;
  outsideWithBackslashes.replace('/', '\\');
  const QByteArray hostile[] = {
      "../evil1.txt",       "..\\evil2.txt",  "Sub/../../evil3.txt", "Sub\\..\\..\\evil4.txt",
      outside,              outsideWithBackslashes, "C:\\evil5.txt", "C:evil6.txt",
      "\\\\server\\share\\evil7.txt", "..", "Sub/..", "a\nb.txt", "",
  };
  RarBuilder rar;
  rar.addFile("good.txt", "ok");
  for (const QByteArray& name : hostile) {
    rar.addFile(name, "evil");
  }
  rar.addDirectory("../evildir");
  const ExtractResult result = extract(rar);

  EXPECT_FALSE(result.success);
  EXPECT_FALSE(result.error.isEmpty());
  EXPECT_EQ(result.written, QStringList{inTarget("good.txt")});
  EXPECT_EQ(result.refused.size(), std::size(hostile) + 1);
  EXPECT_EQ(Tree(folder.path()), (QStringList{"Target", "Target/good.txt", "pack.rar"}));
}

TEST_F(Extract, LinksAndDevicesAreRefused) {
  const ExtractResult result = extract(RarBuilder()
                                           .addUnixEntry("link", 0120777, QFile::encodeName(folder.path()))
                                           .addUnixEntry("fifo", 010644)
                                           .addUnixEntry("device", 020644)
                                           .addUnixEntry("plain.txt", 0100755, "unix file"));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.refused, (QStringList{"link", "fifo", "device"}));
  EXPECT_EQ(result.written, QStringList{inTarget("plain.txt")});
  EXPECT_EQ(Tree(target()), QStringList{"plain.txt"});
  // Downloaded files are data: nothing extracted is made executable.
  EXPECT_FALSE(QFileInfo(inTarget("plain.txt")).isExecutable());
}

TEST_F(Extract, NothingIsWrittenThroughALinkInTheTargetFolder) {
  ASSERT_TRUE(QDir().mkpath(folder.file("Outside")));
  folder.write("secret.txt", "secret");
  ASSERT_TRUE(QFile::link(folder.file("Outside"), inTarget("Out")));
  ASSERT_TRUE(QFile::link(folder.file("secret.txt"), inTarget("file.txt")));
  const ExtractResult result =
      extract(RarBuilder().addFile("Out/x.txt", "evil").addFile("out\\y.txt", "evil").addFile("file.txt", "new"));

  EXPECT_FALSE(result.success);
  // Names are reported as the library gives them, with "/" between the parts.
  EXPECT_EQ(result.refused, (QStringList{"Out/x.txt", "out/y.txt"}));
  EXPECT_TRUE(Tree(folder.file("Outside")).isEmpty());
  // A link in the file's own place is replaced by the file; what it pointed to stays as it was.
  EXPECT_EQ(folder.read("secret.txt"), "secret");
  EXPECT_FALSE(QFileInfo(inTarget("file.txt")).isSymLink());
  EXPECT_EQ(folder.read("Target/file.txt"), "new");
}

TEST_F(Extract, ADamagedArchiveFailsAndLeavesNoPartOfAFile) {
  const QByteArray data = Bytes(5000);
  const QByteArray whole = RarBuilder().addFile("first.txt", "first").addFile("second.bin", data).build();
  QByteArray badHeader = whole;
  badHeader[badHeader.indexOf("second.bin")] = 'S';
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"not an archive", "this is an error page, not a RAR archive"},
      {"empty file", ""},
      {"cut in the data", whole.first(whole.indexOf(data) + 3000)},
      {"cut in a header", whole.first(whole.indexOf("second.bin") - 4)},
      {"wrong header checksum", badHeader},
  };
  for (const auto& c : cases) {
    QDir(target()).removeRecursively();
    QDir().mkpath(target());
    folder.write("pack.rar", c.bytes);
    const ExtractResult result = ExtractArchive(archive(), target());
    EXPECT_FALSE(result.success) << c.what;
    EXPECT_FALSE(result.error.isEmpty()) << c.what;
    const QStringList tree = Tree(target());
    EXPECT_TRUE(tree.isEmpty() || tree == QStringList{"first.txt"}) << c.what << ": " << tree.join(", ").toStdString();
  }
}

// Entries whose data is not the whole file, in both formats: the older file stays as it was, the archive fails,
// and the error names the entry and says why. The library itself reads several of these without an error.
TEST_F(Extract, AnEntryNotReadWholeAndRightNeverReplacesTheOlderFile) {
  const QByteArray whole = Bytes(5000);
  const QByteArray half = whole.first(2500);
  const QByteArray older = "the older tiles";
  using Format = RarBuilder::Format;
  const struct {
    const char* what;
    RarBuilder rar;
  } cases[] = {
      {"RAR 5 first volume of a set, alone",
       RarBuilder(Format::Rar5).addFile("tiles0.bmp", half).continuedInNextVolume(whole)},
      {"RAR 4 first volume of a set, alone",
       RarBuilder(Format::Rar4).addFile("tiles0.bmp", half).continuedInNextVolume(whole)},
      {"RAR 5 stored data with a wrong checksum",
       RarBuilder(Format::Rar5).addFile("tiles0.bmp", whole).withWrongChecksum()},
      {"RAR 4 stored data with a wrong checksum",
       RarBuilder(Format::Rar4).addFile("tiles0.bmp", whole).withWrongChecksum()},
      {"RAR 5 header announcing more than its data",
       RarBuilder(Format::Rar5).addFile("tiles0.bmp", half).withUnpackedSize(5000)},
      {"RAR 4 header announcing more than its data",
       RarBuilder(Format::Rar4).addFile("tiles0.bmp", half).withUnpackedSize(5000)},
      {"RAR 5 data the library cannot decode",
       RarBuilder(Format::Rar5).addFile("tiles0.bmp", half).packedWithBestMethod()},
      {"RAR 4 data the library cannot decode",
       RarBuilder(Format::Rar4).addFile("tiles0.bmp", half).packedWithBestMethod()},
      // The longer form of a header's size is read as any other: its entries are checked all the same.
      {"RAR 5 stored data with a wrong checksum, header sizes in four bytes",
       RarBuilder(Format::Rar5).addFile("tiles0.bmp", whole).withWrongChecksum().withHeaderSizesInFourBytes()},
      // Its header gives the size and checksum of this volume's part alone: only its flags tell.
      {"RAR 5 first volume of a set, alone, header sizes in four bytes",
       RarBuilder(Format::Rar5).addFile("tiles0.bmp", half).continuedInNextVolume(half).withHeaderSizesInFourBytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(target()).removeRecursively();
    QDir().mkpath(target());
    folder.write("Target/tiles0.bmp", older);
    const ExtractResult result = extract(c.rar);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.written, QStringList());
    EXPECT_EQ(result.refused, QStringList{"tiles0.bmp"});
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("tiles0.bmp: ")) && result.error.size() > 20)
        << result.error.toStdString();
    EXPECT_EQ(folder.read("Target/tiles0.bmp"), older);
    EXPECT_EQ(Tree(target()), QStringList{"tiles0.bmp"});
  }
  // The same archives whole and right unpack, in both formats, with the longer header sizes, and with comments
  // in service blocks, which neither the walk nor the library counts among the entries.
  const struct {
    Format format;
    bool sizesInFourBytes;
    int comments;
  } forms[] = {{Format::Rar4, false, 0}, {Format::Rar5, false, 0}, {Format::Rar5, true, 0},
               {Format::Rar4, false, 2}, {Format::Rar5, false, 2}};
  for (const auto& form : forms) {
    SCOPED_TRACE(testing::Message() << (form.format == Format::Rar4 ? "RAR 4" : "RAR 5") << form.sizesInFourBytes
                                    << form.comments);
    folder.write("Target/tiles0.bmp", older);
    RarBuilder rar(form.format);
    rar.addDirectory("Sub").addFile("tiles0.bmp", whole).addFile("Sub\\empty.txt", "").withServiceBlocks(
        form.comments);
    if (form.sizesInFourBytes) {
      rar.withHeaderSizesInFourBytes();
    }
    const ExtractResult result = extract(rar);
    EXPECT_TRUE(result.success) << result.error.toStdString();
    EXPECT_EQ(folder.read("Target/tiles0.bmp"), whole);
    EXPECT_EQ(Tree(target()), (QStringList{"Sub", "Sub/empty.txt", "tiles0.bmp"}));
  }
}

// Header walks that would read one block forever or leave the file end as a damaged archive, at once and before
// anything is written; the reason names the block.
TEST_F(Extract, ABlockThatLeadsBackOrOutOfTheFileEndsTheWalkAsDamaged) {
  const QByteArray data = Bytes(5000);
  const QByteArray rar4 = RarBuilder().addFile("first.txt", "first").addFile("second.bin", data).build();
  const QByteArray rar5 =
      RarBuilder(RarBuilder::Format::Rar5).addFile("first.txt", "first").addFile("second.bin", data).build();
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"RAR 4, a service block that leads back to itself",
       RarBuilder::WithBlockLeadingBackToItself(RarBuilder().addFile("first.txt", "first").build())},
      {"RAR 4, cut in the data", rar4.first(rar4.indexOf(data) + 3000)},
      {"RAR 5, cut in the data", rar5.first(rar5.indexOf(data) + 3000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(target()).removeRecursively();
    QDir().mkpath(target());
    folder.write("pack.rar", c.bytes);
    const ExtractResult result = ExtractArchive(archive(), target());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("the archive is damaged: its block at byte ")))
        << result.error.toStdString();
    EXPECT_EQ(result.written, QStringList());
    EXPECT_EQ(Tree(target()), QStringList());
  }
}

// Headers that the library reads otherwise than the program's own walk does: the checks of every entry would
// rest on facts of other entries. Such an archive is damaged as a whole: nothing of it is written, not even the
// entries before the one where the two part, and the line says so.
TEST_F(Extract, AnArchiveWhoseHeadersTheLibraryReadsOtherwiseIsDamagedAndNothingOfItIsWritten) {
  const QByteArray whole = Bytes(5000);
  const QByteArray half = whole.first(2500);
  const QByteArray older = "the older tiles";
  using Format = RarBuilder::Format;
  const struct {
    const char* what;
    RarBuilder rar;
  } cases[] = {
      {"RAR 4, an ADD_SIZE on the main header over an entry with a wrong checksum",
       RarBuilder(Format::Rar4)
           .addFile("tiles0.bmp", whole)
           .withWrongChecksum()
           .addFile("notas.txt", "hola")
           .withFirstEntryInsideTheMainHeader()},
      {"RAR 4, an ADD_SIZE on the main header over an entry that goes on in another volume",
       RarBuilder(Format::Rar4)
           .addFile("tiles0.bmp", half)
           .continuedInNextVolume(half)
           .addFile("notas.txt", "hola")
           .withFirstEntryInsideTheMainHeader()},
      {"RAR 5, a data area on the main header over an entry with a wrong checksum",
       RarBuilder(Format::Rar5)
           .addFile("tiles0.bmp", whole)
           .withWrongChecksum()
           .addFile("notas.txt", "hola")
           .withFirstEntryInsideTheMainHeader()},
      {"RAR 5, a data area on the main header over an entry that goes on in another volume",
       RarBuilder(Format::Rar5)
           .addFile("tiles0.bmp", half)
           .continuedInNextVolume(half)
           .addFile("notas.txt", "hola")
           .withFirstEntryInsideTheMainHeader()},
      // The library takes a Unix entry of a folder's mode for a folder, whatever its header's flags say.
      {"RAR 4, a file entry the library reads as a folder, before an entry with a wrong checksum",
       RarBuilder(Format::Rar4)
           .addFile("notas.txt", "hola")
           .addUnixEntry("Sub", 040755)
           .addFile("tiles0.bmp", whole)
           .withWrongChecksum()},
      {"RAR 5, a file entry the library reads as a folder, before an entry with a wrong checksum",
       RarBuilder(Format::Rar5)
           .addFile("notas.txt", "hola")
           .addUnixEntry("Sub", 040755)
           .addFile("tiles0.bmp", whole)
           .withWrongChecksum()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(target()).removeRecursively();
    QDir().mkpath(target());
    folder.write("Target/tiles0.bmp", older);
    const ExtractResult result = extract(c.rar);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.written, QStringList());
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("the archive is damaged: "))) << result.error.toStdString();
    EXPECT_EQ(folder.read("Target/tiles0.bmp"), older);
    EXPECT_EQ(Tree(target()), QStringList{"tiles0.bmp"});
  }
}

// However deep the folders, each is found or made and checked once in an unpacking, not again for every entry in
// it or below it: the checks of every part of the path for each entry made the time grow with the square of the
// depth. Here "Hondo" and 119 folders below it, the first 90 made by folder entries in upper case, then many
// files in the deepest and in the first.
TEST_F(Extract, EachFolderIsCheckedOnceHoweverManyEntriesLieInOrBelowIt) {
  constexpr int kDepth = 120;
  constexpr int kUpper = 90;
  constexpr int kEntries = 40;
  QDir().mkpath(inTarget("Hondo"));  // an existing folder, spelled in another case below
  RarBuilder rar;
  QByteArray path = "Hondo";
  QString deepest = inTarget("Hondo");
  for (int level = 1; level < kDepth; ++level) {
    path += "\\p" + QByteArray::number(level);
    deepest += (level <= kUpper ? QStringLiteral("/P%1") : QStringLiteral("/p%1")).arg(level);
    if (level % 30 == 0 && level <= kUpper) {
      rar.addDirectory(path.toUpper());
    }
  }
  for (int i = 0; i < kEntries; ++i) {
    rar.addFile(path + "\\e" + QByteArray::number(i) + ".txt", QByteArray(1, static_cast<char>('a' + i % 26)));
    rar.addFile("hondo\\p1\\f" + QByteArray::number(i) + ".txt", "x");
  }
  rar.write(archive());
  const std::int64_t before = platform::FoldersCheckedSoFar();
  const ExtractResult result = ExtractArchive(archive(), target());
  const std::int64_t checks = platform::FoldersCheckedSoFar() - before;
  EXPECT_TRUE(result.success) << result.error.toStdString();
  EXPECT_EQ(result.written.size(), 2 * kEntries);
  EXPECT_EQ(QFile(deepest + QStringLiteral("/e7.txt")).size(), 1);
  EXPECT_EQ(folder.read("Target/Hondo/P1/f3.txt"), QByteArray("x"));
  // Each spelling of a folder's path met once: "HONDO" and its 90 folders in upper case, "Hondo" and its 119, and
  // "hondo" with one.
  EXPECT_EQ(checks, (1 + kUpper) + kDepth + 2);
}

// A long run of blocks before the first entry, read by the program's own walk and twice by the library: the caller's
// pause runs all along, for every 64 KiB read, not only between entries.
TEST_F(Extract, ThePauseRunsAllAlongALongHeaderWalk) {
  RarBuilder rar;
  // 350 KB, within which the library keeps growing an array by one for each block: far more under the sanitizers
  // costs minutes.
  rar.withServiceBlocks(10'000).addFile("notas.txt", "hola");
  rar.write(archive());
  const qint64 size = QFileInfo(archive()).size();
  int pauses = 0;
  const ExtractResult result =
      ExtractArchive(archive(), target(), platform::DefaultMaxExtractBytes, [&pauses] { ++pauses; });
  EXPECT_TRUE(result.success) << result.error.toStdString();
  EXPECT_EQ(folder.read("Target/notas.txt"), QByteArray("hola"));
  EXPECT_GE(pauses, 3 * (size / (64 * 1024))) << size;
}

// Each new entry is matched against its folder without regard to case from one listing of the folder, kept in
// step as entries land: many entries in one folder (spelled in another case than the folder on disk, and two
// spellings of one name among them) land where one at a time would, and the caller's pause runs between them.
TEST_F(Extract, ManyEntriesOfOneFolderLandInTheFolderAsSpelledOnDisk) {
  constexpr int kEntries = 30'000;
  QDir().mkpath(inTarget("Sonidos"));
  folder.write("Target/Sonidos/Viejo.wav", "old");
  RarBuilder rar;
  for (int i = 0; i < kEntries; ++i) {
    rar.addFile("SONIDOS\\s" + QByteArray::number(i) + ".wav", QByteArray(1, static_cast<char>(i)));
  }
  rar.addFile("sonidos\\viejo.WAV", "new").addFile("Sonidos\\S7.WAV", "seven");
  rar.write(archive());
  int pauses = 0;
  const ExtractResult result =
      ExtractArchive(archive(), target(), platform::DefaultMaxExtractBytes, [&pauses] { ++pauses; });
  EXPECT_TRUE(result.success) << result.error.toStdString();
  EXPECT_EQ(result.written.size(), kEntries + 2);
  EXPECT_GT(pauses, kEntries);
  EXPECT_EQ(QDir(target()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Sonidos"});
  EXPECT_EQ(QDir(inTarget("Sonidos")).entryList(QDir::Files).size(), kEntries + 1);
  EXPECT_EQ(folder.read("Target/Sonidos/Viejo.wav"), QByteArray("new"));
  EXPECT_EQ(folder.read("Target/Sonidos/s7.wav"), QByteArray("seven"));
  EXPECT_EQ(folder.read("Target/Sonidos/s12345.wav"), QByteArray(1, static_cast<char>(12345 & 0xFF)));
}

// The log line tells what went wrong with each entry refused, the library's reason among them, not only the first
// refusal: here a link comes before data the library cannot decode.
TEST_F(Extract, TheReasonOfEachEntryRefusedIsSaidTheLibrarysAmongThem) {
  const ExtractResult result = extract(RarBuilder()
                                           .addUnixEntry("link", 0120777, "elsewhere")
                                           .addFile("tiles0.bmp", Bytes(2500))
                                           .packedWithBestMethod()
                                           .addFile("notas.txt", "hola"));
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.refused, (QStringList{"link", "tiles0.bmp"}));
  EXPECT_TRUE(result.error.startsWith(QStringLiteral("link: a link; tiles0.bmp: "))) << result.error.toStdString();
  EXPECT_GT(result.error.size(), QStringLiteral("link: a link; tiles0.bmp: ").size() + 5);
  EXPECT_EQ(folder.read("Target/notas.txt"), QByteArray("hola"));

  // Many refusals make one line of a few of them.
  RarBuilder many;
  for (int i = 0; i < 50; ++i) {
    many.addFile("../fuera" + QByteArray::number(i) + ".txt", "x");
  }
  const ExtractResult refused = extract(many);
  EXPECT_EQ(refused.refused.size(), 50);
  EXPECT_TRUE(refused.error.endsWith(QStringLiteral("; and 46 more"))) << refused.error.toStdString();
}

TEST_F(Extract, StopsAtTheSizeBound) {
  const ExtractResult result =
      extract(RarBuilder().addFile("a.bin", Bytes(60)).addFile("b.bin", Bytes(60)).addFile("c.bin", Bytes(10)), 100);
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.written, QStringList{inTarget("a.bin")});
  EXPECT_EQ(result.refused, (QStringList{"b.bin", "c.bin"}));
  EXPECT_EQ(Tree(target()), QStringList{"a.bin"});
}

TEST_F(Extract, NeedsAnArchiveAndAnExistingTargetFolder) {
  RarBuilder().addFile("a.txt", "a").write(archive());
  EXPECT_FALSE(ExtractArchive(folder.file("missing.rar"), target()).success);
  const ExtractResult noTarget = ExtractArchive(archive(), folder.file("NoSuchFolder"));
  EXPECT_FALSE(noTarget.success);
  EXPECT_FALSE(noTarget.error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.file("NoSuchFolder")));
}

}  // namespace
