#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/richtextbox.h"

// The private chat between two players: the server opens it with "ppchatting", adds the partner's lines with
// "sendchat" and closes it with "qchat"; the window sends the own lines and the wish to leave. Owned by the game
// window and modeless, so the game goes on while it is open. Hidden, never unloaded, by the server's close.
class frmPlayerChat : public platform::LoadedForm<frmPlayerChat, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmPlayerChat, platform::PictureBox>;

 public:
  platform::Label* Label1;   // "Chateando con: " and the partner's name
  platform::Label* Label2;   // "Salir del Chat"
  platform::RichTextBox* txtChat;
  platform::EditBox* txtSay;
  platform::Label* Label24;  // "Minimizar"

  // Registers the window as the service the private chat messages reach, and GUI\Chat.jpg with the login
  // window's skin loader.
  static void RegisterServices();

  // Label1 shows `caption`, sized to it.
  void setPartnerCaption(const QString& caption);
  // Empties the log and the input line.
  void clearChat();
  // Brings the window up as an owned tool window; a minimised one comes back as it was before.
  void showChat();

  // Enter: the own line into the log, trimmed, and to the server as typed.
  void SendLine();
  // "Salir del Chat": asks the server to end the chat; the window stays until it answers.
  void Label2_Click();
  // "Minimizar".
  void Label24_Click();

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmPlayerChat();
  void useToolWindow();

  // Set while the window is minimised as an ordinary window, with a task-bar entry to bring it back.
  bool minimisedWithTaskBarEntry_ = false;
};
