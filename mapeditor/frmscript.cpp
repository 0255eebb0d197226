/*
 * Builds the scripted tile's dialog, a 0..100 bar whose value the label mirrors on each change.
 * takeParameters shows EditorScriptNum on the bar. Ok writes the bar's value back to
 * EditorScriptNum and unloads the form, while Cancel unloads without writing.
 */
#include "mapeditor/frmscript.h"

#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmScript::frmScript() : LoadedForm(QStringLiteral("Scripted Tile"), 280, 140) {
  QWidget* page = SingleTab(*this, QStringLiteral("Set Script"));
  DialogLabel(QStringLiteral("Script:"), page, 10, 10, 50);
  SET_CONTROL(lblScript, DialogLabel(QStringLiteral("0"), page, 64, 10, 60));
  SET_CONTROL(scrlScript, HorizontalBar(page, 10, 32, 236));
  SetBarRange(*scrlScript, 0, 100);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 62));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancel"), page, 171, 62));
  connect(scrlScript, &platform::ScrollBar::change, this,
          [this] { lblScript->setCaption(QString::number(scrlScript->value())); });
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    // Only Ok writes the shared parameter, so a cancelled dialog leaves the tile's script number
    // as it was.
    EditorScriptNum = scrlScript->value();
    Unload();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmScript::takeParameters() { ShowParameter(*scrlScript, EditorScriptNum); }
