#pragma once

#include "core/tileattributes.h"
#include "mapeditor/editorstate.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"

#include <array>

#include <QGroupBox>
#include <QPushButton>

// The attribute palette: which layer, or which tile attribute, a left click on the map view paints.
class frmAttributes : public platform::LoadedForm<frmAttributes> {
  Q_OBJECT
  friend class platform::LoadedForm<frmAttributes>;

 public:
  QGroupBox* fraLayers;
  platform::OptionButton* optGround;
  platform::OptionButton* optMask;
  platform::OptionButton* optAnim;
  platform::OptionButton* optMask2;
  platform::OptionButton* optM2Anim;
  platform::OptionButton* optFringe;
  platform::OptionButton* optFAnim;
  platform::OptionButton* optFringe2;
  platform::OptionButton* optF2Anim;
  QPushButton* cmdClear;

  QGroupBox* fraAttribs;
  QPushButton* cmdClear2;

  // The layer of the selected layer option.
  TileLayer SelectedLayer() const;
  // The attribute code (a row of kTileAttributes) of the selected attribute option.
  int SelectedAttribute() const;
  // The option of an attribute code, null for a code without a row. The options are made from the tile attribute
  // table and named by it; this is how the program reaches one.
  platform::OptionButton* attributeOption(int code) const;
  // Selects the option of an attribute code as the user's click would, opening its dialog when it has one, also
  // when it is selected already. Codes without a row change nothing.
  void SelectAttribute(int code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmAttributes();
  void attributeClicked(int code);

  std::array<platform::OptionButton*, 9> layers_{};
  std::array<platform::OptionButton*, kTileAttributes.size() + 1> attributes_{};  // by code, [0] unused
};
