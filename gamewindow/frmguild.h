#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"

// The guild-creation window for staff, shown modeless over the game window by F4: the player who is to lead the
// guild and the guild's name. "Crear" asks the server and leaves the window open with its texts; "Regresar al
// Juego", like the window manager's close, unloads it.
class frmGuild : public platform::LoadedForm<frmGuild, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmGuild, platform::PictureBox>;

 public:
  platform::Label* Label2;     // "Nombre del interesado :"
  platform::EditBox* txtName;
  platform::Label* Label3;     // "Nombre del Clan :"
  platform::EditBox* txtGuild;
  platform::Label* Command1;   // "Crear": sends "MAKEGUILD"
  platform::Label* picCancel;  // "Regresar al Juego": unloads the window

  // Lets the login window's loader dress this window with GUI\Clanes.jpg.
  static void RegisterGuiPictures();

 protected:
  void paintDesignedLook(QPainter& painter) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmGuild();
};
