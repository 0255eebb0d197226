#pragma once

#include "editors/editorwindow.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"
#include "platform/textbox.h"

#include <cstdint>

#include <QLabel>
#include <QPushButton>

// The skill edit window: one skill of the client's own table. Modeless, without a close box; "Aceptar" stores the
// skill and sends it with "SAVESKILL", "Cancelar" goes back to the skill list. A refused "Aceptar" changes
// nothing in the table.
class frmEditSkill : public platform::LoadedForm<frmEditSkill, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmEditSkill, EditorWindow>;

 public:
  platform::EditBox* txtNombre;
  platform::TextBox* txtDescripcion;
  QLabel* Label1;  // "Exp. Range"
  platform::EditBox* txtRange;
  QLabel* Label2;  // "Nivel Maximo"
  platform::EditBox* txtMaxLevel;
  QPushButton* Command2;  // "?"
  QPushButton* cmdAceptar;
  QPushButton* Command1;  // "Cancelar"

  // The skill being edited, 0 for none.
  std::int32_t SkillID = 0;

  // Opens the window afresh on `skill` (an edit window already open gives way to it); 0 opens nothing.
  static void Open(std::int32_t skill);
  // The load step: false, and nothing filled, when there is no skill to edit.
  bool fill();
  void Command2_Click();
  void cmdAceptar_Click();
  void Command1_Click();

 private:
  frmEditSkill();
};
