/*
 * Builds the floating palette, which holds a layer frame and an attribute frame at the same spot
 * and shows only one of them. Layer options come from kLayers and attribute options from the tile
 * attribute table in AttributeRows' order. Each option is stored in an array indexed by layer or
 * by attribute code, which SelectedLayer and SelectedAttribute scan. A click on an attribute
 * option, or SelectAttribute, opens that code's parameter dialog, and an event filter resizes the
 * window to whichever frame is shown.
 */
#include "mapeditor/frmattributes.h"

#include "mapeditor/attributedialogs.h"
#include "mapeditor/painting.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <algorithm>
#include <vector>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>

namespace {

constexpr int kWidth = 140;
constexpr int kFrameLeft = 5;
// 130 pixels: each frame keeps a 5-pixel margin on both sides of the 140-pixel window.
constexpr int kFrameWidth = kWidth - 2 * kFrameLeft;

// The attribute options in the order they are made: those the frame offers, top to bottom, then the members of
// the group that it does not offer, in code order (the eyedropper selects them when it picks a tile of their kind).
std::vector<const TileAttribute*> AttributeRows() {
  std::vector<const TileAttribute*> rows;
  for (const TileAttribute& attribute : kTileAttributes) {
    if (attribute.paletteRow >= 0) {
      rows.push_back(&attribute);
    }
  }
  // A stable sort keeps table order among rows that share a paletteRow.
  std::ranges::stable_sort(rows, {}, &TileAttribute::paletteRow);
  for (const TileAttribute& attribute : kTileAttributes) {
    if (attribute.paletteRow < 0) {
      rows.push_back(&attribute);
    }
  }
  return rows;
}

struct LayerRow {
  TileLayer layer;
  // A pointer to member, so a single loop can store each option into its own named field.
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
  NEW_CONTROL(fraLayers, QStringLiteral("Capas"), this);
  fraLayers->setFont(Tahoma(8.25, true));
  auto* layerGroup = new QButtonGroup(fraLayers);
  int y = 20;
  for (const LayerRow& row : kLayers) {
    auto* option = new platform::OptionButton(QString::fromUtf16(row.caption), fraLayers);
    option->setFont(Tahoma(8.25));
    option->move(10, y);
    // A height of kLayerRow - 2 leaves a 2-pixel gap between rows that are 21 pixels apart.
    option->resize(option->sizeHint().width(), kLayerRow - 2);
    layerGroup->addButton(option);
    // Stored twice: in the named field, and in layers_ at the TileLayer's value, where
    // SelectedLayer scans for it.
    this->*row.option = option;
    layers_.at(static_cast<std::size_t>(row.layer)) = option;
    y += kLayerRow;
  }
  NAME_CONTROL(optGround);
  NAME_CONTROL(optMask);
  NAME_CONTROL(optAnim);
  NAME_CONTROL(optMask2);
  NAME_CONTROL(optM2Anim);
  NAME_CONTROL(optFringe);
  NAME_CONTROL(optFAnim);
  NAME_CONTROL(optFringe2);
  NAME_CONTROL(optF2Anim);
  NEW_CONTROL(cmdClear, QStringLiteral("Borrar"), fraLayers);
  cmdClear->setFont(Tahoma(8.25));
  cmdClear->setGeometry(10, y + 6, kFrameWidth - 20, 25);
  // With nine rows starting at y 20, y is now 209; adding 40 covers a 6-pixel gap, the 25-pixel
  // button and a bottom margin, giving 249.
  const int layersHeight = y + 40;
  connect(cmdClear, &QPushButton::clicked, this, [] { ClearWholeLayer(); });

  constexpr int kAttribRow = 16;
  NEW_CONTROL(fraAttribs, QStringLiteral("Atributos"), this);
  fraAttribs->setFont(Tahoma(6.75, true));
  auto* attribGroup = new QButtonGroup(fraAttribs);
  y = 17;
  for (const TileAttribute* row : AttributeRows()) {
    auto* option = new platform::OptionButton(QString::fromUtf16(row->caption), fraAttribs);
    // The option carries the table's option name as its object name.
    option->setObjectName(QLatin1StringView(row->option));
    if (row->paletteRow >= 0) {
      option->setGeometry(8, y, kFrameWidth - 12, kAttribRow);
      y += kAttribRow;
    } else {
      // Hidden options take no vertical space but still join the group and attributes_, so
      // SelectAttribute can check them.
      option->hide();
    }
    option->setFont(Tahoma(6.75));
    // As wide as its caption: a click beside the caption would not reach the option.
    option->resize(option->sizeHint().width(), option->height());
    attribGroup->addButton(option);
    attributes_.at(row->code) = option;
    // Every click of the user counts, also on the option already selected (which only Qt's clicked reports).
    connect(option, &QAbstractButton::clicked, this, [this, code = row->code] { attributeClicked(code); });
  }
  NEW_CONTROL(cmdClear2, QStringLiteral("Borrar"), fraAttribs);
  cmdClear2->setFont(Tahoma(8.25));
  cmdClear2->setGeometry(10, y + 5, kFrameWidth - 20, 25);
  const int attribsHeight = y + 38;
  connect(cmdClear2, &QPushButton::clicked, this, [] { ClearAllAttributes(); });

  fraLayers->setGeometry(kFrameLeft, 4, kFrameWidth, layersHeight);
  fraAttribs->setGeometry(kFrameLeft, 4, kFrameWidth, attribsHeight);
  fraAttribs->hide();
  // The window is as tall as the frame it shows.
  platform::SetDesignSize(*this, {kWidth, layersHeight + 8});
  // The filter watches each frame's Show event, so the window resizes whenever the editor swaps
  // frames.
  fraLayers->installEventFilter(this);
  fraAttribs->installEventFilter(this);

  // The starting choices, Ground and the blocked attribute, are also the values SelectedLayer and
  // SelectedAttribute fall back to.
  optGround->setValue(true);
  attributes_.at(TILE_TYPE_BLOCKED)->setValue(true);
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
  // Starts at 1 because code 0 has no option; with none checked, TILE_TYPE_BLOCKED is returned.
  for (int code = 1; code < static_cast<int>(attributes_.size()); ++code) {
    if (attributes_.at(static_cast<std::size_t>(code))->isChecked()) {
      return code;
    }
  }
  return TILE_TYPE_BLOCKED;
}

platform::OptionButton* frmAttributes::attributeOption(int code) const {
  // Codes outside 1..size-1 give null.
  return code >= 1 && code < static_cast<int>(attributes_.size()) ? attributes_.at(static_cast<std::size_t>(code))
                                                                   : nullptr;
}

void frmAttributes::SelectAttribute(int code) {
  platform::OptionButton* option = attributeOption(code);
  if (option == nullptr) {
    return;
  }
  option->setValue(true);
  // Calls attributeClicked itself, so a selection made from code opens the dialog just as a click
  // does.
  attributeClicked(code);
}

void frmAttributes::attributeClicked(int code) { OpenAttributeDialog(code); }

bool frmAttributes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && (watched == fraLayers || watched == fraAttribs)) {
    // bottom() is the frame's last pixel row, so the height is that row plus 5: for the layers
    // frame, 4 + 249 - 1 + 5 = 257, the height the constructor set.
    platform::SetDesignSize(*this, {kWidth, static_cast<QWidget*>(watched)->geometry().bottom() + 5});
  }
  // Returns false, so the frame still receives its Show event.
  return false;
}

void frmAttributes::closeEvent(QCloseEvent* event) {
  // The editor alone shows and hides the palette; the frame (Alt+F4) does not close it.
  event->ignore();
}
