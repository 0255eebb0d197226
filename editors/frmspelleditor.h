#pragma once

#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/scrollbar.h"
#include "platform/timer.h"

#include <cstdint>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// The spell editor: one spell definition, with a preview of its animation from the spells picture and its sound.
class frmSpellEditor : public platform::LoadedForm<frmSpellEditor, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmSpellEditor, EditorWindow>;

 public:
  // "Informacion"
  QGroupBox* fraInfo;
  platform::EditBox* txtName;
  platform::ComboBox* cmbClassReq;
  // "Cualidades de la Magia"
  QGroupBox* fraQualities;
  QLabel* lblLevelReq;
  platform::ScrollBar* scrlLevelReq;
  QLabel* lblCost;
  platform::ScrollBar* scrlCost;
  platform::ComboBox* cmbType;
  QLabel* lblVitalMod;
  platform::ScrollBar* scrlVitalMod;
  QLabel* lblSound;
  platform::ScrollBar* scrlSound;
  QLabel* lblRange;
  platform::ScrollBar* scrlRange;
  QLabel* lblSpellAnim;
  platform::ScrollBar* scrlSpellAnim;
  QPushButton* Command1;
  SheetCellView* picSpell;
  QLabel* lblSpellTime;
  platform::ScrollBar* scrlSpellTime;
  QLabel* lblSpellDone;
  platform::ScrollBar* scrlSpellDone;
  QPushButton* cmdOk;
  platform::CheckBox* chkArea;
  QPushButton* cmdCancel;
  platform::Timer* Timer1;

  // Fills the window from Spells(EditRecordNum); a range of 0 becomes 1 in the record.
  void fill();
  // Ok: stores, sends, clears the flag and unloads.
  void SaveSpellFromEditor();
  // Cancel: clears the flag and unloads.
  void CloseSpellEditor();
  // One tick of the animation preview.
  void Timer1Timer();

  // The preview's column and the cycles it has finished.
  int frame() const { return frame_; }
  int cyclesDone() const { return cycles_; }

 private:
  frmSpellEditor();
  void build();
  void restartPreview() { cycles_ = 0; }

  BarBinding* level_;
  BarBinding* cost_;
  BarBinding* vitalMod_;
  BarBinding* sound_;
  BarBinding* range_;
  BarBinding* anim_;
  BarBinding* time_;
  BarBinding* done_;
  ListBinding* classReq_;
  ListBinding* type_;
  CheckBinding* area_;
  int frame_ = 0;
  int cycles_ = 0;
  std::uint32_t lastAdvance_ = 0;
};

// The spell kind's open routine.
void OpenSpellEditor();
