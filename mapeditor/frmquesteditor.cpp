/*
 * Builds a dialog that picks a quest number with a bar and shows the chosen quest's name below it.
 * takeParameters widens the bar to MaxQuests and shows the name. "OK" writes the bar's value into
 * EditorQuestNum; "CANCELAR" writes 0 instead. Both buttons then unload the dialog.
 */
#include "mapeditor/frmquesteditor.h"

#include "core/tables.h"
#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

#include <QGroupBox>

frmQuestEditor::frmQuestEditor() : LoadedForm(QStringLiteral("Quest Editor"), 300, 140, Frame::Sizable) {
  auto* frame = new QGroupBox(QStringLiteral("Selecciona el quest"), this);
  frame->setGeometry(8, 6, 284, 84);
  SET_CONTROL(scrlQuest, HorizontalBar(frame, 10, 24, 264));
  SetBarRange(*scrlQuest, 1, 1);
  SET_CONTROL(lblNombre, DialogLabel(QString(), frame, 10, 50, 264));
  SET_CONTROL(Command2, DialogButton(QStringLiteral("OK"), this, 8, 102));
  SET_CONTROL(Command1, DialogButton(QStringLiteral("CANCELAR"), this, 217, 102));

  // The name label follows every move of the bar.
  connect(scrlQuest, &platform::ScrollBar::change, this, &frmQuestEditor::showQuest);
  connect(Command2, &QPushButton::clicked, this, [this] {
    EditorQuestNum = scrlQuest->value();
    Unload();
  });
  connect(Command1, &QPushButton::clicked, this, [] {
    // Unlike the other tile dialogs, cancelling here does overwrite the stored value: it sets
    // EditorQuestNum to 0.
    EditorQuestNum = 0;
    Unload();
  });
}

void frmQuestEditor::takeParameters() {
  // The bar starts at quest 1 at every opening.
  SetBarRange(*scrlQuest, 1, MaxQuests);
  // Called directly so the label names the quest the bar shows when the dialog opens.
  showQuest();
}

void frmQuestEditor::showQuest() { lblNombre->setCaption(Quests(scrlQuest->value()).Name.trimmed()); }
