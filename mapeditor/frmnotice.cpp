/*
 * Builds the notice tile's dialog with a title, a text and a sound list. takeParameters fills the
 * boxes from EditorNoticeTitle and EditorNoticeText and lists the sound files, remembering which
 * entry matched the stored sound. Clicking a sound plays it, except while the list is being
 * filled. "Ok" writes all three values back and unloads the dialog; "Cancelar" only unloads.
 */
#include "mapeditor/frmnotice.h"

#include "core/filelists.h"
#include "core/sound.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmNotice::frmNotice() : LoadedForm(QStringLiteral("Atributos de Noticia"), 320, 290) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  DialogLabel(QStringLiteral("Titulo:"), page, 10, 14, 52);
  NEW_CONTROL(Title, page)->setGeometry(66, 10, 220, 22);
  Title->setMaxLength(100);
  DialogLabel(QStringLiteral("Texto:"), page, 10, 42, 52);
  NEW_CONTROL(Text, page)->setGeometry(66, 38, 220, 22);
  Text->setMaxLength(100);
  DialogLabel(QStringLiteral("Sonido:"), page, 10, 70, 52);
  NEW_CONTROL(lstSound, page)->setGeometry(66, 70, 220, 124);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 214));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 211, 214));

  connect(lstSound, &platform::ListBox::click, this, [this] {
    // This guard keeps clicks raised while takeParameters fills the list from playing a sound.
    if (!taking_) {
      PlaySoundEffect(lstSound->text());
    }
  });
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    EditorNoticeTitle = Title->text();
    EditorNoticeText = Text->text();
    // The sound is resolved through storedIndex_, so a sound the list could not match is kept as
    // EditorNoticeSound has it.
    EditorNoticeSound = ChosenName(*lstSound, storedIndex_, EditorNoticeSound);
    Unload();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmNotice::takeParameters() {
  Title->setText(EditorNoticeTitle);
  Text->setText(EditorNoticeText);
  // taking_ stays true only for the duration of the fill, so clicks made by the user afterwards
  // play again.
  taking_ = true;
  storedIndex_ = FillNameList(*lstSound, ListSoundFiles(QStringLiteral("\\SFX\\")), EditorNoticeSound);
  taking_ = false;
}
