/*
 * Tests for the update pass run against a loopback HTTP fixture, using a folder "game" inside the
 * test's folder as the program folder. Each test serves an update list built by UpdateList, plus
 * any files it names, then calls RunUpdate (or Main, which asks the scripted game server for the
 * address). It then checks the files on disk, the installed-version record, the paths requested in
 * order, the failure lists and the window's labels. SetUp records every message box and answers it
 * with OK. It also gives the server answer and the downloader a 3-second bound, and TearDown puts
 * those settings back and unloads the window so that the next test gets a fresh one from
 * frmUpdater::get().
 */
#include "core/connection.h"
#include "core/fieldreader.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/frmupdater.h"
#include "frontend/updater.h"
#include "frontend/windowservices.h"
#include "gameclient.h"
#include "httpfixture.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/paths.h"
#include "platform/winsock.h"
#include "rarbuilder.h"
#include "scriptedserver.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace {

// One section "Archivo<n>" of the update list.
struct ListedFile {
  // Each field fills the key of the same name in its section. Carpeta is the folder under the
  // program folder where the file lands, and CarpetaHost is the folder under the list's address it
  // is fetched from: {"pack.rar", "GFX", "files"} is fetched from /upd/files/pack.rar and
  // installed into GFX.
  QString nombre;
  QString carpeta;
  QString carpetaHost;
  // Kept as text so that tests can offer values such as "2.5", "abc" or "99999999999" that are not
  // plain integers.
  QString version;
  QString descripcion = QStringLiteral("Un archivo");
};

// With no count, Archivos is the real number of sections; a count given as text lets a test offer
// "", "dos" or a number out of range. Sections are numbered from 1, so two files give
// "Archivos=2", then [Archivo1] and [Archivo2], each line ended by CRLF.
QByteArray UpdateList(const QList<ListedFile>& files, const std::optional<QString>& count = std::nullopt) {
  QString text = QStringLiteral("[ServerInfo]\r\nArchivos=%1\r\n").arg(count.value_or(QString::number(files.size())));
  for (qsizetype i = 0; i < files.size(); ++i) {
    const ListedFile& f = files[i];
    // The first arg() fills %1 with the section number; the five-argument arg() then fills %2 to
    // %6 in one pass, so a value holding a percent sign is not filled a second time.
    text += QStringLiteral("[Archivo%1]\r\nNombre=%2\r\nCarpeta=%3\r\nCarpetaHost=%4\r\nVersion=%5\r\n"
                           "Descripcion=%6\r\n")
                .arg(i + 1)
                .arg(f.nombre, f.carpeta, f.carpetaHost, f.version, f.descripcion);
  }
  // Latin-1 bytes: every name and value the tests use is plain ASCII, so each character survives
  // unchanged.
  return text.toLatin1();
}

// A deterministic body, different from a repeated byte or a short cycle, so that a truncated,
// shifted or partly overwritten file cannot compare equal. With the default seed 7, byte 0 is 7
// and byte 1 is 38; the i / 509 term shifts the pattern at every 509 bytes, so byte 509 is (15779
// + 7 + 1) & 0xFF = 171. A different seed gives a different body of the same size.
QByteArray Bytes(qsizetype size, int seed = 7) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) {
    // Because 31 is odd, i * 31 on its own would repeat every 256 bytes; the added i / 509 breaks
    // that period.
    bytes[i] = static_cast<char>((i * 31 + seed + i / 509) & 0xFF);
  }
  return bytes;
}

// Every file and folder below `root`, relative, sorted.
QStringList Tree(const QString& root) {
  QStringList found;
  // Hidden and system entries are included so that a leftover temporary ".part" file, or a file
  // written through a link, is still found.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    // Names relative to root let the tests filter them by substring, such as "evil", "fuera" or
    // ".part", whatever the folder depth.
    found.append(QDir(root).relativeFilePath(it.next()));
  }
  // Sorted so that a comparison does not depend on the order in which the file system lists
  // entries.
  found.sort();
  return found;
}

// Counts the client start-ups: each one loads the sprite sheet once.
class CountingMapEditor final : public MapEditorService {
 public:
  // The grid switch plays no part in these tests, so it does nothing here.
  void setMapGridChecked(bool /*checked*/) override {}
  // Returns the member sheet by reference, so the editor object has to outlive any start-up that
  // uses it. The AbrirJuego test keeps it on the stack until its end.
  platform::PictureBox& spriteSheet() override {
    ++startUps;
    return sheet;
  }
  // A value above 1 after the clicks means that the client was started more than once.
  int startUps = 0;
  platform::PictureBox sheet;
};

// The update pass against the loopback web server, with the real windows behind the services it uses. The
// program folder is "game" inside the test's folder, so that anything written outside it can be seen.
class Updater : public ::testing::Test {
 protected:
  // The program folder is set first, so that the client settings, the installed record and every
  // downloaded file land under "game".
  void SetUp() override {
    // mkpath fails the test at once if the folder cannot be made, rather than letting later writes
    // fail in odd places.
    ASSERT_TRUE(QDir().mkpath(root.file("game")));
    platform::SetProgramFolder(root.file("game"));
    // Each prompt is appended to boxes and answered with OK, so no box waits for a user. Tests
    // compare boxes to the exact prompts they expect, and an empty list means that no box was
    // shown.
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& r) {
      boxes.append(r.prompt);
      return platform::vbOK;
    });
    // The scripted server's settings are written before InitConnectionSettings runs, so that the
    // connection settings are in place for the tests that call Main.
    server.writeClientSettings();
    InitConnectionSettings();
    // A 3-second bound makes a lost answer fail the test instead of stalling it. TearDown puts the
    // default bound back for later tests.
    SetServerAnswerTimeout(3000);
    frmUpdater& updater = frmUpdater::get();
    // Connect and idle bounds for the window's downloader, so that a route that never answers ends
    // the transfer within 3 seconds.
    updater.objDownloader->setConnectTimeout(3000);
    updater.objDownloader->setIdleTimeout(3000);
  }

  // The responder and the route are emptied so that later tests get the default behaviour. Unload
  // drops the singleton window, so the next get() builds a new one with none of this test's labels
  // or connections.
  void TearDown() override {
    platform::SetMsgBoxResponder({});
    platform::SetWinsockRoute({});
    SetServerAnswerTimeout(kDefaultServerAnswerTimeoutMs);
    frmUpdater::Unload();
  }

  // Every helper below takes a path relative to the program folder "game".
  QString home(const QString& relative) const { return root.file(QStringLiteral("game/") + relative); }
  void write(const QString& relative, const QByteArray& bytes) const {
    root.write(QStringLiteral("game/") + relative, bytes);
  }
  QByteArray read(const QString& relative) const { return root.read(QStringLiteral("game/") + relative); }
  bool exists(const QString& relative) const { return QFileInfo::exists(home(relative)); }

  // The list's address. The pass fetches "UpdaterServ.ini" under it, and each file under its
  // CarpetaHost folder, as serveList and serve show.
  QString base() const { return http.url(QStringLiteral("/upd")); }
  void serveList(const QList<ListedFile>& files, const std::optional<QString>& count = std::nullopt) {
    http.serve("/upd/UpdaterServ.ini", UpdateList(files, count));
  }
  void serve(const QByteArray& path, const QByteArray& body) { http.serve("/upd/" + path, body); }

  // A pass that waits for "Abrir Juego", so that the window can be looked at afterwards.
  void runAndWait() { RunUpdate(base(), 1, 1, 1); }

  // The paths asked for, in order.
  QStringList requested() const {
    // Each recorded head begins with a request line such as "GET /upd/UpdaterServ.ini HTTP/1.1".
    // Splitting it at spaces puts the path at index 1, and value(1) gives an empty string for a
    // line without one.
    QStringList paths;
    for (const QByteArray& head : http.requests()) {
      paths.append(QString::fromLatin1(head.left(head.indexOf("\r\n")).split(' ').value(1)));
    }
    return paths;
  }

  // Sections are named by the local folder, a backslash and the file name, so a file in the
  // program folder itself has the section "\\readme.txt" and one in GFX has "GFX\\pack.rar".
  QString installed(const QString& section, const QString& key) const {
    return ReadIni(section, key, kInstalledInfoFile);
  }

  // The singleton window, created on demand. A reference held across frmUpdater::Unload must not
  // be used again.
  frmUpdater& window() { return frmUpdater::get(); }
  // The status label, which the tests check for "ACTUALIZADO!", "N archivos fallaron" or
  // "Finalizado con errores".
  QString estado() { return window().lblEstado->caption(); }

  TestFolder root;
  GameClient client;
  HttpFixture http;
  ScriptedServer server;
  QStringList boxes;
};

// Half-way values go to the even neighbour (2.5 to 2, 3.5 to 4). Leading blanks are skipped and
// trailing text is ignored (" 7beta" is 7). Anything beyond the 32-bit signed range is 0, and
// "1e12" counts as a number beyond that range rather than as 1.
TEST_F(Updater, VersionsAreLeadingNumbersRoundedHalfToEvenAndOutOfRangeIsZero) {
  const struct {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"1", 1},       {"1.4", 1},       {"2.5", 2},  {"3.5", 4},          {" 7beta", 7},
      {"", 0},        {"abc", 0},       {"-3", -3},  {"2147483647", 2147483647},
      {"2147483648", 0}, {"1e12", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdaterNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
  }
}

TEST_F(Updater, APassInstallsAPlainFileAndUnpacksALowerCaseArchive) {
  // The older copy is longer than the new one, so a write that only overwrote the first bytes
  // would leave a tail and fail the exact comparison below.
  write("readme.txt", "an older and much longer copy of the file");
  const QByteArray tiles = Bytes(3000);
  // An entry path written with a backslash ends up as a real subfolder: GFX/Sub/notas.txt.
  const QByteArray archive = RarBuilder().addFile("tiles9.bmp", tiles).addFile("Sub\\notas.txt", "hola").build();
  const QByteArray capitals = RarBuilder().addFile("inside.txt", "x").build();
  // An empty Carpeta installs into the program folder itself, and the description keeps its
  // "[[nl]]" marker in the record.
  serveList({
      {"readme.txt", "", "files", "2", "Primera[[nl]]Segunda"},
      {"pack.rar", "GFX", "files", "3"},
      {"PACK2.RAR", "GFX", "files", "1"},
  });
  serve("files/readme.txt", "new");
  serve("files/pack.rar", archive);
  serve("files/PACK2.RAR", capitals);

  runAndWait();

  // All three switches are 1 and nothing fails, so no box is expected.
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(read("readme.txt"), QByteArray("new"));  // exactly the new bytes
  EXPECT_EQ(read("GFX/tiles9.bmp"), tiles);
  EXPECT_EQ(read("GFX/Sub/notas.txt"), QByteArray("hola"));
  EXPECT_FALSE(exists("GFX/pack.rar"));              // unpacked, then deleted
  // Only a lower-case ".rar" name is unpacked; "PACK2.RAR" is saved byte for byte and nothing from
  // inside it appears.
  EXPECT_EQ(read("GFX/PACK2.RAR"), capitals);        // capitals: kept as it is, not unpacked
  EXPECT_FALSE(exists("GFX/inside.txt"));
  // The list's temporary copy is removed at the end of a good pass.
  EXPECT_FALSE(exists("tmpUpdater.ini"));

  EXPECT_EQ(installed("\\readme.txt", "Nombre"), QStringLiteral("readme.txt"));
  EXPECT_EQ(installed("\\readme.txt", "Carpeta"), QString());
  EXPECT_EQ(installed("\\readme.txt", "Version"), QStringLiteral("2"));
  EXPECT_EQ(installed("\\readme.txt", "Descripcion"), QStringLiteral("Primera[[nl]]Segunda"));
  EXPECT_EQ(installed("GFX\\pack.rar", "Version"), QStringLiteral("3"));
  EXPECT_EQ(installed("GFX\\PACK2.RAR", "Version"), QStringLiteral("1"));

  // The list twice (check, download), then each file's check, then each download.
  EXPECT_EQ(requested(), (QStringList{"/upd/UpdaterServ.ini", "/upd/UpdaterServ.ini", "/upd/files/readme.txt",
                                      "/upd/files/pack.rar", "/upd/files/PACK2.RAR", "/upd/files/readme.txt",
                                      "/upd/files/pack.rar", "/upd/files/PACK2.RAR"}));
  // At the end of a pass that waits for the button, the progress bar is hidden, the per-file
  // labels and the description are emptied, and "Abrir Juego" is shown.
  frmUpdater& w = window();
  EXPECT_EQ(estado(), QStringLiteral("ACTUALIZADO!"));
  EXPECT_FALSE(w.objProgreso->isVisibleTo(&w));
  EXPECT_EQ(w.lblFileName->caption(), QString());
  EXPECT_EQ(w.lblFileProg->caption(), QString());
  EXPECT_EQ(w.lblFileNum->caption(), QString());
  EXPECT_EQ(w.txtDesc->text(), QString());
  EXPECT_TRUE(w.Command1->isVisibleTo(&w));

  // Nothing is newer now: the next pass asks for the list only.
  const qsizetype before = http.requests().size();
  // Every installed version now equals the offered one, so only the two list fetches are added.
  runAndWait();
  EXPECT_EQ(http.requests().size(), before + 2);
}

TEST_F(Updater, OnlyAFileWhoseInstalledVersionIsSmallerIsDownloaded) {
  const struct {
    const char* installedVersion;  // nullptr: not in the record
    const char* offered;
    bool downloaded;
    const char* recorded;
  } cases[] = {
      {"1.4", "1", false, "1.4"},    // both count as 1
      {"1", "2.5", true, "2"},       // two and a half counts as 2
      {"2", "2.5", false, "2"},
      {nullptr, "1", true, "1"},     // missing counts as 0
      {nullptr, "0", false, nullptr},
      {nullptr, "abc", false, nullptr},
      {"5", "4", false, "5"},
      {nullptr, "99999999999", false, nullptr},  // outside the 32-bit range: 0
  };
  // Served once; only the record and the offered version change from case to case.
  serve("f/data.bin", "data");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.installedVersion ? c.installedVersion : "(none)") + " / " + c.offered);
    // Removing the record and the file makes each case start from nothing, so one case's download
    // cannot decide the next.
    QFile::remove(home("UpdaterInfo.ini"));
    QFile::remove(home("data.bin"));
    if (c.installedVersion != nullptr) {
      // Only cases with a version write a record; the others leave the section absent, which
      // compares as 0.
      WriteIni("\\data.bin", "Version", QString::fromLatin1(c.installedVersion), kInstalledInfoFile);
    }
    serveList({{"data.bin", "", "f", QString::fromLatin1(c.offered)}});
    runAndWait();
    EXPECT_EQ(exists("data.bin"), c.downloaded);
    // A file that is not downloaded leaves the record as it was, so a case that had no record
    // still has none.
    EXPECT_EQ(installed("\\data.bin", "Version"), c.recorded ? QString::fromLatin1(c.recorded) : QString());
    EXPECT_EQ(estado(), QStringLiteral("ACTUALIZADO!"));
  }
}

TEST_F(Updater, AFileMissingOnTheServerIsListedAndCounted) {
  // dos.txt is not served at all; the fixture answers anything it does not serve the way the "not
  // found" case below relies on.
  serveList({{"uno.txt", "", "f", "1"}, {"dos.txt", "Music", "f", "1"}});
  serve("f/uno.txt", "1");

  runAndWait();

  EXPECT_EQ(read("uno.txt"), QByteArray("1"));
  EXPECT_EQ(installed("\\uno.txt", "Version"), QStringLiteral("1"));
  // The failure lists name the file by CarpetaHost and Nombre ("f/dos.txt"), not by its local
  // folder Music.
  EXPECT_EQ(MissingFiles, QStringList{QStringLiteral("f/dos.txt")});
  EXPECT_EQ(FailedInstalls, QStringList());
  // ListFailedFiles joins the entries with CRLF, one per line, with a line break after the last
  // one.
  EXPECT_EQ(ListFailedFiles(), QStringLiteral("f/dos.txt\r\n"));
  EXPECT_EQ(estado(), QStringLiteral("1 archivos fallaron"));
  EXPECT_EQ(window().txtDesc->text().replace(u'\r', QString()),
            QStringLiteral("Los siguientes archivos no existen en el servidor web, no han sido descargados:\n"
                           "f/dos.txt\n"));
  EXPECT_FALSE(exists("Music/dos.txt"));
  // A file that is never installed gets no record, so the next pass offers it again.
  EXPECT_EQ(installed("Music\\dos.txt", "Version"), QString());
  // A missing file is checked once and never fetched for download.
  EXPECT_EQ(requested().count(QStringLiteral("/upd/f/dos.txt")), 1);
}

// What the server lacks and what failed to install are told apart, each under its own line, and counted together.
TEST_F(Updater, MissingAndFailedFilesAreListedEachUnderItsOwnLine) {
  serveList({{"falta.txt", "", "f", "1"}, {"roto.txt", "", "f", "1"}, {"bien.txt", "", "f", "1"}});
  // Served with a 500 status, so the server answers for it but the download is not a success.
  http.serve("/upd/f/roto.txt", "<html>error</html>", 500, "Internal Server Error");
  serve("f/bien.txt", "bien");
  // Shown so that the optional screenshot holds the painted window.
  window().show();

  runAndWait();

  const QString shots = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (!shots.isEmpty()) {
    EXPECT_TRUE(window().grab().save(shots + QStringLiteral("/updater-failures.png")));
  }
  EXPECT_EQ(read("bien.txt"), QByteArray("bien"));
  EXPECT_EQ(MissingFiles, QStringList{QStringLiteral("f/falta.txt")});
  EXPECT_EQ(FailedInstalls, QStringList{QStringLiteral("f/roto.txt")});
  // The status counts missing and failed files together: 1 + 1 = 2.
  EXPECT_EQ(estado(), QStringLiteral("2 archivos fallaron"));
  EXPECT_EQ(window().txtDesc->text().replace(u'\r', QString()),
            QStringLiteral("Los siguientes archivos no existen en el servidor web, no han sido descargados:\n"
                           "f/falta.txt\n"
                           "Los siguientes archivos no se pudieron descargar o descomprimir, no han sido instalados:\n"
                           "f/roto.txt\n"));
  // With all three switches 1 the pass ends at the button, so no box appears even though files
  // failed.
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Updater, ADownloadThatIsNotAWholeSuccessfulBodyIsNeverSaved) {
  const struct {
    const char* what;
    std::function<void(HttpFixture&)> route;
    // In every case with checkAnswered true, MissingFiles is expected to stay empty: a complete
    // answer of any of these statuses means the server has the file. Only the dropped connection
    // is expected among the missing files.
    bool checkAnswered;  // the existence check is a full GET too: one that never completes answers "no"
  } cases[] = {
      {"a server error",
       [](HttpFixture& h) { h.serve("/upd/f/old.txt", "<html>error</html>", 500, "Internal Server Error"); }, true},
      {"another wording of not found",
       [](HttpFixture& h) { h.serve("/upd/f/old.txt", "<html>gone</html>", 404, "File missing"); }, true},
      {"forbidden", [](HttpFixture& h) { h.serve("/upd/f/old.txt", "<html>no</html>", 403, "Forbidden"); }, true},
      {"a connection that drops mid-body", [](HttpFixture& h) { h.dropMidBody("/upd/f/old.txt", Bytes(4000), 1500); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with a working older copy, which must survive a bad download unchanged.
    write("old.txt", "the copy that works");
    QFile::remove(home("UpdaterInfo.ini"));
    serveList({{"old.txt", "", "f", "2"}});
    // The case's route replaces whatever an earlier case served at the same path.
    c.route(http);

    runAndWait();

    EXPECT_EQ(read("old.txt"), QByteArray("the copy that works"));
    // The record was removed above and a failed file is never recorded, so the version reads as
    // empty.
    EXPECT_EQ(installed("\\old.txt", "Version"), QString());
    const QStringList failed{QStringLiteral("f/old.txt")};
    EXPECT_EQ(MissingFiles, c.checkAnswered ? QStringList() : failed);
    EXPECT_EQ(FailedInstalls, c.checkAnswered ? failed : QStringList());  // the server has it: the download failed
    EXPECT_EQ(estado(), QStringLiteral("1 archivos fallaron"));
    if (c.checkAnswered) {
      EXPECT_EQ(window().txtDesc->text().replace(u'\r', QString()),
                QStringLiteral("Los siguientes archivos no se pudieron descargar o descomprimir, no han sido "
                               "instalados:\nf/old.txt\n"));
    }
    // No partial download is left anywhere under the program folder, whichever way the transfer
    // failed.
    EXPECT_EQ(Tree(home("")).filter(QStringLiteral(".part")), QStringList());  // no temporary file stays
  }
}

TEST_F(Updater, NamesThatWouldLeaveTheProgramFolderAreRefusedAndCounted) {
  ASSERT_TRUE(QDir().mkpath(root.file("elsewhere")));
  // A link inside the program folder that leads outside it: a Carpeta of "linked" would write into
  // "elsewhere".
  ASSERT_TRUE(QFile::link(root.file("elsewhere"), home("linked")));
  // An existing file, so that "tiles0.bmp\\x" would need a file to serve as a folder.
  write("GFX/tiles0.bmp", "tiles");
  const QList<ListedFile> hostile = {
      {"../evil1.txt", "", "f", "1"},
      {"evil2.txt", "..", "f", "1"},
      {"evil3.txt", "GFX\\..\\..", "f", "1"},
      {"evil4.txt", "/tmp", "f", "1"},
      {"C:evil5.txt", "", "f", "1"},
      {"evil6.txt", "C:\\Windows", "f", "1"},
      {"evil7.txt", "linked", "f", "1"},
      {"tiles0.bmp\\x", "GFX", "f", "1"},
      {"", "GFX", "f", "1"},
  };
  QList<ListedFile> files = hostile;
  // One good entry after the refused ones shows that the pass goes on past them.
  files.append({"bueno.txt", "", "f", "1"});
  serveList(files);
  for (const ListedFile& f : hostile) {
    // Every hostile name is served, so its refusal cannot be put down to the file being missing;
    // MissingFiles must stay empty.
    serve(("f/" + f.nombre).toLatin1(), "evil");
  }
  serve("f/bueno.txt", "bueno");

  runAndWait();

  EXPECT_EQ(read("bueno.txt"), QByteArray("bueno"));
  QStringList expected;
  for (const ListedFile& f : hostile) {
    expected.append(QStringLiteral("f/") + f.nombre);
  }
  EXPECT_EQ(MissingFiles, QStringList());
  // Refused entries go into FailedInstalls in list order.
  EXPECT_EQ(FailedInstalls, expected);
  EXPECT_EQ(estado(), QStringLiteral("9 archivos fallaron"));
  // Never even asked for, and nothing written outside the program folder or through the link.
  EXPECT_EQ(requested(), (QStringList{"/upd/UpdaterServ.ini", "/upd/UpdaterServ.ini", "/upd/f/bueno.txt",
                                      "/upd/f/bueno.txt"}));
  // Searched from the test's root, above "game", so a name escaping upwards would be found too.
  EXPECT_EQ(Tree(root.path()).filter(QStringLiteral("evil")), QStringList());
  // Nothing reached the link's target.
  EXPECT_EQ(Tree(root.file("elsewhere")), QStringList());
}

TEST_F(Updater, AnArchiveWithAnEntryOutsideItsFolderIsKeptAndCountedAsFailed) {
  // The entries escape their folder with either separator, backslash or slash.
  const QByteArray archive = RarBuilder()
                                 .addFile("bueno.txt", "ok")
                                 .addFile("..\\..\\fuera.txt", "evil")
                                 .addFile("../fuera2.txt", "evil")
                                 .build();
  serveList({{"malo.rar", "Music", "f", "4"}});
  serve("f/malo.rar", archive);

  runAndWait();

  // The entry that stays inside Music is still written, while the escaping ones are not.
  EXPECT_EQ(read("Music/bueno.txt"), QByteArray("ok"));  // the sound entries are still written
  EXPECT_EQ(read("Music/malo.rar"), archive);            // kept, so that it can be looked at
  // An archive with a refused entry is not recorded, so the next pass downloads it again.
  EXPECT_EQ(installed("Music\\malo.rar", "Version"), QString());
  EXPECT_EQ(MissingFiles, QStringList());
  EXPECT_EQ(FailedInstalls, QStringList{QStringLiteral("f/malo.rar")});
  EXPECT_EQ(estado(), QStringLiteral("1 archivos fallaron"));
  EXPECT_EQ(Tree(root.path()).filter(QStringLiteral("fuera")), QStringList());
}

// Archives with an entry that did not unpack whole and right: a first volume alone, a damaged one, and one that
// the library cannot decode. Each keeps the older file, is neither recorded nor deleted (so the next pass tries
// it again), joins the failure list, and says on the terminal which archive and why.
TEST_F(Updater, AnArchiveThatDidNotUnpackWholeIsListedSaidKeptAndTriedAgain) {
  const QByteArray whole = Bytes(5000);
  // Half of the body, used where an entry is meant to stop short of its full size.
  const QByteArray half = whole.first(2500);
  using Format = RarBuilder::Format;
  const struct {
    const char* what;
    QByteArray archive;
    const char* reason;
  } cases[] = {
      {"first volume of a RAR 5 set",
       RarBuilder(Format::Rar5).addFile("tiles3.bmp", half).continuedInNextVolume(whole).build(), "tiles3.bmp: "},
      {"RAR 4 data with a wrong checksum",
       RarBuilder().addFile("tiles3.bmp", whole).withWrongChecksum().addFile("notas.txt", "hola").build(),
       "tiles3.bmp: "},
      {"RAR 4 data the library cannot decode", RarBuilder().addFile("tiles3.bmp", half).packedWithBestMethod().build(),
       "tiles3.bmp: "},
      // Headers that the library reads otherwise than the program's walk, or that the walk read no further: each
      // left the entries unchecked, and the archive was recorded as installed.
      {"an ADD_SIZE on a RAR 4 main header over an entry with a wrong checksum",
       RarBuilder()
           .addFile("tiles3.bmp", whole)
           .withWrongChecksum()
           .addFile("notas.txt", "hola")
           .withFirstEntryInsideTheMainHeader()
           .build(),
       "the archive is damaged: "},
      {"a data area on a RAR 5 main header over an entry that goes on in another volume",
       RarBuilder(Format::Rar5)
           .addFile("tiles3.bmp", half)
           .continuedInNextVolume(half)
           .withFirstEntryInsideTheMainHeader()
           .build(),
       "the archive is damaged: "},
      {"RAR 5 header sizes in four bytes, data with a wrong checksum",
       RarBuilder(Format::Rar5).addFile("tiles3.bmp", whole).withWrongChecksum().withHeaderSizesInFourBytes().build(),
       "tiles3.bmp: "},
      // Its header walk would never have ended: the pass hung, and so did every later start.
      {"a RAR 4 block that leads back to itself",
       RarBuilder::WithBlockLeadingBackToItself(RarBuilder().addFile("tiles3.bmp", whole).build()),
       "the archive is damaged: its block at byte "},
  };
  // qInstallMessageHandler takes a plain function pointer, so the capture-less lambda reaches the
  // current case's list through this static pointer.
  static QStringList* lines = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("GFX/tiles3.bmp", "older tiles");
    serveList({{"pack.rar", "GFX", "files", "3"}});
    serve("files/pack.rar", c.archive);
    QStringList said;
    // Set before the handler is installed, so no message arrives while the pointer is null.
    lines = &said;
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { lines->append(line); });
    runAndWait();
    // The previous handler is put back and the pointer cleared before said goes out of scope, so
    // that no later message writes into a list that no longer exists.
    qInstallMessageHandler(before);
    lines = nullptr;

    // In every case the older tiles stay, the archive is kept beside them and no version is
    // recorded.
    EXPECT_EQ(read("GFX/tiles3.bmp"), QByteArray("older tiles"));
    EXPECT_EQ(read("GFX/pack.rar"), c.archive);
    EXPECT_EQ(installed("GFX\\pack.rar", "Version"), QString());
    EXPECT_EQ(FailedInstalls, QStringList{QStringLiteral("files/pack.rar")});
    EXPECT_TRUE(window().txtDesc->text().contains(QStringLiteral("files/pack.rar")));
    EXPECT_EQ(estado(), QStringLiteral("1 archivos fallaron"));
    const QStringList about = said.filter(QStringLiteral("files/pack.rar"));
    // Exactly one terminal line names the archive, and it carries the case's reason on a single
    // line.
    ASSERT_EQ(about.size(), 1) << said.join(u'|').toStdString();
    EXPECT_TRUE(about[0].contains(QLatin1StringView(c.reason))) << about[0].toStdString();
    EXPECT_FALSE(about[0].contains(u'\n'));
    EXPECT_EQ(Tree(home("GFX")).filter(QStringLiteral(".part")), QStringList());
  }
  // Mended on the server, the archive is fetched again and installed.
  serve("files/pack.rar", RarBuilder().addFile("tiles3.bmp", whole).build());
  runAndWait();
  EXPECT_EQ(read("GFX/tiles3.bmp"), whole);
  // A lower-case ".rar" that unpacked whole is deleted after unpacking.
  EXPECT_FALSE(exists("GFX/pack.rar"));
  EXPECT_EQ(installed("GFX\\pack.rar", "Version"), QStringLiteral("3"));
  EXPECT_EQ(FailedInstalls, QStringList());
}

// The switches are checked in this order. With no list, withoutInfo 0 shows the info box and ends
// the program. With failures, onFailures 0 shows the failure box and ends the program. Otherwise
// waitForButton 1 stops at the button and 0 starts the client. For example, BlankAddress with 1,
// 1, 0 counts as having no list, passes the first switch and starts the client.
TEST_F(Updater, TheThreeSwitchesDecideTheEndOfThePass) {
  enum class Pass { NoList, BlankAddress, MissingFile, FailedDownload, AllFine };
  enum class End { InfoMessageAndEnd, FailureMessageAndEnd, Button, StartClient };
  const struct {
    Pass pass;
    std::int16_t withoutInfo, onFailures, waitForButton;
    End end;
    const char* estado;
  } cases[] = {
      {Pass::NoList, 0, 1, 1, End::InfoMessageAndEnd, "Finalizado con errores"},
      {Pass::BlankAddress, 0, 1, 0, End::InfoMessageAndEnd, "Finalizado con errores"},
      {Pass::NoList, 1, 0, 1, End::Button, "Finalizado con errores"},
      {Pass::BlankAddress, 1, 1, 0, End::StartClient, nullptr},
      {Pass::MissingFile, 0, 0, 1, End::FailureMessageAndEnd, "1 archivos fallaron"},
      {Pass::MissingFile, 1, 1, 1, End::Button, "1 archivos fallaron"},
      {Pass::MissingFile, 0, 1, 0, End::StartClient, nullptr},
      {Pass::FailedDownload, 0, 0, 0, End::FailureMessageAndEnd, "1 archivos fallaron"},
      {Pass::FailedDownload, 1, 1, 1, End::Button, "1 archivos fallaron"},
      {Pass::AllFine, 0, 0, 1, End::Button, "ACTUALIZADO!"},
      {Pass::AllFine, 0, 0, 0, End::StartClient, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pass " << static_cast<int>(c.pass) << ", switches " << c.withoutInfo << " "
                                    << c.onFailures << " " << c.waitForButton);
    boxes.clear();
    // A fresh fixture for each case, so its request list starts empty and the BlankAddress check
    // can require that nothing was asked for.
    HttpFixture web;
    QString address = web.url(QStringLiteral("/upd"));
    if (c.pass == Pass::BlankAddress) {
      address = QStringLiteral("   ");
    } else if (c.pass != Pass::NoList) {
      web.serve("/upd/UpdaterServ.ini", UpdateList({{"a.txt", "", "f", "1"}}));
      if (c.pass == Pass::AllFine) {
        web.serve("/upd/f/a.txt", "a");
      } else if (c.pass == Pass::FailedDownload) {
        web.serve("/upd/f/a.txt", "<html>error</html>", 500, "Internal Server Error");
      }
    }
    // Clears the record so that a.txt counts as not installed in every case.
    QFile::remove(home("UpdaterInfo.ini"));
    frmUpdater& w = window();
    w.show();

    bool ended = false;
    // An ending of the program reaches the test as a ProgramEnded exception.
    try {
      RunUpdate(address, c.withoutInfo, c.onFailures, c.waitForButton);
    } catch (const ProgramEnded&) {
      ended = true;
    }

    EXPECT_EQ(ended, c.end == End::InfoMessageAndEnd || c.end == End::FailureMessageAndEnd);
    const QString noList =
        QStringLiteral("El actualizador no pudo encontrar el archivo de informacion. Intente de nuevo mas tarde");
    const QString failures = QStringLiteral("Algunos archivos no se pudieron actualizar, el cliente se cerrara");
    EXPECT_EQ(boxes, c.end == End::InfoMessageAndEnd      ? QStringList{noList}
                     : c.end == End::FailureMessageAndEnd ? QStringList{failures}
                                                          : QStringList());
    if (c.pass == Pass::BlankAddress) {
      // An address of blanks only is treated as having no list, without any request.
      EXPECT_TRUE(web.requests().isEmpty());
    }
    // Starting the client unloads the updater and shows frmSendGetData, which is unloaded here so
    // the next case starts without it.
    if (c.end == End::StartClient) {
      EXPECT_FALSE(frmUpdater::isLoaded());
      EXPECT_TRUE(frmSendGetData::get().isVisible());
      frmSendGetData::Unload();
    } else {
      ASSERT_TRUE(frmUpdater::isLoaded());
      EXPECT_EQ(estado(), QString::fromLatin1(c.estado));
      EXPECT_EQ(w.Command1->isVisibleTo(&w), c.end == End::Button);
      frmUpdater::Unload();
    }
    // Runs the deferred deletions so that the unloaded windows are gone before the next case
    // builds new ones.
    platform::FlushDeferredDeletes();
  }
}

TEST_F(Updater, TheFileCountIsANumberAndBounded) {
  const struct {
    const char* count;
    int downloads;
  } cases[] = {{"0", 0}, {"", 0}, {"dos", 0}, {"2000000000", 1}, {"99999999999", 0}};
  serve("f/a.txt", "a");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    QFile::remove(home("UpdaterInfo.ini"));
    QFile::remove(home("a.txt"));
    serveList({{"a.txt", "", "f", "1"}}, QString::fromLatin1(c.count));
    const qsizetype before = http.requests().size();
    runAndWait();
    EXPECT_EQ(estado(), QStringLiteral("ACTUALIZADO!"));
    // Two list fetches, then one existence check and one download for each file downloaded.
    EXPECT_EQ(http.requests().size() - before, 2 + 2 * c.downloads);
    EXPECT_EQ(exists("a.txt"), c.downloads == 1);
  }
}

TEST_F(Updater, AnUpdateListThatIsNotWholeCountsAsNoList) {
  const struct {
    const char* what;
    std::function<void(HttpFixture&)> route;
  } cases[] = {
      {"not found", [](HttpFixture&) {}},
      {"an error page",
       [](HttpFixture& h) { h.serve("/upd/UpdaterServ.ini", "[ServerInfo]\r\nArchivos=1\r\n", 500, "Oops"); }},
      {"cut off",
       [](HttpFixture& h) { h.dropMidBody("/upd/UpdaterServ.ini", UpdateList({{"a.txt", "", "f", "1"}}), 20); }},
      {"too large", [](HttpFixture& h) {
         // kMaxUpdateListBytes of padding on top of a real list puts the body over the bound.
         h.serve("/upd/UpdaterServ.ini", UpdateList({{"a.txt", "", "f", "1"}}) + QByteArray(kMaxUpdateListBytes, ';'));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HttpFixture web;
    c.route(web);
    web.serve("/upd/f/a.txt", "a");
    // What an interrupted pass left behind is not taken for the list.
    write("tmpUpdater.ini", UpdateList({{"a.txt", "", "f", "1"}}));
    // All switches are 1, so the no-list ending stops at the button instead of throwing
    // ProgramEnded.
    RunUpdate(web.url(QStringLiteral("/upd")), 1, 1, 1);
    EXPECT_EQ(estado(), QStringLiteral("Finalizado con errores"));
    EXPECT_FALSE(exists("a.txt"));
    // The stale copy is removed even though no new list arrived.
    EXPECT_FALSE(exists("tmpUpdater.ini"));
  }
}

TEST_F(Updater, TheBarAndTheKilobytesFollowTheBody) {
  const struct {
    qsizetype size;
    bool announced;
    int max;
    int value;
    const char* progress;
  } cases[] = {
      {300, true, 1024, 1024, "1 / 1 KB"},
      {5000, true, 5000, 5000, "5 / 5 KB"},   // every piece counted, the first one too: a full bar
      {2048, true, 2048, 2048, "2 / 2 KB"},
      {1024, true, 1024, 1024, "1 / 1 KB"},
      {40 * 1024 + 1, true, 40 * 1024 + 1, 40 * 1024 + 1, "40 / 40 KB"},
      {3000, false, 1024, 1024, "1 / 1 KB"},  // no length: the bar stops within its maximum
      {0, true, 1024, 0, "1 / 1 KB"},        // an empty body leaves the label as the list's download left it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    QFile::remove(home("UpdaterInfo.ini"));
    // The size is also the seed, so each case's body differs from the last.
    const QByteArray body = Bytes(c.size, static_cast<int>(c.size));
    if (c.announced) {
      serve("f/body.bin", body);
    } else {
      // Sent without a length and ended by closing the connection, so the bar cannot know the size
      // in advance.
      http.serveUntilClose("/upd/f/body.bin", body);
    }
    serveList({{"body.bin", "GFX", "f", "1"}});
    frmUpdater& w = window();
    // The download's own handler runs first; what it left shows here, before the end of the pass empties it.
    QString progress, estado;
    QObject::connect(w.objDownloader, &platform::HttpTransfer::stateChanged, &w, [&] {
      // Only reads the labels while w.Descargar is set, so the list's own download does not
      // overwrite what the file's download left.
      if (w.Descargar) {
        progress = w.lblFileProg->caption();
        estado = w.lblEstado->caption();
      }
    });
    runAndWait();
    EXPECT_EQ(read("GFX/body.bin"), body);
    EXPECT_EQ(w.objProgreso->max(), c.max);
    EXPECT_EQ(w.objProgreso->value(), c.value);
    EXPECT_EQ(progress, QString::fromLatin1(c.progress));
    EXPECT_EQ(estado, c.size > 0 ? QStringLiteral("Archivo descargado correctamente")
                                 : QStringLiteral("Descargando archivo..."));
    // Unloading gives the next case a new window and downloader, so this case's connection does
    // not fire again; w is dangling from here on.
    frmUpdater::Unload();
    platform::FlushDeferredDeletes();
  }
}

TEST_F(Updater, TheWindowFollowsTheDownloadMidPass) {
  serveList({{"grande.bin", "GFX", "f", "1", "Texturas nuevas[[nl]]para el mapa"}, {"otro.txt", "", "f", "1"}});
  serve("f/grande.bin", Bytes(40 * 1024));
  serve("f/otro.txt", "otro");
  frmUpdater& w = window();
  w.show();
  struct Seen {
    QString estado, fileName, fileNum, progress, desc;
    bool button;
  };
  std::optional<Seen> seen;
  // Reads the window once, at the first value at or past half of the 40 KB file; the test uses the
  // maximum to tell this file's download apart from the list's.
  QObject::connect(w.objProgreso, &QProgressBar::valueChanged, &w, [&](int value) {
    // Half way through the big file (the list moves the bar too).
    if (seen || w.objProgreso->max() != 40 * 1024 || value < w.objProgreso->max() / 2) {
      return;
    }
    seen = Seen{w.lblEstado->caption(), w.lblFileName->caption(), w.lblFileNum->caption(), w.lblFileProg->caption(),
                w.txtDesc->text(),
                w.Command1->isVisibleTo(&w)};
    const QString shots = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
    if (!shots.isEmpty()) {
      EXPECT_TRUE(w.grab().save(shots + QStringLiteral("/updater.png")));
    }
  });

  runAndWait();

  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->estado, QStringLiteral("Descargando archivo..."));
  EXPECT_EQ(seen->fileName, QStringLiteral("grande.bin"));
  // The big file is the first of the two files in the list.
  EXPECT_EQ(seen->fileNum, QStringLiteral("Archivo 1 de 2"));
  EXPECT_EQ(seen->progress, QStringLiteral("19 / 40 KB"));
  // Each "[[nl]]" in the description is shown as a line break, and the carriage returns are
  // removed before comparing.
  EXPECT_EQ(seen->desc.replace(u'\r', QString()), QStringLiteral("Texturas nuevas\npara el mapa"));
  EXPECT_FALSE(seen->button);  // the button only shows once the pass is over
  EXPECT_TRUE(w.Command1->isVisibleTo(&w));
}

TEST_F(Updater, AbrirJuegoStartsTheClientOnceHoweverOftenItIsClicked) {
  CountingMapEditor editor;
  // The counting editor stands in for the map editor's services, and the last line puts the real
  // ones back for later tests.
  SetMapEditorService(&editor);
  // An empty list: nothing to download, so the pass goes straight to the button.
  serveList({});
  frmUpdater& w = window();
  w.show();
  runAndWait();
  ASSERT_TRUE(w.Command1->isVisibleTo(&w));
  EXPECT_FALSE(frmSendGetData::isLoaded() && frmSendGetData::get().isVisible());

  // Two clicks before any event is processed; the client must still start only once.
  emit w.Command1->click();
  emit w.Command1->click();
  // Runs the work that the clicks queued.
  platform::DoEvents();

  EXPECT_EQ(editor.startUps, 1);
  EXPECT_FALSE(frmUpdater::isLoaded());
  EXPECT_TRUE(frmSendGetData::get().isVisible());
  frmSendGetData::Unload();
  platform::FlushDeferredDeletes();
  // Registers the map editor's services again in place of the counting one.
  frmMapEditor::RegisterServices();
}

TEST_F(Updater, DownloadedFilesAreNeverMadeRunnable) {
  write("tool.sh", "#!/bin/sh\necho old\n");
  // The older copy is made runnable, so the check below shows that the new copy does not take on
  // its mode.
  QFile::setPermissions(home("tool.sh"), QFile::permissions(home("tool.sh")) | QFileDevice::ExeOwner);
  serveList({{"tool.sh", "", "f", "1"}});
  serve("f/tool.sh", "#!/bin/sh\necho new\n");
  runAndWait();
  EXPECT_EQ(read("tool.sh"), QByteArray("#!/bin/sh\necho new\n"));
  const QFileDevice::Permissions permissions = QFile::permissions(home("tool.sh"));
  EXPECT_FALSE(permissions & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(home("")).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
}

// --- The program's start against the scripted game server -------------------------------------------------------

TEST_F(Updater, MainAsksTheGameServerAndRunsThePassOnItsAnswer) {
  // Installs the program's own message handlers, so that the "updater" answer reaches RunUpdate as
  // it does in the program.
  InstallServerMessageHandler();  // the real "updater" handler hands the answer to RunUpdate
  serveList({{"nuevo.txt", "", "f", "1"}});
  serve("f/nuevo.txt", "nuevo");
  // Answers the client's question with the list's address and the three switches all set to 1.
  server.setScript([this](const QStringList& fields) {
    if (fields.value(0) == u"getupdaterserver") {
      server.sendMessage(QStringLiteral("updater"), {QStringLiteral("server"), base(), "1", "1", "1"});
    }
  });

  Main();

  ASSERT_FALSE(server.messages().isEmpty());
  // The first message is the question, with an empty second field.
  EXPECT_EQ(server.fields(0), (QStringList{QStringLiteral("getupdaterserver"), QString()}));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(read("nuevo.txt"), QByteArray("nuevo"));
  frmUpdater& w = window();
  EXPECT_TRUE(w.isVisible());
  // The pass runs in the visible updater window under its own title.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Actualizador"));
  EXPECT_EQ(estado(), QStringLiteral("ACTUALIZADO!"));
  EXPECT_TRUE(w.Command1->isVisible());
}

TEST_F(Updater, NoAnswerFromTheGameServerCountsAsOffline) {
  const struct {
    const char* what;
    bool reachable;
    bool hangUp;
  } cases[] = {{"unreachable", false, false}, {"silent", true, false}, {"closes the connection", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    ScriptedServer game;
    game.writeClientSettings();
    if (!c.reachable) {
      // The listener only reserves a free port. It is destroyed at the end of this block, so the
      // port written into the settings refuses the connection.
      QTcpServer closed;
      ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
      WriteIni("IPCONFIG", "PORT", QString::number(closed.serverPort()), kConfigFile);
    }
    // A silent server says nothing; the hanging-up one closes the connection on the first message.
    game.setScript([&](const QStringList&) {
      if (c.hangUp) {
        game.closeClient();
      }
    });
    // 100 ms lets the silent case end quickly. The hang-up case has a 60-second bound, so it only
    // passes if the closed connection itself ends the wait.
    SetServerAnswerTimeout(c.hangUp ? 60'000 : 100);  // a closed connection must not wait for the bound

    EXPECT_THROW(Main(), ProgramEnded);

    EXPECT_EQ(boxes, QStringList{QStringLiteral("El servidor parece estar offline, el cliente se cerrara")});
    // Only a reachable server receives the question.
    EXPECT_EQ(game.messages().isEmpty(), !c.reachable);
    // Closes the client's connection so the next case starts a new one.
    CloseSocket();
    frmUpdater::Unload();
    platform::FlushDeferredDeletes();
  }
}

TEST_F(Updater, AFirstRunWritesTheDefaultsBeforeTheServerAddressIsRead) {
  // With no settings file, Main takes this for a first run and writes the defaults.
  QFile::remove(home("config.ini"));
  SetServerAnswerTimeout(100);
  // The default address may belong to a game server running on this machine: the program's dial is taken to this
  // test's own silent server instead, which sees the question and leaves it unanswered.
  QStringList dialled;
  // Records each address the program dials and sends the connection to this test's silent server
  // instead.
  platform::SetWinsockRoute([&](const QString& host, quint16 port) {
    dialled << QStringLiteral("%1:%2").arg(host).arg(port);
    return std::pair{QStringLiteral("127.0.0.1"), server.port()};
  });
  EXPECT_THROW(Main(), ProgramEnded);
  platform::SetWinsockRoute({});
  EXPECT_TRUE(SettingsFileExists());
  // The written defaults include the local address and music turned on.
  EXPECT_EQ(ReadIni("IPCONFIG", "IP", kConfigFile), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(ReadIni("CONFIG", "Music", kConfigFile), QStringLiteral("1"));
  // The program dials the default address and port 4000 exactly once.
  EXPECT_EQ(dialled, QStringList{QStringLiteral("127.0.0.1:4000")});
  // Main has already ended, so the test waits up to 5 seconds for the server to take in the
  // question it was sent.
  ASSERT_TRUE(platform::WaitUntil([&] { return !server.messages().isEmpty(); }, 5000));
  EXPECT_EQ(server.fields(0).value(0), QStringLiteral("getupdaterserver"));
  EXPECT_EQ(boxes, QStringList{QStringLiteral("El servidor parece estar offline, el cliente se cerrara")});
}

}  // namespace
