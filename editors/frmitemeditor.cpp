#include "editors/frmitemeditor.h"

#include "core/messages.h"
#include "core/records.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/paths.h"

#include <QTabWidget>

#include <algorithm>
#include <array>
#include <utility>

std::int32_t EditorItemPicCol = 0;
std::int32_t EditorItemPicRow = 0;

namespace {

constexpr int kCell = 32;
constexpr int kSheetColumns = 6;  // Pic = row * 6 + column

bool IsPotionType(std::int32_t type) { return type >= ITEM_TYPE_POTIONADDHP && type <= ITEM_TYPE_POTIONSUBSP; }
bool HasPrice(std::int32_t type) { return type != ITEM_TYPE_NONE && type != ITEM_TYPE_CURRENCY; }

const std::array<const char*, 17> kTypeNames = {
    "None",          "Weapon",        "Armor",         "Helmet",        "Shield", "Potion Add HP",
    "Potion Add MP", "Potion Add SP", "Potion Sub HP", "Potion Sub MP", "Potion Sub SP", "Key",
    "Currency",      "Spell",         "Botas",         "Amuleto",       "Hada"};

const std::array<const char*, 5> kAccessNames = {"0 - Anyone", "1 - Moniters", "2 - Mappers", "3 - Developers",
                                                  "4 - Admins"};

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
  txtName = new platform::EditBox(page);
  txtName->setObjectName(QStringLiteral("txtName"));
  txtName->setGeometry(8, 24, 220, 22);
  cmbType = new platform::ComboBox(page);
  cmbType->setObjectName(QStringLiteral("cmbType"));
  cmbType->setGeometry(8, 52, 220, 22);
  for (const char* name : kTypeNames) {
    cmbType->addItem(QString::fromUtf8(name));
  }
  Caption(QStringLiteral("Sprite del Item:"), page, 8, 80, 200);
  picPic = new QWidget(page);
  picPic->setObjectName(QStringLiteral("picPic"));
  picPic->setGeometry(8, 98, 6 * kCell, 5 * kCell);
  picPic->setAutoFillBackground(true);
  QPalette black = picPic->palette();
  black.setColor(QPalette::Window, Qt::black);
  picPic->setPalette(black);
  picItems = new platform::PictureBox(picPic);
  picItems->setObjectName(QStringLiteral("picItems"));
  picItems->move(0, 0);
  VScroll1 = new platform::ScrollBar(Qt::Vertical, page);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  VScroll1->setGeometry(8 + 6 * kCell + 2, 98, 17, 5 * kCell);
  VScroll1->setMin(0);
  VScroll1->setMax(464);
  picSelect = new SheetCellView(kCell, kCell, page);
  picSelect->setObjectName(QStringLiteral("picSelect"));
  picSelect->move(8, 264);

  fraBow = Frame(QStringLiteral("Arco"), page, 8, 302, 220, 100);
  fraBow->setObjectName(QStringLiteral("fraBow"));
  chkBow = new platform::CheckBox(QStringLiteral("Arco"), fraBow);
  chkBow->setObjectName(QStringLiteral("chkBow"));
  chkBow->setGeometry(8, 20, 60, 20);
  cmbBow = new platform::ComboBox(fraBow);
  cmbBow->setObjectName(QStringLiteral("cmbBow"));
  cmbBow->setGeometry(72, 19, 140, 22);
  Caption(QStringLiteral("Nombre :"), fraBow, 8, 50, 60);
  lblName = Caption(QString(), fraBow, 72, 50, 100);
  lblName->setObjectName(QStringLiteral("lblName"));
  picBow = new SheetCellView(kCell, kCell, fraBow);
  picBow->setObjectName(QStringLiteral("picBow"));
  picBow->move(180, 50);

  cmdCancel = new QPushButton(QStringLiteral("Cancelar"), page);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(8, 412, 105, 28);
  cmdOk = new QPushButton(QStringLiteral("Ok"), page);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setGeometry(123, 412, 105, 28);

  // The right column: the type's frames, and the other data.
  const int right = 238;
  const int width = 440;
  fraEquipment = Frame(QStringLiteral("Datos del equipo"), page, right, 2, width, 170);
  fraEquipment->setObjectName(QStringLiteral("fraEquipment"));
  auto equipmentRow = [this](int index, const char* caption, std::int16_t min, std::int16_t max,
                             std::int16_t initial) {
    return MakeBarRow(fraEquipment, QString::fromUtf8(caption), 22 + 20 * index, min, max, initial);
  };
  BarRow row = equipmentRow(0, "Duracion :", -1, 10000, -1);
  scrlDurability = row.bar;
  scrlDurability->setObjectName(QStringLiteral("scrlDurability"));
  lblDurability = row.value;
  lblDurability->setObjectName(QStringLiteral("lblDurability"));
  row = equipmentRow(1, "Damage :", 0, 10000, 1);
  Label3 = row.caption;
  Label3->setObjectName(QStringLiteral("Label3"));
  scrlStrength = row.bar;
  scrlStrength->setObjectName(QStringLiteral("scrlStrength"));
  lblStrength = row.value;
  lblStrength->setObjectName(QStringLiteral("lblStrength"));
  row = equipmentRow(2, "Fuersa Req :", 0, 10000, 0);
  scrlStrReq = row.bar;
  scrlStrReq->setObjectName(QStringLiteral("scrlStrReq"));
  Label11 = row.value;
  Label11->setObjectName(QStringLiteral("Label11"));
  row = equipmentRow(3, "Defence Req :", 0, 10000, 0);
  scrlDefReq = row.bar;
  scrlDefReq->setObjectName(QStringLiteral("scrlDefReq"));
  Label12 = row.value;
  Label12->setObjectName(QStringLiteral("Label12"));
  row = equipmentRow(4, "Int. Req :", 0, 10000, 0);
  scrlSpeedReq = row.bar;
  scrlSpeedReq->setObjectName(QStringLiteral("scrlSpeedReq"));
  Label13 = row.value;
  Label13->setObjectName(QStringLiteral("Label13"));
  row = equipmentRow(5, "Raza Req :", -1, static_cast<std::int16_t>(MaxClasses), -1);
  scrlClassReq = row.bar;
  scrlClassReq->setObjectName(QStringLiteral("scrlClassReq"));
  Label16 = row.value;
  Label16->setObjectName(QStringLiteral("Label16"));
  row = equipmentRow(6, "Acceso Req :", 0, 4, 0);
  scrlAccessReq = row.bar;
  scrlAccessReq->setObjectName(QStringLiteral("scrlAccessReq"));
  Label17 = row.value;
  Label17->setObjectName(QStringLiteral("Label17"));

  fraAttributes = Frame(QStringLiteral("Atributos"), page, right, 176, width, 210);
  fraAttributes->setObjectName(QStringLiteral("fraAttributes"));
  auto attributeRow = [this](int index, const char* caption, std::int16_t min, std::int16_t max,
                             std::int16_t initial) {
    return MakeBarRow(fraAttributes, QString::fromUtf8(caption), 22 + 20 * index, min, max, initial);
  };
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
  for (std::size_t i = 0; i < bonuses.size(); ++i) {
    row = attributeRow(static_cast<int>(i), bonusCaptions[i], 0, 10000, 0);
    *bonuses[i].first = row.bar;
    *bonuses[i].second = row.value;
  }
  scrlAddHP->setObjectName(QStringLiteral("scrlAddHP"));
  lblAddHP->setObjectName(QStringLiteral("lblAddHP"));
  scrlAddMP->setObjectName(QStringLiteral("scrlAddMP"));
  lblAddMP->setObjectName(QStringLiteral("lblAddMP"));
  scrlAddSP->setObjectName(QStringLiteral("scrlAddSP"));
  lblAddSP->setObjectName(QStringLiteral("lblAddSP"));
  scrlAddStr->setObjectName(QStringLiteral("scrlAddStr"));
  lblAddStr->setObjectName(QStringLiteral("lblAddStr"));
  scrlAddDef->setObjectName(QStringLiteral("scrlAddDef"));
  lblAddDef->setObjectName(QStringLiteral("lblAddDef"));
  scrlAddMagi->setObjectName(QStringLiteral("scrlAddMagi"));
  lblAddMagi->setObjectName(QStringLiteral("lblAddMagi"));
  scrlAddSpeed->setObjectName(QStringLiteral("scrlAddSpeed"));
  lblAddSpeed->setObjectName(QStringLiteral("lblAddSpeed"));
  row = attributeRow(7, "Agregar EXP :", 0, 100, 0);
  scrlAddEXP = row.bar;
  scrlAddEXP->setObjectName(QStringLiteral("scrlAddEXP"));
  lblAddEXP = row.value;
  lblAddEXP->setObjectName(QStringLiteral("lblAddEXP"));
  row = attributeRow(8, "Velocidad de Ataque:", 1, 5000, 1000);
  scrlAttackSpeed = row.bar;
  scrlAttackSpeed->setObjectName(QStringLiteral("scrlAttackSpeed"));
  lblAttackSpeed = row.value;
  lblAttackSpeed->setObjectName(QStringLiteral("lblAttackSpeed"));

  // The potion and spell frames stand where the equipment data does.
  fraVitals = Frame(QStringLiteral("Vitals Data"), page, right, 2, width, 50);
  fraVitals->setObjectName(QStringLiteral("fraVitals"));
  row = MakeBarRow(fraVitals, QStringLiteral("Vital Mod :"), 22, 0, 9000, 1);
  scrlVitalMod = row.bar;
  scrlVitalMod->setObjectName(QStringLiteral("scrlVitalMod"));
  lblVitalMod = row.value;
  lblVitalMod->setObjectName(QStringLiteral("lblVitalMod"));
  fraSpell = Frame(QStringLiteral("Spell Data"), page, right, 2, width, 90);
  fraSpell->setObjectName(QStringLiteral("fraSpell"));
  scrlSpell = new platform::ScrollBar(Qt::Horizontal, fraSpell);
  scrlSpell->setObjectName(QStringLiteral("scrlSpell"));
  scrlSpell->setGeometry(8, 23, 424, 16);
  scrlSpell->setMin(1);
  scrlSpell->setMax(255);
  scrlSpell->setValue(1);
  Caption(QStringLiteral("Spell Number :"), fraSpell, 8, 44, 128);
  lblSpell = Caption(QString(), fraSpell, 140, 44, 150);
  lblSpell->setObjectName(QStringLiteral("lblSpell"));
  Caption(QStringLiteral("Spell Name :"), fraSpell, 8, 64, 128);
  lblSpellName = Caption(QString(), fraSpell, 140, 64, 200);
  lblSpellName->setObjectName(QStringLiteral("lblSpellName"));

  frmOtraInfo = Frame(QStringLiteral("Otros Datos"), page, right, 390, width, 60);
  frmOtraInfo->setObjectName(QStringLiteral("frmOtraInfo"));
  Caption(QStringLiteral("Descripcion :"), frmOtraInfo, 8, 16, 104, 20);
  txtDesc = new platform::EditBox(frmOtraInfo);
  txtDesc->setObjectName(QStringLiteral("txtDesc"));
  txtDesc->setGeometry(114, 16, 318, 20);
  txtDesc->setMaxLength(150);
  lblPrecioShop = Caption(QStringLiteral("Precio en shops"), frmOtraInfo, 8, 38, 104, 20);
  lblPrecioShop->setObjectName(QStringLiteral("lblPrecioShop"));
  txtShopPrice = new platform::EditBox(frmOtraInfo);
  txtShopPrice->setObjectName(QStringLiteral("txtShopPrice"));
  txtShopPrice->setGeometry(114, 38, 140, 20);
  txtShopPrice->setMaxLength(150);
  txtShopPrice->setNumeric(true);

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
    return QStringLiteral("%1 - %2").arg(v).arg(std::as_const(Classes)(v).Name.trimmed());
  });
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
  addEXP_ = new BarBinding(scrlAddEXP, lblAddEXP, [](std::int32_t v) { return PlainNumber(v) + u'%'; });
  attackSpeed_ = new BarBinding(scrlAttackSpeed, lblAttackSpeed,
                                [](std::int32_t v) { return PlainNumber(v) + QStringLiteral(" Milleseconds"); });
  lblAttackSpeed->setText(QStringLiteral("1000 Milisegundos"));
  vitalMod_ = new BarBinding(scrlVitalMod, lblVitalMod, LeadingBlankNumber);
  spell_ = new BarBinding(scrlSpell, lblSpell, LeadingBlankNumber);
  spell_->onValue = [this](std::int32_t v) { lblSpellName->setText(std::as_const(Spells)(v).Name.trimmed()); };
  spell_->refresh();
  type_ = new ListBinding(cmbType);
  type_->onValue = [this](std::int32_t type) { typeChanged(type); };

  connect(VScroll1, &platform::ScrollBar::change, this, [this] { picItems->move(0, -kCell * VScroll1->value()); });
  connect(picItems, &platform::PictureBox::mouseDown, this,
          [this](int button, int, int x, int y) { sheetMouse(button, x, y); });
  connect(picItems, &platform::PictureBox::mouseMove, this,
          [this](int button, int, int x, int y) { sheetMouse(button, x, y); });
  connect(chkBow, &platform::CheckBox::click, this, [this] {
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
    if (bowListFilled_ && cmbBow->listIndex() >= 0) {
      bow_ = cmbBow->listIndex() + 1;
    }
  });
  connect(cmdOk, &QPushButton::clicked, this, &frmItemEditor::SaveItemFromEditor);
  connect(cmdCancel, &QPushButton::clicked, this, &frmItemEditor::CloseItemEditor);

  // The load step: the arrow sheet, the selected cell, the selection's timer.
  picBow->loadSheet(QStringLiteral("\\GFX\\arrows.bmp"));
  fillBowList(false);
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
  Label3->setText(type == ITEM_TYPE_WEAPON ? QStringLiteral("Damage :") : QStringLiteral("Defensa :"));
  fraEquipment->setVisible(worn);
  fraAttributes->setVisible(worn);
  fraBow->setVisible(worn);
  fraVitals->setVisible(IsPotionType(type));
  fraSpell->setVisible(type == ITEM_TYPE_SPELL);
}

void frmItemEditor::fillBowList(bool bow) {
  const ShowingScope showing(bowShowing_);
  cmbBow->clear();
  bowListFilled_ = bow;
  if (bow) {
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
  const Arrow& arrow = std::as_const(Arrows)(k + 1);
  lblName->setText(arrow.Name);
  picBow->showBlock(2 * kCell, std::int64_t{kCell} * arrow.Pic);
}

// The left button alone picks the cell under the pointer, kept to the sheet's icon columns and rows.
void frmItemEditor::sheetMouse(int button, int x, int y) {
  if (button != 1) {
    return;
  }
  const int rows = std::max(1, picItems->height() / kCell);
  EditorItemPicCol = std::clamp(x / kCell, 0, kSheetColumns - 1);
  EditorItemPicRow = std::clamp(y / kCell, 0, rows - 1);
  drawSelection();
}

void frmItemEditor::drawSelection() {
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
  const bool bow = item.Param3 > 0;
  {
    const ShowingScope showing(bowShowing_);
    chkBow->setValue(bow ? 1 : 0);
  }
  fillBowList(bow);
  if (bow) {
    {
      const ShowingScope showing(bowShowing_);
      cmbBow->setListIndex(item.Param3 - 1);
    }
    bowChosen();
  }
  bow_ = item.Param3;
}

void frmItemEditor::fill() {
  const Item& item = std::as_const(Items)(EditRecordNum);
  const QImage sheet = platform::Surface::loadBitmap(platform::ResolvePath(QStringLiteral("\\GFX\\items.bmp")))
                           .value_or(platform::Surface())
                           .image();
  picItems->setPicture(sheet);
  picItems->resize(sheet.size());
  picSelect->setSheet(sheet.isNull() ? platform::Surface() : platform::Surface(sheet));
  txtName->setText(item.Name.trimmed());
  txtDesc->setText(item.Desc.trimmed());
  type_->show(item.Type);
  txtShopPrice->setText(PlainNumber(item.ShopPrice));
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
  item.Pic = static_cast<std::int32_t>(std::int64_t{EditorItemPicRow} * kSheetColumns + EditorItemPicCol);
  item.Type = static_cast<Byte>(type);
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
  if (frmItemEditor::isLoaded()) {
    return;  // the record is stored; the open editor goes on with what it shows
  }
  EditorItemPicRow = static_cast<std::int32_t>(row);
  EditorItemPicCol = static_cast<std::int32_t>(pic - kSheetColumns * row);
  RunEditor<frmItemEditor>([](frmItemEditor& form) { form.fill(); });
}
