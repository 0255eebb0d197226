#include "mapeditor/frmattributes.h"

#include "mapeditor/attributedialogs.h"
#include "mapeditor/painting.h"
#include "platform/windowframe.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>

namespace {

constexpr int kWidth = 140;
constexpr int kFrameLeft = 5;
constexpr int kFrameWidth = kWidth - 2 * kFrameLeft;

struct AttributeRow {
  int code;
  platform::OptionButton* frmAttributes::*option;
  const char16_t* caption;
};

// The attribute options as the frame offers them, top to bottom.
constexpr AttributeRow kOffered[] = {
    {TILE_TYPE_BLOCKED, &frmAttributes::optBlocked, u"Bloque"},
    {TILE_TYPE_WARP, &frmAttributes::optWarp, u"Transportarse"},
    {TILE_TYPE_ITEM, &frmAttributes::optItem, u"Item"},
    {TILE_TYPE_NPCAVOID, &frmAttributes::optNpcAvoid, u"No permitir NPC"},
    {TILE_TYPE_KEY, &frmAttributes::optKey, u"Lllave"},
    {TILE_TYPE_KEYOPEN, &frmAttributes::optKeyOpen, u"Abrir con llave"},
    {TILE_TYPE_HEAL, &frmAttributes::optHeal, u"Cura"},
    {TILE_TYPE_KILL, &frmAttributes::optKill, u"Mata"},
    {TILE_TYPE_SOUND, &frmAttributes::optSound, u"Reproducir Sonido"},
    {TILE_TYPE_SCRIPTED, &frmAttributes::optScripted, u"Scripts"},
    {TILE_TYPE_NOTICE, &frmAttributes::optNotice, u"Noticia"},
    {TILE_TYPE_DOOR, &frmAttributes::optDoor, u"Puerta"},
    {TILE_TYPE_SIGN, &frmAttributes::optSign, u"Indicacion"},
    {TILE_TYPE_SPRITE_CHANGE, &frmAttributes::optSprite, u"Cambiar Sprite"},
    {TILE_TYPE_SHOP, &frmAttributes::optShop, u"Tienda"},
    {TILE_TYPE_CBLOCK, &frmAttributes::optCBlock, u"Bloquear por raza"},
    {TILE_TYPE_ARENA, &frmAttributes::optArena, u"Arena"},
    {TILE_TYPE_BANK, &frmAttributes::optBank, u"Banco"},
    {TILE_TYPE_PESCA, &frmAttributes::optPesca, u"Pesca"},
    {TILE_TYPE_CASINO, &frmAttributes::optCasino, u"Casino"},
    {TILE_TYPE_MINERIA, &frmAttributes::optMineria, u"Mineria"},
    {TILE_TYPE_QUEST, &frmAttributes::optQuest, u"Quest"},
};

// Members of the group that the frame does not offer: the eyedropper selects them when it picks a tile of their
// kind.
constexpr AttributeRow kNotOffered[] = {
    {TILE_TYPE_CHEST, &frmAttributes::optChest, u"Chest"},
    {TILE_TYPE_CLASS_CHANGE, &frmAttributes::optClassChange, u"Cambiar Raza"},
    {TILE_TYPE_NPC_SPAWN, &frmAttributes::optNPC, u"NPC en lugar fijo"},
};

struct LayerRow {
  TileLayer layer;
  platform::OptionButton* frmAttributes::*option;
  const char16_t* caption;
};

constexpr LayerRow kLayers[] = {
    {TileLayer::Ground, &frmAttributes::optGround, u"Base"},
    {TileLayer::Mask, &frmAttributes::optMask, u"Capa 1"},
    {TileLayer::Anim, &frmAttributes::optAnim, u"Animacion 1"},
    {TileLayer::Mask2, &frmAttributes::optMask2, u"Capa 2"},
    {TileLayer::M2Anim, &frmAttributes::optM2Anim, u"Animacion 2"},
    {TileLayer::Fringe, &frmAttributes::optFringe, u"Superior 1"},
    {TileLayer::FAnim, &frmAttributes::optFAnim, u"Animacion 1"},
    {TileLayer::Fringe2, &frmAttributes::optFringe2, u"Superior 2"},
    {TileLayer::F2Anim, &frmAttributes::optF2Anim, u"Animacion 2"},
};

QFont Tahoma(double points, bool bold = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

frmAttributes::frmAttributes() {
  // A tool window: no buttons on its title bar, no entry in the task bar; the editor shows and hides it.
  platform::SetFrame(*this, {.border = platform::Border::FixedToolWindow,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false,
                             .showInTaskbar = false,
                             .startUp = platform::StartUp::Manual});
  setWindowTitle(QStringLiteral("Atributos"));
  setFont(Tahoma(8.25));

  constexpr int kLayerRow = 21;
  fraLayers = new QGroupBox(QStringLiteral("Capas"), this);
  fraLayers->setObjectName(QStringLiteral("fraLayers"));
  fraLayers->setFont(Tahoma(8.25, true));
  auto* layerGroup = new QButtonGroup(fraLayers);
  int y = 20;
  for (const LayerRow& row : kLayers) {
    auto* option = new platform::OptionButton(QString::fromUtf16(row.caption), fraLayers);
    option->setFont(Tahoma(8.25));
    option->move(10, y);
    option->resize(option->sizeHint().width(), kLayerRow - 2);
    layerGroup->addButton(option);
    this->*row.option = option;
    layers_.at(static_cast<std::size_t>(row.layer)) = option;
    y += kLayerRow;
  }
  optGround->setObjectName(QStringLiteral("optGround"));
  optMask->setObjectName(QStringLiteral("optMask"));
  optAnim->setObjectName(QStringLiteral("optAnim"));
  optMask2->setObjectName(QStringLiteral("optMask2"));
  optM2Anim->setObjectName(QStringLiteral("optM2Anim"));
  optFringe->setObjectName(QStringLiteral("optFringe"));
  optFAnim->setObjectName(QStringLiteral("optFAnim"));
  optFringe2->setObjectName(QStringLiteral("optFringe2"));
  optF2Anim->setObjectName(QStringLiteral("optF2Anim"));
  cmdClear = new QPushButton(QStringLiteral("Borrar"), fraLayers);
  cmdClear->setObjectName(QStringLiteral("cmdClear"));
  cmdClear->setFont(Tahoma(8.25));
  cmdClear->setGeometry(10, y + 6, kFrameWidth - 20, 25);
  const int layersHeight = y + 40;
  connect(cmdClear, &QPushButton::clicked, this, [] { ClearWholeLayer(); });

  constexpr int kAttribRow = 16;
  fraAttribs = new QGroupBox(QStringLiteral("Atributos"), this);
  fraAttribs->setObjectName(QStringLiteral("fraAttribs"));
  fraAttribs->setFont(Tahoma(6.75, true));
  auto* attribGroup = new QButtonGroup(fraAttribs);
  y = 17;
  for (const AttributeRow& row : kOffered) {
    auto* option = new platform::OptionButton(QString::fromUtf16(row.caption), fraAttribs);
    option->setGeometry(8, y, kFrameWidth - 12, kAttribRow);
    this->*row.option = option;
    y += kAttribRow;
  }
  for (const AttributeRow& row : kNotOffered) {
    auto* option = new platform::OptionButton(QString::fromUtf16(row.caption), fraAttribs);
    option->hide();
    this->*row.option = option;
  }
  optBlocked->setObjectName(QStringLiteral("optBlocked"));
  optWarp->setObjectName(QStringLiteral("optWarp"));
  optItem->setObjectName(QStringLiteral("optItem"));
  optNpcAvoid->setObjectName(QStringLiteral("optNpcAvoid"));
  optKey->setObjectName(QStringLiteral("optKey"));
  optKeyOpen->setObjectName(QStringLiteral("optKeyOpen"));
  optHeal->setObjectName(QStringLiteral("optHeal"));
  optKill->setObjectName(QStringLiteral("optKill"));
  optSound->setObjectName(QStringLiteral("optSound"));
  optScripted->setObjectName(QStringLiteral("optScripted"));
  optNotice->setObjectName(QStringLiteral("optNotice"));
  optDoor->setObjectName(QStringLiteral("optDoor"));
  optSign->setObjectName(QStringLiteral("optSign"));
  optSprite->setObjectName(QStringLiteral("optSprite"));
  optShop->setObjectName(QStringLiteral("optShop"));
  optCBlock->setObjectName(QStringLiteral("optCBlock"));
  optArena->setObjectName(QStringLiteral("optArena"));
  optBank->setObjectName(QStringLiteral("optBank"));
  optPesca->setObjectName(QStringLiteral("optPesca"));
  optCasino->setObjectName(QStringLiteral("optCasino"));
  optMineria->setObjectName(QStringLiteral("optMineria"));
  optQuest->setObjectName(QStringLiteral("optQuest"));
  optChest->setObjectName(QStringLiteral("optChest"));
  optClassChange->setObjectName(QStringLiteral("optClassChange"));
  optNPC->setObjectName(QStringLiteral("optNPC"));
  auto wire = [this, attribGroup](const AttributeRow& row) {
    platform::OptionButton* option = this->*row.option;
    option->setFont(Tahoma(6.75));
    // As wide as its caption: a click beside the caption would not reach the option.
    option->resize(option->sizeHint().width(), option->height());
    attribGroup->addButton(option);
    attributes_.at(static_cast<std::size_t>(row.code)) = option;
    // Every click of the user counts, also on the option already selected (which only Qt's clicked reports).
    connect(option, &QAbstractButton::clicked, this, [this, code = row.code] { attributeClicked(code); });
  };
  for (const AttributeRow& row : kOffered) {
    wire(row);
  }
  for (const AttributeRow& row : kNotOffered) {
    wire(row);
  }
  cmdClear2 = new QPushButton(QStringLiteral("Borrar"), fraAttribs);
  cmdClear2->setObjectName(QStringLiteral("cmdClear2"));
  cmdClear2->setFont(Tahoma(8.25));
  cmdClear2->setGeometry(10, y + 5, kFrameWidth - 20, 25);
  const int attribsHeight = y + 38;
  connect(cmdClear2, &QPushButton::clicked, this, [] { ClearAllAttributes(); });

  fraLayers->setGeometry(kFrameLeft, 4, kFrameWidth, layersHeight);
  fraAttribs->setGeometry(kFrameLeft, 4, kFrameWidth, attribsHeight);
  fraAttribs->hide();
  setFixedSize(kWidth, layersHeight + 8);
  // The window is as tall as the frame it shows.
  fraLayers->installEventFilter(this);
  fraAttribs->installEventFilter(this);

  optGround->setValue(true);
  optBlocked->setValue(true);
}

TileLayer frmAttributes::SelectedLayer() const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layers_.at(i)->isChecked()) {
      return static_cast<TileLayer>(i);
    }
  }
  return TileLayer::Ground;
}

int frmAttributes::SelectedAttribute() const {
  for (int code = 1; code < static_cast<int>(attributes_.size()); ++code) {
    if (attributes_.at(static_cast<std::size_t>(code))->isChecked()) {
      return code;
    }
  }
  return TILE_TYPE_BLOCKED;
}

platform::OptionButton* frmAttributes::attributeOption(int code) const {
  return code >= 1 && code < static_cast<int>(attributes_.size()) ? attributes_.at(static_cast<std::size_t>(code))
                                                                   : nullptr;
}

void frmAttributes::SelectAttribute(int code) {
  platform::OptionButton* option = attributeOption(code);
  if (option == nullptr) {
    return;
  }
  option->setValue(true);
  attributeClicked(code);
}

void frmAttributes::attributeClicked(int code) { OpenAttributeDialog(code); }

bool frmAttributes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && (watched == fraLayers || watched == fraAttribs)) {
    setFixedSize(kWidth, static_cast<QWidget*>(watched)->geometry().bottom() + 5);
  }
  return false;
}

void frmAttributes::closeEvent(QCloseEvent* event) {
  // The editor alone shows and hides the palette; the frame (Alt+F4) does not close it.
  event->ignore();
}
