#pragma once

#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/richtextbox.h"

// The help window: four pages on top of each other, the one in front chosen by the tab labels, and "Cerrar".
// While it shows, the game window takes no input, so that it behaves like a modal window although the game goes
// on under it. It is hidden, not unloaded, between openings, so the page last brought to the front stays there.
class frmHelp : public platform::LoadedForm<frmHelp, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmHelp, platform::PictureBox>;

 public:
  platform::RichTextBox* lstBasics;      // "Basico": keys, spells, shops, the web site
  platform::RichTextBox* lstChat;        // "Comandos": chat commands, private chat, trade
  platform::RichTextBox* lstGuildParty;  // "Reglas": the rules of the game
  platform::RichTextBox* lstAdmin;       // "GMS": for administrators
  platform::Label* Label1;               // "Basico"
  platform::Label* Label2;               // "Comandos"
  platform::Label* Label3;               // "Reglas"
  platform::Label* Label4;               // "GMS"
  platform::Label* Label5;               // "Cerrar"

  // Empties the four pages and writes them anew for the current access level and web-site text.
  void FillPages();

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmHelp();
  void Label5_Click();
};

// The game window's help label: disables the game window and shows the help.
void OpenHelp();
