/*
 * Holds the game windows service, with a default whose windows are never open, and works out the
 * mining and fishing waits; the fishing fraction comes from a replaceable source.
 */
#include "dispatch/gameservices.h"

#include "core/helpers.h"
#include "platform/services.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

GameWindowsService* gameWindows = nullptr;

class NoGameWindows final : public GameWindowsService {
 public:
  bool isOpen(GameForm) override { return false; }
  void setStatus(GameForm, const QString&) override {}
  void showQuest(const QString&, const QString&, const QString&) override {}
  void showMining(const std::array<MiningPick, 3>&) override {}
  void showCasino() override {}
  void showFishing() override {}
  void fillFish(const std::array<std::optional<FishColumn>, 4>&) override {}
  void startMiningWait(int) override {}
  void startFishingWait(int) override {}
};

std::function<double()>& FishingSource() {
  // Starts empty, which makes FishingRandom fall back to RandomFraction.
  static std::function<double()> source;
  return source;
}

}  // namespace

void SetGameWindowsService(GameWindowsService* service) { gameWindows = service; }
GameWindowsService& GameWindows() { return platform::ServiceOrDefault<NoGameWindows>(gameWindows); }

int MiningWaitMs() { return RandomBetween(2, 7) * 1000; }

int FishingWaitMs(double r) {
  double scaled = std::floor(r * 10.0 * 1000.0);
  // A source outside [0, 1) must still give a wait the timer can hold.
  scaled = scaled >= 0.0 ? std::min(scaled, 9999.0) : 0.0;
  // Worked values: r = 0.5 gives 5000 + 1 = 5001 ms; r = 0.99999 gives 9999 + 1 = 10000; r = 1.5
  // is capped at 9999 and gives 10000; a negative r, or NaN, for which the comparison above is
  // false, gives 0 + 1, which is raised to 2 below.
  const int delay = static_cast<int>(scaled) + 1;
  return std::max(delay, 2);
}

void SetFishingRandomSource(std::function<double()> source) { FishingSource() = std::move(source); }

double FishingRandom() {
  const std::function<double()>& source = FishingSource();
  return source ? source() : RandomFraction();
}
