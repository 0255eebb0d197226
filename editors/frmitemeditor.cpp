/*
 * Builds and runs the item editor, one tab of controls for an item record whose frames follow the
 * chosen type. OpenItemEditor turns the record's picture number into the shared column and row.
 * Then fill loads the item sheet and shows the record through bar and list bindings, and
 * typeChanged hides the frames that a type does not use. The bow controls keep bow_ as the arrow
 * kind, and bowShowing_ makes their handlers skip the editor's own changes. SaveItemFromEditor
 * writes back only the fields the type keeps, then sends the record and unloads; a refused price
 * returns before anything is stored.
 */
#include "editors/frmitemeditor.h"

#include "core/messages.h"
#include "core/records.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/controlname.h"
#include "platform/paths.h"
#include "world/display.h"

#include <QTabWidget>

#include <algorithm>
#include <array>
#include <utility>

// These stay set between openings: OpenItemEditor sets them from the record and sheetMouse changes
// them on a pick.
std::int32_t EditorItemPicCol = 0;
std::int32_t EditorItemPicRow = 0;

namespace {

// Side of one sheet cell in pixels; the picker size, the scroll step, the selected cell and the
// arrow frame all use it.
constexpr int kCell = 32;
// For example, column 5 of row 2 is Pic 17.
constexpr int kSheetColumns = 6;  // Pic = row * 6 + column

// Relies on the potion types being numbered in one run, from add HP through sub SP.
bool IsPotionType(std::int32_t type) { return type >= ITEM_TYPE_POTIONADDHP && type <= ITEM_TYPE_POTIONSUBSP; }
// Neither None nor Currency shows or stores a shop price; every other type does both.
bool HasPrice(std::int32_t type) { return type != ITEM_TYPE_NONE && type != ITEM_TYPE_CURRENCY; }

const std::array<const char*, 17> kTypeNames = {
    "None",          "Weapon",        "Armor",         "Helmet",        "Shield", "Potion Add HP",
    "Potion Add MP", "Potion Add SP", "Potion Sub HP", "Potion Sub MP", "Potion Sub SP", "Key",
    "Currency",      "Spell",         "Botas",         "Amuleto",       "Hada"};

// Only access values 0 to 4 have names here; the access label shows any other value as a plain
// number.
const std::array<const char*, 5> kAccessNames = {"0 - Anyone", "1 - Moniters", "2 - Mappers", "3 - Developers",
                                                  "4 - Admins"};

// Reads the arrow table through its const access; arrow 3 shows as "3: " followed by that arrow's
// name.
QString ArrowEntry(std::int64_t n) { return QStringLiteral("%1: %2").arg(n).arg(std::as_const(Arrows)(n).Name); }

}  // namespace

frmItemEditor::frmItemEditor() : LoadedForm(QStringLiteral("Item Editor"), 702, 488) { build(); }

void frmItemEditor::build() {
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(4, 4, 694, 480);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Editor"));

  // The left column: name, type, the picture picker, the bow.
  Caption(QStringLiteral("Nombre del Item:"), page, 8, 6, 200);
  NEW_CONTROL(txtName, page)->setGeometry(8, 24, 220, 22);
  NEW_CONTROL(cmbType, page)->setGeometry(8, 52, 220, 22);
  for (const char* name : kTypeNames) {
    cmbType->addItem(QString::fromUtf8(name));
  }
  Caption(QStringLiteral("Sprite del Item:"), page, 8, 80, 200);
  // The picker shows six columns by five rows of cells, 192 by 160 pixels, with black wherever the
  // sheet does not reach.
  NEW_CONTROL(picPic, page)->setGeometry(8, 98, 6 * kCell, 5 * kCell);
  picPic->setAutoFillBackground(true);
  QPalette black = picPic->palette();
  black.setColor(QPalette::Window, Qt::black);
  picPic->setPalette(black);
  // picItems is a child of picPic, so moving it upward scrolls the sheet inside the picker's fixed
  // area.
  NEW_CONTROL(picItems, picPic)->move(0, 0);
  NEW_CONTROL(VScroll1, Qt::Vertical, page)->setGeometry(8 + 6 * kCell + 2, 98, 17, 5 * kCell);
  VScroll1->setMin(0);
  // The bar counts in rows: value v moves the sheet up by 32 * v pixels, so 464 reaches 14848
  // pixels down.
  VScroll1->setMax(464);
  NEW_CONTROL(picSelect, kCell, kCell, page)->move(8, 264);

  SET_CONTROL(fraBow, Frame(QStringLiteral("Arco"), page, 8, 302, 220, 100));
  NEW_CONTROL(chkBow, QStringLiteral("Arco"), fraBow)->setGeometry(8, 20, 60, 20);
  NEW_CONTROL(cmbBow, fraBow)->setGeometry(72, 19, 140, 22);
  Caption(QStringLiteral("Nombre :"), fraBow, 8, 50, 60);
  SET_CONTROL(lblName, Caption(QString(), fraBow, 72, 50, 100));
  NEW_CONTROL(picBow, kCell, kCell, fraBow)->move(180, 50);

  NEW_CONTROL(cmdCancel, QStringLiteral("Cancelar"), page)->setGeometry(8, 412, 105, 28);
  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), page)->setGeometry(123, 412, 105, 28);

  // The right column: the type's frames, and the other data.
  const int right = 238;
  const int width = 440;
  SET_CONTROL(fraEquipment, Frame(QStringLiteral("Datos del equipo"), page, right, 2, width, 170));
  // Rows stand 20 pixels apart from 22 down, so row 3 sits at 82.
  auto equipmentRow = [this](int index, const char* caption, std::int16_t min, std::int16_t max,
                             std::int16_t initial) {
    return MakeBarRow(fraEquipment, QString::fromUtf8(caption), 22 + 20 * index, min, max, initial);
  };
  // Durability starts at -1, which its label shows as "Ind.".
  BarRow row = equipmentRow(0, "Duracion :", -1, 10000, -1);
  SET_CONTROL(scrlDurability, row.bar);
  SET_CONTROL(lblDurability, row.value);
  row = equipmentRow(1, "Damage :", 0, 10000, 1);
  SET_CONTROL(Label3, row.caption);
  SET_CONTROL(scrlStrength, row.bar);
  SET_CONTROL(lblStrength, row.value);
  row = equipmentRow(2, "Fuersa Req :", 0, 10000, 0);
  SET_CONTROL(scrlStrReq, row.bar);
  SET_CONTROL(Label11, row.value);
  row = equipmentRow(3, "Defence Req :", 0, 10000, 0);
  SET_CONTROL(scrlDefReq, row.bar);
  SET_CONTROL(Label12, row.value);
  row = equipmentRow(4, "Int. Req :", 0, 10000, 0);
  SET_CONTROL(scrlSpeedReq, row.bar);
  SET_CONTROL(Label13, row.value);
  // -1 stands for no class requirement and shows as "None"; the top value is MaxClasses.
  row = equipmentRow(5, "Raza Req :", -1, static_cast<std::int16_t>(MaxClasses), -1);
  SET_CONTROL(scrlClassReq, row.bar);
  SET_CONTROL(Label16, row.value);
  row = equipmentRow(6, "Acceso Req :", 0, 4, 0);
  SET_CONTROL(scrlAccessReq, row.bar);
  SET_CONTROL(Label17, row.value);

  SET_CONTROL(fraAttributes, Frame(QStringLiteral("Atributos"), page, right, 176, width, 210));
  auto attributeRow = [this](int index, const char* caption, std::int16_t min, std::int16_t max,
                             std::int16_t initial) {
    return MakeBarRow(fraAttributes, QString::fromUtf8(caption), 22 + 20 * index, min, max, initial);
  };
  // Each bar is paired with its label through the two member pointers, so the loop below can fill
  // both members.
  const std::array<std::pair<platform::ScrollBar**, QLabel**>, 7> bonuses = {{
      {&scrlAddHP, &lblAddHP},
      {&scrlAddMP, &lblAddMP},
      {&scrlAddSP, &lblAddSP},
      {&scrlAddStr, &lblAddStr},
      {&scrlAddDef, &lblAddDef},
      {&scrlAddMagi, &lblAddMagi},
      {&scrlAddSpeed, &lblAddSpeed},
  }};
  const std::array<const char*, 7> bonusCaptions = {"Agregar HP :",      "Agregar MP :",      "Agregar SP :",
                                                    "Agregar Fuerza :",  "Agregar Defensa:", "Agregar Magia :",
                                                    "Agregar Int:"};
  // The seven bonus rows take indices 0 to 6, which leaves rows 7 and 8 for EXP and attack speed.
  for (std::size_t i = 0; i < bonuses.size(); ++i) {
    row = attributeRow(static_cast<int>(i), bonusCaptions[i], 0, 10000, 0);
    *bonuses[i].first = row.bar;
    *bonuses[i].second = row.value;
  }
  // The loop assigned these members through pointers, so they are named one by one here.
  NAME_CONTROL(scrlAddHP);
  NAME_CONTROL(lblAddHP);
  NAME_CONTROL(scrlAddMP);
  NAME_CONTROL(lblAddMP);
  NAME_CONTROL(scrlAddSP);
  NAME_CONTROL(lblAddSP);
  NAME_CONTROL(scrlAddStr);
  NAME_CONTROL(lblAddStr);
  NAME_CONTROL(scrlAddDef);
  NAME_CONTROL(lblAddDef);
  NAME_CONTROL(scrlAddMagi);
  NAME_CONTROL(lblAddMagi);
  NAME_CONTROL(scrlAddSpeed);
  NAME_CONTROL(lblAddSpeed);
  row = attributeRow(7, "Agregar EXP :", 0, 100, 0);
  SET_CONTROL(scrlAddEXP, row.bar);
  SET_CONTROL(lblAddEXP, row.value);
  // Attack speed runs from 1 to 5000 and starts at 1000.
  row = attributeRow(8, "Velocidad de Ataque:", 1, 5000, 1000);
  SET_CONTROL(scrlAttackSpeed, row.bar);
  SET_CONTROL(lblAttackSpeed, row.value);

  // The potion and spell frames stand where the equipment data does.
  SET_CONTROL(fraVitals, Frame(QStringLiteral("Vitals Data"), page, right, 2, width, 50));
  row = MakeBarRow(fraVitals, QStringLiteral("Vital Mod :"), 22, 0, 9000, 1);
  SET_CONTROL(scrlVitalMod, row.bar);
  SET_CONTROL(lblVitalMod, row.value);
  SET_CONTROL(fraSpell, Frame(QStringLiteral("Spell Data"), page, right, 2, width, 90));
  NEW_CONTROL(scrlSpell, Qt::Horizontal, fraSpell)->setGeometry(8, 23, 424, 16);
  // Spell numbers start at 1, so the bar never offers spell 0.
  scrlSpell->setMin(1);
  scrlSpell->setMax(255);
  scrlSpell->setValue(1);
  Caption(QStringLiteral("Spell Number :"), fraSpell, 8, 44, 128);
  SET_CONTROL(lblSpell, Caption(QString(), fraSpell, 140, 44, 150));
  Caption(QStringLiteral("Spell Name :"), fraSpell, 8, 64, 128);
  SET_CONTROL(lblSpellName, Caption(QString(), fraSpell, 140, 64, 200));

  SET_CONTROL(frmOtraInfo, Frame(QStringLiteral("Otros Datos"), page, right, 390, width, 60));
  Caption(QStringLiteral("Descripcion :"), frmOtraInfo, 8, 16, 104, 20);
  NEW_CONTROL(txtDesc, frmOtraInfo)->setGeometry(114, 16, 318, 20);
  txtDesc->setMaxLength(150);
  SET_CONTROL(lblPrecioShop, Caption(QStringLiteral("Precio en shops"), frmOtraInfo, 8, 38, 104, 20));
  NEW_CONTROL(txtShopPrice, frmOtraInfo)->setGeometry(114, 38, 140, 20);
  txtShopPrice->setMaxLength(150);
  // Even in a numeric box, the price is checked again on Ok and refused if it does not fit.
  txtShopPrice->setNumeric(true);

  // With auto-default off, neither button becomes the default button that Enter presses.
  for (QPushButton* button : {cmdCancel, cmdOk}) {
    button->setAutoDefault(false);
  }

  // Every label is written when its bar is bound, so none shows another value than its bar.
  durability_ = new BarBinding(scrlDurability, lblDurability,
                               [](std::int32_t v) { return v == -1 ? QStringLiteral("Ind.") : LeadingBlankNumber(v); });
  strength_ = new BarBinding(scrlStrength, lblStrength, LeadingBlankNumber);
  strReq_ = new BarBinding(scrlStrReq, Label11);
  defReq_ = new BarBinding(scrlDefReq, Label12);
  speedReq_ = new BarBinding(scrlSpeedReq, Label13);
  classReq_ = new BarBinding(scrlClassReq, Label16, [](std::int32_t v) {
    if (v == -1) {
      return QStringLiteral("None");
    }
    // Class v shows as its number, then " - ", then the class name with surrounding spaces
    // trimmed.
    return QStringLiteral("%1 - %2").arg(v).arg(std::as_const(Classes)(v).Name.trimmed());
  });
  // Replaces the text written at binding, so the label reads "Ninguna" rather than "None" at
  // first.
  Label16->setText(QStringLiteral("Ninguna"));
  accessReq_ = new BarBinding(scrlAccessReq, Label17, [](std::int32_t v) {
    return v >= 0 && v < static_cast<std::int32_t>(kAccessNames.size()) ? QString::fromUtf8(kAccessNames[v])
                                                                         : PlainNumber(v);
  });
  Label17->setText(QStringLiteral("0 - Ninguna"));
  addHP_ = new BarBinding(scrlAddHP, lblAddHP);
  addMP_ = new BarBinding(scrlAddMP, lblAddMP);
  addSP_ = new BarBinding(scrlAddSP, lblAddSP);
  addStr_ = new BarBinding(scrlAddStr, lblAddStr);
  addDef_ = new BarBinding(scrlAddDef, lblAddDef);
  addMagi_ = new BarBinding(scrlAddMagi, lblAddMagi);
  addSpeed_ = new BarBinding(scrlAddSpeed, lblAddSpeed);
  // An EXP value of 25 reads "25%".
  addEXP_ = new BarBinding(scrlAddEXP, lblAddEXP, [](std::int32_t v) { return PlainNumber(v) + u'%'; });
  attackSpeed_ = new BarBinding(scrlAttackSpeed, lblAttackSpeed,
                                [](std::int32_t v) { return PlainNumber(v) + QStringLiteral(" Milleseconds"); });
  lblAttackSpeed->setText(QStringLiteral("1000 Milisegundos"));
  vitalMod_ = new BarBinding(scrlVitalMod, lblVitalMod, LeadingBlankNumber);
  spell_ = new BarBinding(scrlSpell, lblSpell, LeadingBlankNumber);
  // The spell name label follows the bar's value through this handler, looking the name up in
  // Spells.
  spell_->onValue = [this](std::int32_t v) { lblSpellName->setText(std::as_const(Spells)(v).Name.trimmed()); };
  spell_->refresh();
  type_ = new ListBinding(cmbType);
  // Choosing a type re-runs typeChanged, which shows that type's frames.
  type_->onValue = [this](std::int32_t type) { typeChanged(type); };

  // At scroll value 3 the sheet moves up 96 pixels, so rows 3 to 7 fill the picker.
  connect(VScroll1, &platform::ScrollBar::change, this, [this] { picItems->move(0, -kCell * VScroll1->value()); });
  // Pressing and dragging both pick a cell, so a drag with the left button held moves the
  // selection along.
  connect(picItems, &platform::PictureBox::mouseDown, this,
          [this](int button, int, int x, int y) { sheetMouse(button, x, y); });
  connect(picItems, &platform::PictureBox::mouseMove, this,
          [this](int button, int, int x, int y) { sheetMouse(button, x, y); });
  // Checking fills the arrow list and takes its first arrow; unchecking leaves only None and sets
  // bow_ to 0.
  connect(chkBow, &platform::CheckBox::click, this, [this] {
    // Set while the editor changes the bow controls itself, so that only a user's change reaches
    // bow_.
    if (bowShowing_) {
      return;
    }
    fillBowList(chkBow->value() == 1);
    if (chkBow->value() == 1) {
      cmbBow->setListIndex(0);
      bowChosen();
    }
    bow_ = chkBow->value() == 1 ? cmbBow->listIndex() + 1 : 0;
  });
  connect(cmbBow, &platform::ComboBox::click, this, [this] {
    if (bowShowing_) {
      return;
    }
    bowChosen();
    // While the list holds only None, bow_ keeps its value; otherwise row k picks arrow kind k +
    // 1.
    if (bowListFilled_ && cmbBow->listIndex() >= 0) {
      bow_ = cmbBow->listIndex() + 1;
    }
  });
  connect(cmdOk, &QPushButton::clicked, this, &frmItemEditor::SaveItemFromEditor);
  connect(cmdCancel, &QPushButton::clicked, this, &frmItemEditor::CloseItemEditor);

  // The load step: the arrow sheet, the selected cell, the selection's timer.
  picBow->loadSheet(QStringLiteral("\\GFX\\arrows.bmp"));
  // The list starts with None alone, so the bow stays off until fill or a click turns it on.
  fillBowList(false);
  // Hides every type frame until fill shows the record's own type.
  typeChanged(ITEM_TYPE_NONE);
  drawSelection();
  Timer1 = new platform::Timer(50, true, this);
  connect(Timer1, &platform::Timer::timer, this, &frmItemEditor::drawSelection);
}

// Which frames and boxes a type shows; the values in hidden bars stay.
void frmItemEditor::typeChanged(std::int32_t type) {
  lblPrecioShop->setVisible(HasPrice(type));
  txtShopPrice->setVisible(HasPrice(type));
  const bool worn = IsWornItemType(type);
  // The second equipment bar stands for damage on a weapon and for defence on any other worn type.
  Label3->setText(type == ITEM_TYPE_WEAPON ? QStringLiteral("Damage :") : QStringLiteral("Defensa :"));
  fraEquipment->setVisible(worn);
  fraAttributes->setVisible(worn);
  fraBow->setVisible(worn);
  fraVitals->setVisible(IsPotionType(type));
  fraSpell->setVisible(type == ITEM_TYPE_SPELL);
}

void frmItemEditor::fillBowList(bool bow) {
  // Clearing and refilling the list happen under the guard, so the list's handler leaves bow_
  // alone.
  const ShowingScope showing(bowShowing_);
  cmbBow->clear();
  bowListFilled_ = bow;
  if (bow) {
    // Row i - 1 holds arrow i, covering arrows 1 through kMaxArrows.
    for (std::int64_t i = 1; i <= kMaxArrows; ++i) {
      cmbBow->addItem(ArrowEntry(i));
    }
  } else {
    cmbBow->addItem(QStringLiteral("None"));
    cmbBow->setListIndex(0);
  }
  cmbBow->setEnabled(bow);
  if (!bow) {
    lblName->clear();
    picBow->showBlock(-kCell, 0);  // black
  }
}

void frmItemEditor::bowChosen() {
  const int k = cmbBow->listIndex();
  if (!bowListFilled_ || k < 0) {
    lblName->clear();
    return;
  }
  // Row k shows arrow k + 1; its frame is 64 pixels across and 32 * Pic down, so Pic 4 starts at
  // 128.
  const Arrow& arrow = std::as_const(Arrows)(k + 1);
  lblName->setText(arrow.Name);
  picBow->showBlock(2 * kCell, std::int64_t{kCell} * arrow.Pic);
}

// The left button alone picks the cell under the pointer, kept to the sheet's icon columns and rows.
void frmItemEditor::sheetMouse(int button, int x, int y) {
  if (button != 1) {
    return;
  }
  // At least one row, so the clamp stays valid while the sheet has no height.
  const int rows = std::max(1, picItems->height() / kCell);
  // A press at x 200, y 70 gives 6 columns across, clamped to 5, and row 2.
  EditorItemPicCol = std::clamp(x / kCell, 0, kSheetColumns - 1);
  EditorItemPicRow = std::clamp(y / kCell, 0, rows - 1);
  drawSelection();
}

void frmItemEditor::drawSelection() {
  // Column 2, row 3 shows the block at 64, 96.
  picSelect->showBlock(std::int64_t{kCell} * EditorItemPicCol, std::int64_t{kCell} * EditorItemPicRow);
}

void frmItemEditor::showEquipment(const Item& item) {
  durability_->show(item.Param1);
  strength_->show(item.Param2);
  strReq_->show(item.StrReq);
  defReq_->show(item.DefReq);
  speedReq_->show(item.SpeedReq);
  classReq_->show(item.ClassReq);
  accessReq_->show(item.AccessReq);
  addHP_->show(item.AddHP);
  addMP_->show(item.AddMP);
  addSP_->show(item.AddSP);
  addStr_->show(item.AddStr);
  addDef_->show(item.AddDef);
  addMagi_->show(item.AddMagi);
  addSpeed_->show(item.AddSpeed);
  addEXP_->show(item.AddEXP);
  attackSpeed_->show(item.AttackSpeed);
  // Param3 holds the bow's arrow kind, with 0 meaning no bow.
  const bool bow = item.Param3 > 0;
  {
    const ShowingScope showing(bowShowing_);
    // Set under the guard so the check box's handler neither refills the list nor resets bow_.
    chkBow->setValue(bow ? 1 : 0);
  }
  fillBowList(bow);
  if (bow) {
    {
      const ShowingScope showing(bowShowing_);
      // Arrow kind n sits on row n - 1.
      cmbBow->setListIndex(item.Param3 - 1);
    }
    bowChosen();
  }
  // bow_ starts at the record's value, so Ok stores it back unchanged unless the bow controls are
  // used.
  bow_ = item.Param3;
}

void frmItemEditor::fill() {
  // Only the fields that belong to the record's type are shown; the bars of the other frames keep
  // their starting values.
  const Item& item = std::as_const(Items)(EditRecordNum);
  // The picker and the selected cell share the sheet's one copy of its pixels.
  const platform::Surface sheet =
      platform::Surface::loadBitmap(platform::ResolvePath(QStringLiteral("\\GFX\\items.bmp")), kItemSheetPixels)
          .value_or(platform::Surface());
  picItems->setPicture(sheet.image());
  // Sizing picItems to the sheet sets how many rows sheetMouse lets the user pick.
  picItems->resize(sheet.image().size());
  picSelect->setSheet(sheet);
  txtName->setText(item.Name.trimmed());
  txtDesc->setText(item.Desc.trimmed());
  type_->show(item.Type);
  txtShopPrice->setText(PlainNumber(item.ShopPrice));
  // Worn, potion and spell types read Param1 in three different ways: as durability, vital mod or
  // spell number.
  if (IsWornItemType(item.Type)) {
    showEquipment(item);
  }
  if (IsPotionType(item.Type)) {
    vitalMod_->show(item.Param1);
  }
  if (item.Type == ITEM_TYPE_SPELL) {
    spell_->show(item.Param1);
  }
  drawSelection();
}

void frmItemEditor::SaveItemFromEditor() {
  // The price check comes first, so a refused price returns before any field of the record
  // changes.
  const std::int32_t type = type_->value();
  std::int32_t price = 0;
  if (HasPrice(type)) {
    const std::optional<std::int32_t> typed = ReadNumberBox(*txtShopPrice, lblPrecioShop->text());
    if (!typed) {
      return;
    }
    price = *typed;
  }
  Item& item = Items(EditRecordNum);
  item.Name = txtName->text();
  item.Desc = txtDesc->text();
  // Row 2, column 5 stores Pic 17; the 64-bit product cannot overflow before the cast.
  item.Pic = static_cast<std::int32_t>(std::int64_t{EditorItemPicRow} * kSheetColumns + EditorItemPicCol);
  item.Type = static_cast<Byte>(type);
  // A type without a price keeps the record's old price.
  if (HasPrice(type)) {
    item.ShopPrice = price;
  }
  if (IsWornItemType(type)) {
    item.Param1 = durability_->value();
    item.Param2 = strength_->value();
    item.Param3 = bow_;
    item.StrReq = strReq_->value();
    item.DefReq = defReq_->value();
    item.SpeedReq = speedReq_->value();
    item.ClassReq = classReq_->value();
    item.AccessReq = static_cast<Byte>(accessReq_->value());
    item.AddHP = addHP_->value();
    item.AddMP = addMP_->value();
    item.AddSP = addSP_->value();
    item.AddStr = addStr_->value();
    item.AddDef = addDef_->value();
    item.AddMagi = addMagi_->value();
    item.AddSpeed = addSpeed_->value();
    item.AddEXP = addEXP_->value();
    item.AttackSpeed = attackSpeed_->value();
  } else if (IsPotionType(type) || type == ITEM_TYPE_SPELL) {
    item.Param1 = IsPotionType(type) ? vitalMod_->value() : spell_->value();
    item.Param2 = item.Param3 = 0;
    item.StrReq = item.DefReq = item.SpeedReq = 0;
    item.ClassReq = -1;
    item.AccessReq = 0;
    item.AddHP = item.AddMP = item.AddSP = item.AddStr = item.AddDef = item.AddMagi = item.AddSpeed = 0;
    item.AddEXP = 0;
    item.AttackSpeed = 0;
  }
  // The record is sent only after every field has been written, and then editing ends.
  SendSaveItem(EditRecordNum);
  EditingItems = false;
  Unload();
}

void frmItemEditor::CloseItemEditor() {
  EditingItems = false;
  Unload();
}

void OpenItemEditor() {
  const std::int32_t pic = std::as_const(Items)(EditRecordNum).Pic;
  // Rounded down, so that a negative picture number gives it back as row * 6 + column.
  const std::int64_t row = pic >= 0 ? pic / kSheetColumns : -((std::int64_t{-pic} + kSheetColumns - 1) / kSheetColumns);
  // Leaves the shared row and column alone, so the open editor's selected cell stays as it is.
  if (frmItemEditor::isLoaded()) {
    return;  // the record is stored; the open editor goes on with what it shows
  }
  EditorItemPicRow = static_cast<std::int32_t>(row);
  EditorItemPicCol = static_cast<std::int32_t>(pic - kSheetColumns * row);
  RunEditor<frmItemEditor>([](frmItemEditor& form) { form.fill(); });
}
