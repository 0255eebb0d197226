#pragma once

// What the handlers of the quest and game messages use of the game window's layer: the quest, mining, casino and
// fishing windows. The handlers read and check every field and work out every text; the windows put them in
// place, run their waits and send what the player chooses. The game window's layer registers it; until then the
// handlers store what they read and show nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

enum class GameForm { Quest, Mining, Casino, Fishing };

// One pick of the mining window: the item's name as stored and the required level as the server sent it.
struct MiningPick {
  QString name;
  QString level;
};

// One fish column of the fishing window: the fish's and the required item's names as stored and the required
// luck level as sent.
struct FishColumn {
  QString name;
  QString level;
  QString requiredItem;
};

class GameWindowsService {
 public:
  virtual ~GameWindowsService() = default;

  // Whether the window is loaded: opened by its message and not closed since.
  virtual bool isOpen(GameForm window) = 0;
  // The window's status line.
  virtual void setStatus(GameForm window, const QString& text) = 0;

  // Each shows its window modally and returns once it is closed; a window already open is refreshed and the call
  // returns at once.
  virtual void showQuest(const QString& title, const QString& description, const QString& state) = 0;
  virtual void showMining(const std::array<MiningPick, 3>& picks) = 0;
  virtual void showCasino() = 0;
  virtual void showFishing() = 0;

  // Fills the columns that hold a value and hides the others.
  virtual void fillFish(const std::array<std::optional<FishColumn>, 4>& columns) = 0;

  // (Re)starts the window's one-shot wait with this interval.
  virtual void startMiningWait(int intervalMs) = 0;
  virtual void startFishingWait(int intervalMs) = 0;
};

void SetGameWindowsService(GameWindowsService* service);
// The registered service; before one is registered, one that shows nothing and whose windows are never open.
GameWindowsService& GameWindows();

// The mining wait: RandomBetween(2, 7) whole seconds, in milliseconds.
int MiningWaitMs();

// The fishing wait for a fraction r in [0, 1): the integer part of r x 10 x 1000, plus 1, with 1 raised to 2, so
// 2 to 10000 ms.
int FishingWaitMs(double r);

// The uniform source in [0, 1) the fishing wait draws from: RandomFraction unless a test installed another. An
// empty function restores it.
void SetFishingRandomSource(std::function<double()> source);
double FishingRandom();
