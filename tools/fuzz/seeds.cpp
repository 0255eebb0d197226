// Writes the seed corpora of the fuzz targets and the byte stream's dictionary from the project's own
// fixtures: the test server's road into the game and what it sends in the game, the routes of the dispatcher, the
// test world's maps as the cache holds them, the first-run settings, the test server's update list and archives made
// by the tests' RAR builder, the tests' movies, songs at the edges of what plays. The sheets, the intro movie and
// the songs come from the generated game files too (tools/fuzz/make-seeds copies them).
//
//   amberfall-fuzzseeds <output folder>

#include "core/framing.h"
#include "core/mapcache.h"
#include "core/settings.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "platform/codepage.h"
#include "moviefiles.h"
#include "platform/paths.h"
#include "rarbuilder.h"
#include "tools/fuzz/fuzzsupport.h"
#include "tools/fuzz/road.h"
#include "tools/testserver/testworld.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    fuzz::Fail("cannot write a seed", path);
  }
}

QByteArray Message(const QString& name, int fields, const QString& field) {
  QString text = name + FieldSeparator;
  for (int i = 0; i < fields; ++i) {
    text += field + FieldSeparator;
  }
  return platform::ToWindows1252(text + MessageTerminator);
}

// A dictionary entry in libFuzzer's syntax: printable ASCII as it is, every other byte as \xNN.
QByteArray DictionaryEntry(const QByteArray& bytes) {
  QByteArray entry("\"");
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
      entry += c;
    } else {
      entry += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
  }
  return entry + "\"\n";
}

void WriteServerMessages(const QString& out, const fuzz::RoadBytes& road) {
  const QString corpus = out + QStringLiteral("/servermessages/");
  Write(corpus + QStringLiteral("road"), road.intoTheGame);
  for (qsizetype i = 0; i < road.inTheGame.size(); ++i) {
    Write(corpus + QStringLiteral("ingame-%1").arg(i, 2, 10, QChar(u'0')), road.inTheGame[i]);
  }
  // Every route with no fields, a few small numbers and a few texts, so that each handler is met at once.
  QByteArray dictionary = DictionaryEntry(QByteArray(1, '\0')) + DictionaryEntry(QByteArray(1, '\xED'));
  for (const MessageRoute& route : ServerMessageRoutes()) {
    const QByteArray name = platform::ToWindows1252(route.name);
    dictionary += DictionaryEntry(name) + DictionaryEntry(name + '\0');
    const QString file = corpus + QStringLiteral("route-") + QString::fromLatin1(name.toHex());
    Write(file + QStringLiteral("-0"), Message(route.name, 0, {}));
    Write(file + QStringLiteral("-4"), Message(route.name, 4, QStringLiteral("1")));
    Write(file + QStringLiteral("-16"), Message(route.name, 16, QStringLiteral("2")));
    Write(file + QStringLiteral("-t"), Message(route.name, 6, QStringLiteral("Ana")));
  }
  Write(out + QStringLiteral("/servermessages.dict"), dictionary);
}

// The test world's maps as the cache holds them, each a seed for the limits it was written for.
void WriteMapCache(const QString& out) {
  const fuzz::ScratchFolder folder;
  const testserver::TestWorld world;
  const testserver::WorldLimits& w = world.limits();
  GameLimits l;
  l.GameTitle = w.GameTitle;
  l.MaxPlayers = w.MaxPlayers;
  l.MaxItems = w.MaxItems;
  l.MaxNpcs = w.MaxNpcs;
  l.MaxShops = w.MaxShops;
  l.MaxSpells = w.MaxSpells;
  l.MaxMaps = w.MaxMaps;
  l.MaxMapItems = w.MaxMapItems;
  l.MaxMapX = w.MaxMapX;
  l.MaxMapY = w.MaxMapY;
  l.MaxEmoticons = w.MaxEmoticons;
  l.MaxQuests = w.MaxQuests;
  l.MaxSkills = w.MaxSkills;
  StoreLimits(l);
  RecreateTables();
  for (std::int32_t m = 1; m <= MaxMaps; ++m) {
    MapRecords(m) = world.map(m).Record;
    SaveMapToCache(m);
  }
  const QByteArray limits{static_cast<char>(MaxMapX), static_cast<char>(MaxMapY)};
  for (std::int32_t m = 1; m <= MaxMaps; ++m) {
    QFile file(platform::ResolvePath(MapCacheFileName(m)));
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      Write(out + QStringLiteral("/mapcache/map%1").arg(m), limits + bytes);
      Write(out + QStringLiteral("/mapcache/map%1-cut").arg(m), limits + bytes.left(bytes.size() / 2));
    }
  }
  // A small grid of its own, with a music file and tile texts.
  GameLimits small;
  small.GameTitle = QStringLiteral("Mundo");
  small.MaxPlayers = small.MaxItems = small.MaxNpcs = small.MaxShops = small.MaxSpells = 2;
  small.MaxMaps = small.MaxMapItems = 2;
  small.MaxMapX = 2;
  small.MaxMapY = 1;
  small.MaxQuests = small.MaxSkills = 1;
  StoreLimits(small);
  RecreateTables();
  Map& map = MapRecords(1);
  map.Name = QStringLiteral("Aldea");
  map.MusicFile = QStringLiteral("aldea.mid");
  map.Tiles(1, 0).Type = TILE_TYPE_SIGN;
  map.Tiles(1, 0).Text1 = QStringLiteral("Bienvenido");
  map.Tiles(2, 1).Text3 = QStringLiteral("ñandú");
  Write(out + QStringLiteral("/mapcache/small"), QByteArray("\x02\x01") + EncodeMapRecord(map));
}

void WriteSettings(const QString& out) {
  const fuzz::ScratchFolder folder;
  WriteDefaultSettings();
  QFile file(platform::ResolvePath(kConfigFile));
  file.open(QIODevice::ReadOnly);
  const QByteArray defaults = file.readAll();
  const QString corpus = out + QStringLiteral("/settings/");
  // Key selector, the value's length and the value, then the file.
  Write(corpus + QStringLiteral("defaults"), QByteArray("\x04\x05Viaje") + defaults);
  Write(corpus + QStringLiteral("empty"), QByteArray("\x0F\x01") + "0");
  Write(corpus + QStringLiteral("quoted"),
        QByteArray("\x02\x09\"1.2.3.4\"") + "; comentario\r\n[IPCONFIG]\r\nIP = ' 10.0.0.1 '\r\nPORT=4000");
  Write(corpus + QStringLiteral("twice"),
        QByteArray("\x12\x01\x31") + "[config]\nchica=0\n[CONFIG]\nchica=1\n[Otro]\n=sin nombre\nclave\n");
}

void WriteUpdater(const QString& out) {
  const QString corpus = out + QStringLiteral("/updater/");
  const auto seed = [&](const QString& name, const QByteArray& list, const QByteArray& installed,
                        const QByteArray& archive) {
    const auto length = [](const QByteArray& b) {
      return QByteArray{static_cast<char>(b.size() & 0xFF), static_cast<char>((b.size() >> 8) & 0xFF)};
    };
    Write(corpus + name, length(list) + list + length(installed) + installed + archive);
  };
  const QByteArray list =
      "[ServerInfo]\r\nArchivos=3\r\n"
      "[Archivo1]\r\nNombre=tiles0.bmp\r\nCarpeta=GFX\r\nCarpetaHost=GFX\r\nVersion=2\r\nDescripcion=Losetas\r\n"
      "[Archivo2]\r\nNombre=musica.rar\r\nCarpeta=Music\r\nCarpetaHost=Music\r\nVersion=1\r\n"
      "[Archivo3]\r\nNombre=..\r\nCarpeta=..\\fuera\r\nCarpetaHost=x\r\nVersion=9\r\n";
  const QByteArray installed = "[GFX\\tiles0.bmp]\r\nNombre=tiles0.bmp\r\nCarpeta=GFX\r\nVersion=1\r\n";
  seed(QStringLiteral("plain"), list, installed,
       RarBuilder().addFile("tiles1.bmp", "BM fake").addDirectory("sub").addFile("sub\\a.txt", "hola").build());
  seed(QStringLiteral("hostile"), list, {},
       RarBuilder()
           .addFile("../evil.txt", "x")
           .addFile("/abs.txt", "x")
           .addFile("enlace\\dentro.txt", "x")
           .addUnixEntry("link", 0120777, "/tmp")
           .addUnicodeFile(QStringLiteral("ñandú.txt"), "y")
           .build());
  // RAR 5, with its headers' sizes in their longer form, and RAR 4 with service blocks and a checksum that fails.
  seed(QStringLiteral("rar5"), list, installed,
       RarBuilder(RarBuilder::Format::Rar5)
           .addFile("tiles1.bmp", "BM fake")
           .addDirectory("sub")
           .addFile("sub\\a.txt", "hola")
           .withHeaderSizesInFourBytes()
           .build());
  seed(QStringLiteral("service"), list, {},
       RarBuilder().addFile("tiles1.bmp", "BM fake").withWrongChecksum().withServiceBlocks(3).build());
  seed(QStringLiteral("empty"), {}, {}, {});
}

// The movies of the tests, plain and packed both ways: frame scripts, a long tag, the file attributes (with and
// without ActionScript 3). The intro movie of the game files is copied beside them (tools/fuzz/make-seeds).
void WriteMovies(const QString& out) {
  using namespace moviefiles;
  const QByteArray attributes = Tag(69, QByteArray("\x01\0\0\0", 4));
  const struct {
    const char* name;
    QList<QByteArray> frames;
    QByteArray lead;
  } movies[] = {
      {"scripts", {Background(1, 2, 3) + DoAction(StopAction()), Tag(777, QByteArray(200, 'x')), {}}, {}},
      {"attributes", {DoAction(GoToAndPlayAction(2)), {}, DoAction(KeepTimeAction("t"))}, attributes},
      {"actionscript3", {{}, {}}, ActionScript3()},
  };
  for (const auto& m : movies) {
    for (const char* signature : {"FWS", "CWS", "ZWS"}) {
      Write(out + QStringLiteral("/movie/%1-%2").arg(QLatin1StringView(m.name), QLatin1StringView(signature)),
            Movie(12 << 8, m.frames, m.lead, signature, signature[0] == 'Z' ? 13 : 8));
    }
  }
}

// Songs at the edges of what the music device plays, and the song of only its end that the synthesiser once
// played over and over without end. The game files' songs are copied beside them (tools/fuzz/make-seeds).
void WriteSongs(const QString& out) {
  const auto song = [](quint16 format, const QList<QByteArray>& tracks) {
    QByteArray bytes = QByteArray::fromHex("4d546864 00000006") + char(format >> 8) + char(format & 0xff) +
                       char(0) + char(tracks.size()) + QByteArray::fromHex("0060");
    for (const QByteArray& events : tracks) {
      const QByteArray track = QByteArray::fromHex(events);
      bytes += "MTrk" + QByteArray(3, '\0') + char(track.size()) + track;
    }
    return bytes;
  };
  QByteArray chord;
  for (int key = 0; key < 128; ++key) {
    chord += "00 90" + QByteArray::number(key, 16).rightJustified(2, '0') + "40 ";
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } songs[] = {
      {"only-its-end", song(0, {"00 ff2f00"})},
      {"a-beat", song(0, {"00 c000 00 903c40 60 803c40 00 ff2f00"})},
      {"tempo-and-running-status",
       song(1, {"00 ff510307a120 00 ff580404021808 00 ff2f00",
                "00 f0057e7f0901f7 00 903c40 30 4040 30 3c00 00 ff0100 00 804000 00 ff2f00"})},
      {"format-2", song(2, {"00 903c40 60 803c40 00 ff2f00", "00 b0077f 00 e00040 00 904840 60 804840"})},
      {"chord", song(0, {chord.left(30 * 10) + "60 803c40 00 ff2f00"})},
  };
  for (const auto& s : songs) {
    Write(out + QStringLiteral("/song/%1").arg(QLatin1StringView(s.name)), s.bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: amberfall-fuzzseeds <output folder>\n");
    return 2;
  }
  fuzz::StartApplication(&argc, &argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  const fuzz::RoadBytes road = fuzz::RecordRoad();
  if (road.intoTheGame.isEmpty()) {
    fuzz::Fail("the test server's road into the game could not be walked");
  }
  WriteServerMessages(out, road);
  WriteMapCache(out);
  WriteSettings(out);
  WriteUpdater(out);
  WriteMovies(out);
  WriteSongs(out);
  return 0;
}
