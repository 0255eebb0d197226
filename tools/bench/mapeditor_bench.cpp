// The map editor's dialogs, headless under the offscreen platform:
//   BM_OpenMapProperties  the map properties dialog made, filled from a map whose game has `MaxNpcs` NPCs (its
//                         fifteen NPC lists share one list of entries), shown and unloaded; the median should stay
//                         well under 300 ms at 10,000 NPCs.
#include "core/player.h"
#include "core/tables.h"
#include "mapeditor/frmmapproperties.h"
#include "platform/eventpump.h"
#include "platform/faces.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

void BM_OpenMapProperties(benchmark::State& state) {
  GameLimits l;
  l.MaxPlayers = 1, l.MaxItems = 1, l.MaxShops = 1, l.MaxSpells = 1, l.MaxMaps = 1, l.MaxMapItems = 1;
  l.MaxMapX = 19, l.MaxMapY = 14, l.MaxEmoticons = 1, l.MaxQuests = 1, l.MaxSkills = 1;
  l.MaxNpcs = static_cast<double>(state.range(0));
  StoreLimits(l);
  RecreateTables();
  for (std::int32_t n = 1; n <= MaxNpcs; ++n) {
    Npcs(n).Name = QStringLiteral("Npc %1").arg(n);
  }
  LocalPlayerIndex = 1;
  SetPlayerMap(1, 1);
  for (int k = 1; k <= 15; ++k) {
    MapRecords(1).NpcNums(k) = MaxNpcs - k;
  }
  for (auto _ : state) {
    frmMapProperties& form = frmMapProperties::get();
    form.takeParameters();
    form.show();
    platform::DoEvents();
    frmMapProperties::Unload();
    platform::FlushDeferredDeletes();
  }
}
BENCHMARK(BM_OpenMapProperties)->Arg(100)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::LoadDesignedFaces();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
