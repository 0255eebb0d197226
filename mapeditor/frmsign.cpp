/*
 * Builds the sign tile's dialog from three edit boxes, made in one loop 28 pixels apart and
 * limited to 100 characters each. takeParameters copies EditorSignLine1..3 into the boxes. Ok
 * copies all three back and unloads, and Cancel unloads with the lines unchanged.
 */
#include "mapeditor/frmsign.h"

#include "mapeditor/attributeparams.h"
#include "platform/controlname.h"

frmSign::frmSign() : LoadedForm(QStringLiteral("Atributos del Indicador"), 340, 176) {
  QWidget* page = SingleTab(*this, QStringLiteral("Configurar"));
  // These are pointers to the members, so the loop stores each new box in Line1, Line2 and Line3
  // in turn.
  platform::EditBox** lines[] = {&Line1, &Line2, &Line3};
  for (int n = 0; n < 3; ++n) {
    const int y = 10 + n * 28;
    DialogLabel(QStringLiteral("Linea%1:").arg(n + 1), page, 10, y + 4, 50);
    auto* box = new platform::EditBox(page);
    box->setGeometry(64, y, 242, 22);
    box->setMaxLength(100);
    *lines[n] = box;
  }
  // The boxes are made by hand in the loop rather than by SET_CONTROL, so they are named here once
  // all three exist.
  NAME_CONTROL(Line1);
  NAME_CONTROL(Line2);
  NAME_CONTROL(Line3);
  SET_CONTROL(cmdOk, DialogButton(QStringLiteral("Ok"), page, 10, 100));
  SET_CONTROL(cmdCancel, DialogButton(QStringLiteral("Cancelar"), page, 231, 100));
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    EditorSignLine1 = Line1->text();
    EditorSignLine2 = Line2->text();
    EditorSignLine3 = Line3->text();
    Unload();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [] { Unload(); });
}

void frmSign::takeParameters() {
  Line1->setText(EditorSignLine1);
  Line2->setText(EditorSignLine2);
  Line3->setText(EditorSignLine3);
}
