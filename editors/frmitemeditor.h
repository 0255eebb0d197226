#pragma once

#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"
#include "platform/picturebox.h"
#include "platform/scrollbar.h"
#include "platform/timer.h"

#include <cstdint>
#include <memory>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

struct Item;

// The selected cell of the item sheet, kept after the editor closes: Pic = row * 6 + column.
extern std::int32_t EditorItemPicCol;
extern std::int32_t EditorItemPicRow;

// The item editor: one item record, its groups of controls following the item's type. Ok stores what the type
// keeps and sends the record; Cancel leaves it untouched.
class frmItemEditor : public platform::LoadedForm<frmItemEditor, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmItemEditor, EditorWindow>;

 public:
  platform::EditBox* txtName;
  platform::ComboBox* cmbType;
  QWidget* picPic;
  platform::PictureBox* picItems;
  platform::ScrollBar* VScroll1;
  SheetCellView* picSelect;
  QGroupBox* frmOtraInfo;
  platform::EditBox* txtDesc;
  QLabel* lblPrecioShop;
  platform::EditBox* txtShopPrice;
  QPushButton* cmdCancel;
  QPushButton* cmdOk;

  // "Datos del equipo"
  QGroupBox* fraEquipment;
  platform::ScrollBar* scrlDurability;
  QLabel* lblDurability;
  QLabel* Label3;
  platform::ScrollBar* scrlStrength;
  QLabel* lblStrength;
  platform::ScrollBar* scrlStrReq;
  QLabel* Label11;
  platform::ScrollBar* scrlDefReq;
  QLabel* Label12;
  platform::ScrollBar* scrlSpeedReq;
  QLabel* Label13;
  platform::ScrollBar* scrlClassReq;
  QLabel* Label16;
  platform::ScrollBar* scrlAccessReq;
  QLabel* Label17;

  // "Atributos"
  QGroupBox* fraAttributes;
  platform::ScrollBar* scrlAddHP;
  QLabel* lblAddHP;
  platform::ScrollBar* scrlAddMP;
  QLabel* lblAddMP;
  platform::ScrollBar* scrlAddSP;
  QLabel* lblAddSP;
  platform::ScrollBar* scrlAddStr;
  QLabel* lblAddStr;
  platform::ScrollBar* scrlAddDef;
  QLabel* lblAddDef;
  platform::ScrollBar* scrlAddMagi;
  QLabel* lblAddMagi;
  platform::ScrollBar* scrlAddSpeed;
  QLabel* lblAddSpeed;
  platform::ScrollBar* scrlAddEXP;
  QLabel* lblAddEXP;
  platform::ScrollBar* scrlAttackSpeed;
  QLabel* lblAttackSpeed;

  // "Arco"
  QGroupBox* fraBow;
  platform::CheckBox* chkBow;
  platform::ComboBox* cmbBow;
  QLabel* lblName;
  SheetCellView* picBow;

  // "Vitals Data"
  QGroupBox* fraVitals;
  platform::ScrollBar* scrlVitalMod;
  QLabel* lblVitalMod;

  // "Spell Data"
  QGroupBox* fraSpell;
  platform::ScrollBar* scrlSpell;
  QLabel* lblSpell;
  QLabel* lblSpellName;

  platform::Timer* Timer1;

  // Fills the window from Items(EditRecordNum).
  void fill();
  // Ok: stores, sends, clears the flag and unloads; a price that does not fit stores nothing.
  void SaveItemFromEditor();
  // Cancel: clears the flag and unloads.
  void CloseItemEditor();

 private:
  frmItemEditor();
  void build();
  void typeChanged(std::int32_t type);
  void showEquipment(const Item& item);
  void fillBowList(bool bow);
  void bowChosen();
  void sheetMouse(int button, int x, int y);
  void drawSelection();

  // The bars, by field.
  BarBinding* durability_;
  BarBinding* strength_;
  BarBinding* strReq_;
  BarBinding* defReq_;
  BarBinding* speedReq_;
  BarBinding* classReq_;
  BarBinding* accessReq_;
  BarBinding* addHP_;
  BarBinding* addMP_;
  BarBinding* addSP_;
  BarBinding* addStr_;
  BarBinding* addDef_;
  BarBinding* addMagi_;
  BarBinding* addSpeed_;
  BarBinding* addEXP_;
  BarBinding* attackSpeed_;
  BarBinding* vitalMod_;
  BarBinding* spell_;
  ListBinding* type_;
  // The bow's arrow kind as the record has it, until the bow controls are changed.
  std::int32_t bow_ = 0;
  bool bowShowing_ = false;
  bool bowListFilled_ = false;
};

// The item kind's open routine: fills the editor from Items(EditRecordNum) and shows it modally.
void OpenItemEditor();
