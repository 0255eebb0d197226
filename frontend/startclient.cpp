/*
 * Runs the client start-up in a fixed order while the login window shows progress. The steps are
 * asset folders, then settings read into the controls or written as defaults, then game state
 * flags and the item and sprite sheets. A connection test follows, shown on lblss, then the title
 * music and the login panels. The updater window is unloaded last.
 */
#include "frontend/startclient.h"

#include "core/connection.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/tables.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/frmupdater.h"
#include "frontend/loginmenu.h"
#include "frontend/windowservices.h"
#include "platform/eventpump.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each folder is found whatever case it has on disk; only a missing one is made.
void MakeAssetFolders() {
  for (const char* folder : {"Maps", "GFX", "GUI", "Music", "SFX", "Flashs"}) {
    const QString path = platform::ResolvePath(QLatin1StringView(folder));
    if (!QFileInfo(path).isDir()) {
      QDir().mkpath(path);
    }
  }
}

void ReadSettingsIntoControls() {
  frmSendGetData& login = frmSendGetData::get();
  login.chica->setValue(ConfigSwitchOn(QStringLiteral("chica")));
  login.grande->setValue(ConfigSwitchOn(QStringLiteral("grande")));
  for (const OptionSwitch& option : GameWindow().optionSwitches()) {
    option.box->setValue(ConfigSwitchOn(option.key) ? 1 : 0);
  }
  MapEditor().setMapGridChecked(ConfigNumberIsNotZero(QStringLiteral("MapGrid")));
}

}  // namespace

void StartClient() {
  PhotoMode = 0;
  frmSendGetData& login = frmSendGetData::get();
  login.show();
  SetStatus(QStringLiteral("Cargando..."));
  // DoEvents lets the window paint the status before the work below holds the thread.
  platform::DoEvents();

  MakeAssetFolders();
  // A settings file that exists is read into the controls; without one the defaults are written
  // and the controls keep their current values.
  if (SettingsFileExists()) {
    ReadSettingsIntoControls();
  } else {
    WriteDefaultSettings();
  }
  SetStatus(QStringLiteral("Cargando..."));
  platform::DoEvents();

  IsInGame = false;
  IsMapLoading = true;
  EditingMap = false;
  EditingItems = EditingNpcs = EditingShops = EditingSpells = EditingEmoticons = EditingArrows = false;

  GameWindow().loadItemSheet();
  MapEditor().spriteSheet().loadPicture(platform::ResolvePath(QStringLiteral("GFX\\sprites.bmp")));

  SetStatus(QStringLiteral("Iniciando TCP..."));
  platform::DoEvents();
  // lblss shows only the result of this test, as Online or Offline with its own colour.
  if (ConnectToServer()) {
    login.lblss->setCaption(QStringLiteral("Online"));
    login.lblss->setForeColor(0x00FF00);
  } else {
    login.lblss->setCaption(QStringLiteral("Offline"));
    login.lblss->setForeColor(0x0000FF);
  }
  PlayBackgroundMusic(QStringLiteral("Title.mid"));
  SetStatus(QStringLiteral("Datos cargados correctamente"));
  login.Picture1->show();
  login.Picture9->show();
  // The updater window goes last, once the login menu that follows it is shown.
  frmUpdater::Unload();
}
