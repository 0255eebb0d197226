/*
 * Builds the new-character form and fills its class list. FillClassList lists the unlocked classes
 * and keeps listedClasses_, so ChosenClass can map a list entry back to its class number. A click
 * on the list passes that number to ShowClassValues. The create click checks only the name before
 * handing over to the new-character menu state.
 */
#include "frontend/frmnewchar.h"

#include "core/sound.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "frontend/windowservices.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

namespace {

// Lays out one name-and-value pair in a two-column grid. x is 250 + column*112 and y is 130 +
// row*30, so column 1, row 3 (Suerte) sits at 362, 220, with its value label 74 pixels to the
// right. The value starts as "0" and is the only label returned.
platform::Label* Value(QWidget* parent, const QString& caption, int column, int row) {
  const int x = 250 + column * 112;
  const int y = 130 + row * 30;
  auto* name = new platform::Label(caption, parent);
  name->setGeometry(x, y, 72, 22);
  name->setForeColor(0x78C8EC);
  auto* value = new platform::Label(QStringLiteral("0"), parent);
  value->setGeometry(x + 74, y, 36, 22);
  value->setForeColor(0xC8ECFA);
  return value;
}

}  // namespace

frmNewChar::frmNewChar() {
  platform::SetFrame(*this, platform::kBorderless, {480, 380});
  setWindowTitle(QStringLiteral("New Character"));
  CenterOnScreen(*this);
  ApplyLoginPalette(*this);

  auto* nameCaption = new platform::Label(QStringLiteral("Nombre"), this);
  nameCaption->setGeometry(30, 60, 200, 18);
  nameCaption->setForeColor(0xC8ECFA);
  NEW_CONTROL(txtName, this)->setGeometry(30, 80, 200, 26);
  txtName->setMaxLength(20);

  auto* sex = new QWidget(this);  // the two options form one group
  sex->setGeometry(30, 118, 200, 30);
  NEW_CONTROL(optMale, QStringLiteral("Masculino"), sex)->setGeometry(0, 4, 100, 22);
  optMale->setValue(true);
  NEW_CONTROL(optFemale, QStringLiteral("Femenino"), sex)->setGeometry(100, 4, 100, 22);

  auto* classCaption = new platform::Label(QStringLiteral("Clase"), this);
  classCaption->setGeometry(250, 60, 200, 18);
  classCaption->setForeColor(0xC8ECFA);
  NEW_CONTROL(cmbClass, this)->setGeometry(250, 80, 200, 26);

  SET_CONTROL(lblHP, Value(this, QStringLiteral("HP"), 0, 0));
  SET_CONTROL(lblMP, Value(this, QStringLiteral("MP"), 1, 0));
  SET_CONTROL(lblSP, Value(this, QStringLiteral("SP"), 0, 1));
  SET_CONTROL(lblSTR, Value(this, QStringLiteral("Fuerza"), 1, 1));
  SET_CONTROL(lblDEF, Value(this, QStringLiteral("Defensa"), 0, 2));
  SET_CONTROL(lblSPEED, Value(this, QStringLiteral("Velocidad"), 1, 2));
  SET_CONTROL(lblMAGI, Value(this, QStringLiteral("Magia"), 0, 3));
  SET_CONTROL(lblSuerte, Value(this, QStringLiteral("Suerte"), 1, 3));

  NEW_CONTROL(picAddChar, QStringLiteral("Crear personaje"), this);
  picAddChar->setHotArea(true);
  picAddChar->setGeometry(30, 300, 200, 36);
  NEW_CONTROL(picCancel, QStringLiteral("Volver"), this);
  picCancel->setHotArea(true);
  picCancel->setGeometry(250, 300, 200, 36);

  // Only an entry with a class behind it shows values; with an empty list ChosenClass is -1 and
  // the labels keep what they show.
  connect(cmbClass, &platform::ComboBox::click, this, [this] {
    if (ChosenClass() >= 0) {
      ShowClassValues(ChosenClass());
    }
  });
  connect(picAddChar, &platform::Label::click, this, [this] { picAddChar_Click(); });
  connect(picCancel, &platform::Label::click, this, [this] {
    PlaySoundEffect(QStringLiteral("salir.wav"));
    frmSendGetData::get().Picture4->show();
    hide();
  });
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    picAddChar->setSkinned(hasPicture());
    picCancel->setSkinned(hasPicture());
  });
  platform::LoadSkin(*this, QStringLiteral("GUI\\NewCharacter"));
}

void frmNewChar::FillClassList() {
  // Blocks cmbClass's signals while it is refilled, so the click handler, and with it
  // ShowClassValues, does not run for the cleared and added entries. The values shown are left for
  // the caller to update.
  const QSignalBlocker quiet(cmbClass);
  cmbClass->clear();
  listedClasses_.clear();
  for (std::int64_t i = Classes.first(); i <= Classes.last(); ++i) {
    // Locked classes get no entry, so list positions and class numbers differ: with classes 1 to 4
    // and class 2 locked, the list holds 1, 3, 4 and entry 1 stands for class 3.
    if (Classes(i).Locked == 0) {
      cmbClass->addItem(Classes(i).Name.trimmed());
      listedClasses_.append(static_cast<int>(i));
    }
  }
  cmbClass->setListIndex(cmbClass->listCount() > 0 ? 0 : -1);
}

int frmNewChar::ChosenClass() const {
  const int index = cmbClass->listIndex();
  // The bounds check turns -1, or an index past listedClasses_, into -1 rather than a class.
  return index >= 0 && index < listedClasses_.size() ? listedClasses_[index] : -1;
}

// classNum is not checked here; the caller shown passes only a ChosenClass result that is not
// negative.
void frmNewChar::ShowClassValues(int classNum) {
  const CharacterClass& c = Classes(classNum);
  const struct {
    platform::Label* label;
    std::int32_t value;
  } values[] = {{lblHP, c.HP},     {lblMP, c.MP},         {lblSP, c.SP},     {lblSTR, c.Str},
                {lblDEF, c.Def},   {lblSPEED, c.Speed},   {lblMAGI, c.Magi}, {lblSuerte, c.Luck}};
  for (const auto& v : values) {
    v.label->setCaption(QString::number(v.value));
  }
}

void frmNewChar::picAddChar_Click() {
  // The sound plays on every click, before any check, so an empty name plays it too.
  PlaySoundEffect(QStringLiteral("salir.wav"));
  const QString name = txtName->text().trimmed();
  // An empty name ends the click with no status text; the sex and class are not checked here.
  if (name.isEmpty()) {
    return;
  }
  if (name.size() < 3) {
    SetStatus(QStringLiteral("Tu nombre tiene que tener tres caracteres de largo como minimo"));
    return;
  }
  if (!IsPrintableAscii(name)) {
    SetStatus(QStringLiteral("No puedes utilizar signos en tu nombre"));
    txtName->clear();
    return;
  }
  MenuState(MENU_STATE_NEWCHAR);
}

void frmNewChar::paintDesignedLook(QPainter& painter) {
  PaintLoginFormLook(painter, rect(), QStringLiteral("Nuevo personaje"));
}
