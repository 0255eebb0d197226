/*
 * Builds the sound tile's dialog: a list of the names ListSoundFiles gives, which plays each one
 * the administrator clicks. takeParameters fills the list and keeps FillNameList's index in
 * storedIndex_, raising taking_ meanwhile. Ok passes that index and the old name to ChosenName to
 * set EditorSoundFile.
 */
#include "mapeditor/frmsound.h"

#include "core/filelists.h"
#include "core/sound.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmSound::frmSound() : LoadedForm(QStringLiteral("Atributos de los Sonidos"), 260, 250) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  NEW_CONTROL(lstSound, page)->setGeometry(10, 10, 226, 154);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 174));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 161, 174));

  connect(lstSound, &platform::ListBox::click, this, [this] {
    // Only the administrator's choice is heard, not the selection the opening makes.
    if (!taking_) {
      PlaySoundEffect(lstSound->text());
    }
  });
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    EditorSoundFile = ChosenName(*lstSound, storedIndex_, EditorSoundFile);
    Unload();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmSound::takeParameters() {
  // This is raised before the fill, because filling may select a row and fire click, and the
  // handler stays silent while it is set.
  taking_ = true;
  storedIndex_ = FillNameList(*lstSound, ListSoundFiles(QStringLiteral("\\SFX\\")), EditorSoundFile);
  taking_ = false;
}
