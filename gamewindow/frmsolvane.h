#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/picturebox.h"
#include "platform/richtextbox.h"
#include "platform/surfaceview.h"
#include "platform/winsock.h"

#include <array>
#include <cstdint>

#include "frontend/windowservices.h"

#include <QList>

// The main game window. Created hidden the first time anything on it is touched.
class frmSolvane : public platform::LoadedForm<frmSolvane, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSolvane, platform::PictureBox>;

 public:
  // The only connection to the game server.
  platform::Winsock* Socket;

  // Lets core reach Socket; the first touch loads this window hidden. Called once at start-up.
  static void RegisterSocketHost();

  // The chat box, and whether it follows new lines ("Auto Scroll en el chat", ticked at first).
  platform::RichTextBox* txtChat;
  platform::CheckBox* chkAutoScroll;

  // Lets AddText write to txtChat under chkAutoScroll; the first line loads this window hidden. Called once at
  // start-up.
  static void RegisterChatOutput();

  // Registers what the lower layers reach of this window: the socket, the chat box and the login screens' part.
  static void RegisterServices();

  // The options panel (hidden at first) and its boxes; each box writes its key when its value changes.
  platform::PictureBox* picOptions;
  platform::CheckBox* chkbubblebar;
  platform::CheckBox* chknpcbar;
  platform::CheckBox* chknpcname;
  platform::CheckBox* chkplayerbar;
  platform::CheckBox* chkplayername;
  platform::CheckBox* chknpcdamage;
  platform::CheckBox* chkplayerdamage;
  platform::CheckBox* chkmusic;
  platform::CheckBox* chksound;

  // The ten option boxes with their keys, in the order the start-up reads them.
  QList<OptionSwitch> optionSwitches() const;

  // The item sheet, the source of the inventory and equipment icons (hidden).
  platform::PictureBox* picItems;

  // The map view: the frame loop shows the back buffer in it. It passes the focus on to the chat input.
  platform::SurfaceView* picScreen;
  platform::EditBox* txtMyTextBox;

  // The green "+" beside each stat, shown while there are points to spend.
  platform::Label* AddStr;
  platform::Label* AddDef;
  platform::Label* AddMagi;
  platform::Label* AddSpeed;
  platform::Label* AddSuerte;

  // The inventory panel (hidden at first): the slot pictures picInv(0..23), four to a row, in the grid Picture9,
  // which scrolls inside the clipping box Picture8.
  platform::PictureBox* picInv3;
  platform::PictureBox* Picture8;
  platform::PictureBox* Picture9;
  std::array<platform::SurfaceView*, 24> picInv;

 private:
  frmSolvane();

  void buildView();
  void picScreen_GotFocus();
  void picScreen_MouseDown(int button, int x, int y);
  void routeKeys();

  void Socket_DataArrival(std::int64_t bytesTotal);
  void buildOptionSwitches();
};
