#pragma once

#include "editors/fieldbindings.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"
#include "platform/scrollbar.h"
#include "platform/surface.h"
#include "platform/textbox.h"
#include "platform/timer.h"

#include <array>
#include <cstdint>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The class editor: one class of the client's own table, with previews of its two sprites, sent as "update_class".
// It never writes into the table. "Guardar" is its only save; closing it through its title bar discards.
class frmClassEditor : public platform::LoadedForm<frmClassEditor> {
  Q_OBJECT
  friend class platform::LoadedForm<frmClassEditor>;

 public:
  QLabel* lblNombre;
  platform::EditBox* txtNombre;
  QLabel* lblDescripcion;
  platform::TextBox* txtDescripcion;
  QGroupBox* framSprites;
  QGroupBox* framMasculino;
  std::array<QWidget*, 2> pic;  // the black boxes around the previews
  SheetCellView* picSpriteMasc;
  QLabel* lblSpriteMasc;
  platform::ScrollBar* scrlMasc;
  QGroupBox* Frame1;  // "Femenino"
  SheetCellView* picSpriteFem;
  QLabel* lblSpriteFem;
  platform::ScrollBar* scrlFem;
  QGroupBox* framUbicacion;
  QLabel* lblMapa;
  platform::ScrollBar* scrlMapa;
  QLabel* lblX;
  platform::EditBox* txtX;
  QLabel* lblY;
  platform::EditBox* txtY;
  QGroupBox* framStats;
  // Str, Def, Magi, Speed, Luck.
  std::array<platform::EditBox*, 5> txtStat;
  QLabel* lblFuerza;
  QLabel* lblDefenza;
  QLabel* lblMagia;
  QLabel* lblVelocidad;
  QLabel* lblSuerte;
  QPushButton* cmdGuardar;
  // The sprite sheet the previews copy from.
  platform::Surface picSprites;
  platform::Timer* tmrSprite;

  // The class being edited, an index of Classes (from 0).
  std::int16_t EditClassID() const { return editClassID_; }
  void setEditClassID(std::int16_t index) { editClassID_ = index; }

  // The load step, from Classes(EditClassID).
  void fill();
  // lblMapa: the start map's number, ": " and its trimmed name.
  void ShowMapName();
  // One tick of tmrSprite: both previews from the sheet.
  void tmrSprite_Timer();
  // "Guardar": checks the coordinates and numbers, sends "update_class" and unloads.
  void cmdGuardar_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmClassEditor();
  void build();
  QGroupBox* buildSpriteFrame(const QString& caption, int x, int index, SheetCellView*& preview, QLabel*& label,
                              platform::ScrollBar*& bar);

  std::int16_t editClassID_ = 0;
  BarBinding* masc_;
  BarBinding* fem_;
  BarBinding* map_;
};

// Loads the class editor afresh on class `index` and shows it modally; returns once it is closed.
void OpenClassEditor(std::int16_t index);
