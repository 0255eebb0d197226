#pragma once

#include "platform/editbox.h"
#include "platform/loadedform.h"

#include <QPushButton>
#include <QWidget>

// The admin panel: commands on players, maps and sprites, and the way into every editor. Each button checks the
// own access level when it is pressed. "Cerrar" hides the panel and keeps what was typed; its close box unloads
// it, so the next opening starts empty.
class frmadmin : public platform::LoadedForm<frmadmin> {
  Q_OBJECT
  friend class platform::LoadedForm<frmadmin>;

 public:
  // "Comandos del jugador"
  QPushButton* btnBan;
  QPushButton* btnWarpMeTo;
  QPushButton* btnKick;
  QPushButton* btnSetAccess;
  platform::EditBox* txtAccess;
  platform::EditBox* txtPlayer;
  // "Comando de los mapas"
  QPushButton* btnLOC;
  QPushButton* btnRespawn;
  QPushButton* btnWarpto;
  platform::EditBox* txtMap;
  // "comandos de sprite"
  QPushButton* btnSprite;
  QPushButton* btnPlayerSprite;
  platform::EditBox* txtSprite;
  // "Comandos de Trabajo"
  QPushButton* btnClassEditor;
  QPushButton* btnMapeditor;
  QPushButton* btneditspell;
  QPushButton* btnedititem;
  QPushButton* btnEditShops;
  QPushButton* tnEditNPC;
  QPushButton* tnEditArrow;
  QPushButton* tnEditEmoticon;
  QPushButton* Command1;  // "Editar Quest"
  QPushButton* btnclose;

  // Registers the panel as the one F1 brings up, and the picker and the map report with the message handlers.
  static void RegisterServices();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmadmin();
};
