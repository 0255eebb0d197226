// The protocol's cost, in game on a 31 x 31 map with 50 players:
//   BM_CutAndDispatch   messages cut from the receive buffer and dispatched per second, from one large arrival of
//                       real traffic: a stream of "playermove" with other players' chat and vitals, and one whole
//                       "mapdata" among them;
//   BM_SmallMessages    the same stream without the map: small messages alone;
//   BM_MapData255       one 255 x 255 "mapdata" cut, parsed, stored and written to the map cache.
#include "core/connection.h"
#include "core/mapcache.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/framing.h"
#include "dispatch/dispatcher.h"
#include "platform/commandline.h"
#include "platform/paths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The name and each field are followed by a separator, and the terminator comes last; for example,
// "playerhp" with {"5", "300"} gives playerhp, separator, 5, separator, 300, separator,
// terminator.
QString Message(const QString& name, const QStringList& fields) {
  QString text = name + FieldSeparator;
  for (const QString& field : fields) {
    text += field + FieldSeparator;
  }
  return text + MessageTerminator;
}

// Thirteen header fields, then 26 fields for each of the (maxX + 1) * (maxY + 1) tiles, then 15
// trailing fields; for 99 x 99 that is 10 000 tiles and 260 000 tile fields.
QString MapData(int maxX, int maxY, int mapNum = 3) {
  QStringList fields = {QString::number(mapNum), QStringLiteral("Bosque del norte"), QStringLiteral("12"),
                        QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("Bosque.mid"), QStringLiteral("1"), QStringLiteral("10"),
                        QStringLiteral("10"), QStringLiteral("0")};
  // The tile values follow the tile index modulo 200, 7, 5 and 11, so neighbouring tiles differ
  // rather than all being alike.
  for (int tile = 0; tile < (maxX + 1) * (maxY + 1); ++tile) {
    fields << QString::number(tile % 200 + 14) << QStringLiteral("0") << QStringLiteral("0")
           << QString::number(tile % 7 == 0 ? 31 : 0) << QStringLiteral("0") << QString::number(tile % 5 ? 0 : 57)
           << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QString::number(tile % 11 ? 0 : 1)
           << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QString() << QString() << QString()
           << QStringLiteral("0");
    // Of the nine trailing flags of each tile, only the first two are 1.
    for (int set = 0; set < 9; ++set) {
      fields << QString::number(set < 2 ? 1 : 0);
    }
  }
  // Only the first four of the 15 slots are non-zero: 3, 6, 9, 12.
  for (int npc = 1; npc <= 15; ++npc) {
    fields << QString::number(npc <= 4 ? npc * 3 : 0);
  }
  return Message(QStringLiteral("mapdata"), fields);
}

// A player in game on map 1 of `maxTile` + 1 tiles each way, with 50 players about.
void UseWorld(std::int32_t maxTile) {
  GameLimits limits;
  limits.MaxPlayers = 50;
  limits.MaxItems = limits.MaxNpcs = limits.MaxShops = limits.MaxSpells = limits.MaxQuests = limits.MaxSkills = 10;
  limits.MaxMaps = 5;
  limits.MaxMapItems = 20;
  // The limit is the highest index, so 30 gives the 31 x 31 map and 254 gives 255 x 255.
  limits.MaxMapX = limits.MaxMapY = maxTile;
  StoreLimits(limits);
  RecreateTables();
  LocalPlayerIndex = 1;
  HighPlayerIndex = 50;
  for (std::int32_t i = 1; i <= 50; ++i) {
    SetPlayerName(i, QStringLiteral("Jugador%1").arg(i));
    SetPlayerMap(i, 1);
  }
}

// About 20 000 messages; with `withMap`, one of them a 100 x 100 map.
QString Traffic(qsizetype* messageCount, bool withMap = true) {
  QString traffic;
  qsizetype count = 0;
  // Without the map, this gives 400 "saymsg" (every 50th), 1 600 "playerhp" (every other 10th) and
  // 18 000 "playermove". With the map, index 10 000 is the map and takes the place of a "saymsg".
  for (int i = 0; i < 20'000; ++i) {
    if (i == 10'000 && withMap) {
      traffic += MapData(99, 99);
    } else if (i % 50 == 0) {
      traffic += Message(QStringLiteral("saymsg"), {QStringLiteral("Rolo: hola a todos, alguien va a la mina?"),
                                                    QStringLiteral("15")});
    } else if (i % 10 == 0) {
      traffic += Message(QStringLiteral("playerhp"), {QString::number(i % 300), QString::number(300)});
    } else {
      traffic += Message(QStringLiteral("playermove"), {QString::number(i % 40 + 1), QString::number(i % 30),
                                                        QString::number(i % 25), QString::number(i % 4),
                                                        QStringLiteral("1")});
    }
    // The map is counted as one message, so the count is 20 000 either way.
    ++count;
  }
  *messageCount = count;
  return traffic;
}

// The stream is built once, before the timed loop, so only the receiving and dispatching of it are
// measured.
void BM_CutAndDispatch(benchmark::State& state) {
  platform::SetCommandLine(QString());
  InstallServerMessageHandler();
  qsizetype messages = 0;
  const QString traffic = Traffic(&messages);
  for (auto _ : state) {
    // Each iteration hands over the whole stream in one call, as one large arrival.
    ReceiveText(traffic);
  }
  state.SetItemsProcessed(state.iterations() * messages);
  // size() counts UTF-16 code units of the QString, not encoded bytes.
  state.SetBytesProcessed(state.iterations() * traffic.size());
}
BENCHMARK(BM_CutAndDispatch)->Unit(benchmark::kMillisecond);

void BM_SmallMessages(benchmark::State& state) {
  platform::SetCommandLine(QString());
  InstallServerMessageHandler();
  UseWorld(30);
  qsizetype messages = 0;
  const QString traffic = Traffic(&messages, false);
  for (auto _ : state) {
    ReceiveText(traffic);
  }
  // Only messages are counted here, with no byte rate.
  state.SetItemsProcessed(state.iterations() * messages);
}
BENCHMARK(BM_SmallMessages)->Unit(benchmark::kMillisecond);

void BM_MapData255(benchmark::State& state) {
  platform::SetCommandLine(QString());
  InstallServerMessageHandler();
  QTemporaryDir home;
  platform::SetProgramFolder(home.path());
  // The "maps" folder is made inside the temporary program folder so that the cache file has a
  // place to be written.
  QDir(home.path()).mkpath(QStringLiteral("maps"));
  // 255 x 255 is 65 025 tiles, or 1 690 650 tile fields in the one message.
  UseWorld(254);
  const QString map = MapData(254, 254, 1);
  for (auto _ : state) {
    ReceiveText(map);
  }
  // After timing, the test checks that record 1 took the map's name and that its cache file
  // exists; otherwise the run reports an error instead of a timing for a message that had no
  // effect.
  if (MapRecords(1).Name != QStringLiteral("Bosque del norte") ||
      !QFile::exists(platform::ResolvePath(MapCacheFileName(1)))) {
    state.SkipWithError("the map was not stored and cached");
  }
  // The program folder is reset before `home` goes out of scope and its folder is removed.
  platform::SetProgramFolder({});
}
BENCHMARK(BM_MapData255)->Unit(benchmark::kMillisecond);

}  // namespace
