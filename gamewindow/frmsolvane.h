#pragma once

#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/richtextbox.h"
#include "platform/winsock.h"

#include <cstdint>

// The main game window. Created hidden the first time anything on it is touched.
class frmSolvane : public platform::LoadedForm<frmSolvane> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSolvane>;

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

 private:
  frmSolvane();

  void Socket_DataArrival(std::int64_t bytesTotal);
};
