#pragma once

#include "core/records.h"
#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/timer.h"

#include <cstdint>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// The NPC editor: one NPC record with a preview of its sprite. Its drop controls write into the NPC's record at
// once, so Ok sends the drops as they stand and Cancel keeps them; every other control is stored by Ok.
class frmNpcEditor : public platform::LoadedForm<frmNpcEditor, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmNpcEditor, EditorWindow>;

 public:
  platform::EditBox* txtName;
  platform::EditBox* txtAttackSay;
  QPushButton* cmdCancel;
  QPushButton* cmdOk;

  // "Informacion General"
  QGroupBox* fraGeneral;
  platform::ScrollBar* scrlSprite;
  QLabel* lblSprite;
  platform::CheckBox* BigNpc;
  platform::ScrollBar* scrlRange;
  QLabel* lblRange;
  platform::ScrollBar* scrlSTR;
  QLabel* lblSTR;
  platform::ScrollBar* scrlDEF;
  QLabel* lblDEF;
  platform::ScrollBar* scrlSPEED;
  QLabel* lblSPEED;
  platform::ScrollBar* scrlMAGI;
  QLabel* lblMAGI;
  platform::ScrollBar* StartHP;
  QLabel* lblStartHP;
  platform::ScrollBar* ExpGive;
  QLabel* lblExpGiven;
  QWidget* Picture1;
  SheetCellView* picSprite;
  // The sheet the preview draws from.
  platform::Surface picSprites;

  // "Opciones"
  QGroupBox* fraOptions;
  platform::ScrollBar* scrlDropItem;
  QLabel* lblDropItem;
  QLabel* lblItemName;
  platform::ScrollBar* scrlNum;
  QLabel* lblNum;
  platform::ScrollBar* scrlValue;
  QLabel* lblValue;
  platform::EditBox* txtChance;
  QLabel* lblChance;
  platform::CheckBox* chkDay;
  platform::CheckBox* chkNight;
  platform::ComboBox* cmbBehavior;
  platform::EditBox* txtSpawnSecs;
  QLabel* lblSpawnSecs;

  // "Skill Exp"
  QGroupBox* fraSkill;
  platform::ScrollBar* scrlSkill;
  QLabel* lblSkill;
  QLabel* Label20;
  platform::EditBox* txtSkillExp;

  platform::Timer* tmrSprite;

  // Fills the window from Npcs(EditRecordNum).
  void fill();
  // Ok: stores, sends, clears the flag and unloads; a number that does not fit stores nothing.
  void SaveNpcFromEditor();
  // Cancel: clears the flag and unloads; drop changes stay in the record.
  void CloseNpcEditor();
  // Draws the preview from the controls' current values.
  void PreviewNpcSprite();

 private:
  frmNpcEditor();
  void build();
  void sizeStep(bool big);
  void slotStep(std::int32_t slot);
  void skillStep(std::int32_t skill);
  void dayNightClicked(platform::CheckBox* box);
  NpcDrop& currentDrop();

  BarBinding* sprite_;
  BarBinding* range_;
  BarBinding* str_;
  BarBinding* def_;
  BarBinding* speed_;
  BarBinding* magi_;
  BarBinding* startHP_;
  BarBinding* expGive_;
  BarBinding* dropSlot_;
  BarBinding* dropItem_;
  BarBinding* dropValue_;
  BarBinding* skill_;
  CheckBinding* big_;
  ListBinding* behavior_;
  // The record's SpawnTime until a day or night box is clicked.
  std::int32_t spawnTime_ = 0;
  bool showing_ = false;
};

// The NPC kind's open routine: fills the editor from Npcs(EditRecordNum) and shows it modally.
void OpenNpcEditor();
