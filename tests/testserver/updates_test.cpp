#include "platform/eventpump.h"
#include "platform/httptransfer.h"
#include "platform/inifile.h"
#include "tools/testserver/gameserver.h"
#include "tools/testserver/updatewebserver.h"
#include "wireclient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A whole response as the client's own HTTP control receives it.
struct Fetched {
  bool complete = false;
  QString headers;
  QString length;
  QByteArray body;
};

Fetched Get(const QString& url) {
  platform::HttpTransfer http;
  Fetched got;
  if (!http.execute(url)) {
    return got;
  }
  platform::WaitUntil([&] { return !http.stillExecuting(); }, WireClient::kWaitMs);
  got.complete = http.isComplete();
  got.headers = http.responseHeaders();
  got.length = http.responseHeader(QStringLiteral("Content-length"));
  for (QByteArray piece = http.getChunk(); !piece.isEmpty(); piece = http.getChunk()) {
    got.body += piece;
  }
  return got;
}

TEST(UpdateWebServer, ListsOneFileOfItsFolderServesItAndNothingOutside) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString served = root.filePath("served");
  ASSERT_TRUE(QDir().mkpath(served + "/Music"));
  const QByteArray tune = QByteArray("MThd\0\0\0\6", 8) + QByteArray(300, 'x');
  Write(served + "/Music/Town.mid", tune);
  Write(served + "/.hidden", "no");
  Write(root.filePath("secret.txt"), "no");
  ASSERT_TRUE(QFile::link(root.filePath("secret.txt"), served + "/Music/link.mid"));

  testserver::UpdateWebServer web(served);
  ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
  testserver::GameServer game;
  game.setNpcStepInterval(0);
  game.setUpdatePort(web.port());
  ASSERT_TRUE(game.listen(QHostAddress::LocalHost, 0));

  // The game server points the updater at the web server, on the address the client reached it on.
  WireClient client(game.port());
  ASSERT_TRUE(client.connected());
  client.send("getupdaterserver");
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(web.port());
  EXPECT_EQ(client.next("updater"), (QStringList{"updater", "server", base, "1", "1", "0"}));

  const Fetched list = Get(base + "/UpdaterServ.ini");
  ASSERT_TRUE(list.complete);
  EXPECT_TRUE(list.headers.startsWith("HTTP/1.1 200 OK"));
  const QString listFile = root.filePath("tmpUpdater.ini");
  Write(listFile, list.body);
  const auto value = [&](const char* section, const char* key) {
    return platform::ini::ReadString(listFile, QString::fromUtf8(section), QString::fromUtf8(key));
  };
  EXPECT_EQ(value("ServerInfo", "Archivos"), "1");
  EXPECT_EQ(value("Archivo1", "Nombre"), "Town.mid");
  EXPECT_EQ(value("Archivo1", "Carpeta"), "Music");
  EXPECT_EQ(value("Archivo1", "CarpetaHost"), "Music");
  EXPECT_EQ(value("Archivo1", "Version"), "1");
  EXPECT_TRUE(value("Archivo1", "Descripcion").contains("[[nl]]"));

  const Fetched file = Get(base + "/" + value("Archivo1", "CarpetaHost") + "/" + value("Archivo1", "Nombre"));
  ASSERT_TRUE(file.complete);
  EXPECT_EQ(file.body, tune);
  EXPECT_EQ(file.length, QString::number(tune.size()));

  // What the updater takes for a missing file: "404 Not Found" in the headers.
  for (const char* path : {"/Music/Nada.mid", "/Music", "/.hidden", "/secret.txt", "/Music/link.mid",
                           "/Music/%2E%2E/%2E%2E/secret.txt", "/Music%2F..%2F..%2Fsecret.txt"}) {
    const Fetched missing = Get(base + QString::fromUtf8(path));
    EXPECT_TRUE(missing.complete) << path;
    EXPECT_TRUE(missing.headers.contains("404 Not Found")) << path;
  }

  // Without a folder the list offers nothing, and the updater finishes at once.
  testserver::UpdateWebServer empty{QString()};
  EXPECT_TRUE(QString::fromLatin1(empty.updateList()).contains("Archivos=0"));
}

// Paced, an answer goes out a piece at a time, each next one only when released: the client's HTTP control sees
// the head and the first piece and stays in the download; the last piece ends the answer whole, and releaseAll
// lets the rest of a held answer go at once. An answer nobody holds (a 404) goes whole.
TEST(UpdateWebServer, PacedSendsEachPieceOnlyWhenReleasedAndTheRestWhenAllIsReleased) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir().mkpath(root.filePath("Music")));
  QByteArray tune;
  for (int i = 0; i < 3000; ++i) {
    tune += static_cast<char>(i * 7);
  }
  Write(root.filePath("Music/Town.mid"), tune);
  testserver::UpdateWebServer web(root.path());
  QStringList log;
  web.setLog([&log](const QString& line) { log << line; });
  web.setPaced(3);
  ASSERT_TRUE(web.listen(QHostAddress::LocalHost, 0));
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(web.port());

  const auto sentLines = [&log] {
    QStringList lines;
    for (const QString& line : log) {
      if (line.startsWith("[http] sent ")) {
        lines << line;
      }
    }
    return lines;
  };
  for (const bool releaseAll : {false, true}) {
    log.clear();
    platform::HttpTransfer http;
    ASSERT_TRUE(http.execute(base + "/Music/Town.mid"));
    ASSERT_TRUE(platform::WaitUntil([&] { return !sentLines().isEmpty(); }, WireClient::kWaitMs));
    EXPECT_EQ(sentLines(), QStringList{"[http] sent 1000 of 3000 bytes of /Music/Town.mid"});
    EXPECT_TRUE(http.stillExecuting());
    if (releaseAll) {
      web.releaseAll();
    } else {
      web.releasePiece();
      ASSERT_TRUE(platform::WaitUntil([&] { return sentLines().size() == 2; }, WireClient::kWaitMs));
      EXPECT_TRUE(http.stillExecuting());
      web.releasePiece();
    }
    ASSERT_TRUE(platform::WaitUntil([&] { return !http.stillExecuting(); }, WireClient::kWaitMs));
    EXPECT_TRUE(http.isComplete());
    EXPECT_EQ(http.responseHeader(QStringLiteral("Content-length")), "3000");
    QByteArray body;
    for (QByteArray piece = http.getChunk(); !piece.isEmpty(); piece = http.getChunk()) {
      body += piece;
    }
    EXPECT_EQ(body, tune) << (releaseAll ? "released all" : "released piece by piece");
    EXPECT_EQ(sentLines().last(), "[http] sent 3000 of 3000 bytes of /Music/Town.mid");
    EXPECT_EQ(sentLines().size(), releaseAll ? 2 : 3);
  }
  // Released all, the server sends every later answer whole, and never held a missing file's.
  const Fetched again = Get(base + "/Music/Town.mid");
  EXPECT_EQ(again.body, tune);
  const Fetched missing = Get(base + "/Music/Nada.mid");
  EXPECT_TRUE(missing.headers.contains("404 Not Found"));
}

}  // namespace
