#include "gamewindow/gamewindows.h"

#include "dispatch/gameservices.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmmineria.h"
#include "gamewindow/frmpesca.h"
#include "gamewindow/frmquest.h"
#include "gamewindow/frmsolvane.h"
#include "platform/windowing.h"

#include <algorithm>

namespace {

// Owned by the game window, centred on it and shown modally; returns once the window is closed. A window that
// is already open is left as it is, refreshed by its caller: the first opening's modal loop is still running,
// and showing it again would hide it first, which ends its wait before the token goes back.
void ShowOverGameWindow(QWidget& window) {
  if (window.isVisible()) {
    return;
  }
  platform::SetOwner(window, frmSolvane::isLoaded() ? &frmSolvane::get() : nullptr);
  platform::CenterOnOwner(window);
  platform::ShowModal(window);
}

// A pick or fish picture, when the game's files have one; otherwise the box keeps what it shows.
void LoadGamePicture(platform::PictureBox& box, const QString& path) { platform::LoadSkinFile(box, path); }

// A wait restarts with the new interval also while it runs: enabling a running timer would keep its old tick.
void RestartWait(platform::Timer& timer, int intervalMs) {
  timer.setEnabled(false);
  timer.setInterval(intervalMs);
  timer.setEnabled(true);
}

class GameWindowsImpl final : public GameWindowsService {
 public:
  bool isOpen(GameForm window) override {
    switch (window) {
      case GameForm::Quest:
        return frmQuest::isLoaded();
      case GameForm::Mining:
        return frmMineria::isLoaded();
      case GameForm::Casino:
        return frmCasino::isLoaded();
      case GameForm::Fishing:
        return frmPesca::isLoaded();
    }
    return false;
  }

  void setStatus(GameForm window, const QString& text) override {
    if (!isOpen(window)) {
      return;
    }
    switch (window) {
      case GameForm::Quest:
        frmQuest::get().lblEstado->setCaption(text);
        break;
      case GameForm::Mining:
        frmMineria::get().lblEstado->setCaption(text);
        break;
      case GameForm::Casino:
        frmCasino::get().lblEstado->setCaption(text);
        break;
      case GameForm::Fishing:
        frmPesca::get().lblEstado->setCaption(text);
        break;
    }
  }

  void showQuest(const QString& title, const QString& description, const QString& state) override {
    frmQuest& quest = frmQuest::get();
    quest.lblTitulo->setCaption(title);
    quest.txtDescripcion->setText(description);
    quest.lblEstado->setCaption(state);
    ShowOverGameWindow(quest);
  }

  void showMining(const std::array<MiningPick, 3>& picks) override {
    frmMineria& mining = frmMineria::get();
    for (std::size_t i = 0; i < picks.size(); ++i) {
      mining.lblPicoNombre[i]->setCaption(picks[i].name);
      mining.lblPicoNivel[i]->setCaption(picks[i].level);
      LoadGamePicture(*mining.picPicoImagen[i], QStringLiteral("\\GFX\\pico_%1.bmp").arg(i));
    }
    ShowOverGameWindow(mining);
  }

  void showCasino() override { ShowOverGameWindow(frmCasino::get()); }

  void showFishing() override {
    if (!frmPesca::isLoaded()) {
      frmPesca::get().Form_Load();  // its request lets events run, and the server's answer may close it
    }
    if (frmPesca::isLoaded()) {
      ShowOverGameWindow(frmPesca::get());
    }
  }

  void fillFish(const std::array<std::optional<FishColumn>, 4>& columns) override {
    if (!frmPesca::isLoaded()) {
      return;
    }
    frmPesca& fishing = frmPesca::get();
    for (std::size_t s = 0; s < columns.size(); ++s) {
      if (const std::optional<FishColumn>& column = columns[s]) {
        fishing.Nombre[s]->setCaption(column->name);
        fishing.Requerido[s]->setCaption(column->level);
        fishing.itemRequerido[s]->setCaption(column->requiredItem);
        LoadGamePicture(*fishing.Pez[s], QStringLiteral("\\GFX\\fish_%1.bmp").arg(s));
      } else {
        fishing.Nombre[s]->hide();
        fishing.Requerido[s]->hide();
        fishing.Pez[s]->hide();
        fishing.itemRequerido[s]->hide();
      }
    }
  }

  void startMiningWait(int intervalMs) override {
    if (frmMineria::isLoaded()) {
      RestartWait(*frmMineria::get().tmrTiempo, intervalMs);
    }
  }

  void startFishingWait(int intervalMs) override {
    if (frmPesca::isLoaded()) {
      RestartWait(*frmPesca::get().tmrPesca, intervalMs);
    }
  }
};

}  // namespace

void RegisterGameWindows() {
  static GameWindowsImpl windows;
  SetGameWindowsService(&windows);
}

void MakeWindowTransparent(QWidget& window, int alpha) { window.setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0); }
