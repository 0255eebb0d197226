/*
 * Builds a fixed window over one entry of Classes and fills it from that entry. On Guardar it
 * sends the edited fields as a ClassUpdate without touching the table. build lays out the controls
 * and ties the two sprite bars and the map bar to BarBindings. fill must run after the class index
 * is set, because it reads Classes(editClassID_) and loads the sheet that both previews share. A
 * timer redraws the previews from the bar values, and a focus filter resets non-numeric stat boxes
 * to 0. OpenClassEditor does nothing while an editor is loaded; otherwise it shows a fresh one
 * modally.
 */
#include "editors/frmclasseditor.h"

#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "editors/editorwindow.h"
#include "frontend/designedlook.h"
#include "gamewindow/frmsolvane.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"
#include "world/display.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QCloseEvent>
#include <QEvent>

namespace {

// Each sprite cell in the sheet is 32 wide and 64 tall. Bar value n selects the cell whose top is
// at y = 64 × n.
constexpr int kSpriteWidth = 32;
constexpr int kSpriteHeight = 64;
// The standing frame facing down.
constexpr int kPreviewColumn = 96;
// This is the top of both sprite bars. With 64-pixel rows, the last reachable cell starts at y =
// 500 × 64 = 32000.
constexpr std::int16_t kMaxSprite = 500;

// The order matches txtStat and the stats arrays in fill and cmdGuardar_Click: Str, Def, Magi,
// Speed, Luck. Each caption also names its box in ReadNumberBox.
const char* const kStatCaptions[] = {"Fuerza", "Defenza", "Magia", "Velocidad", "Suerte"};

platform::ScrollBar* Bar(QWidget* frame, int x, int y, int width) {
  auto* bar = new platform::ScrollBar(Qt::Horizontal, frame);
  bar->setGeometry(x, y, width, 17);
  return bar;
}

platform::EditBox* Box(QWidget* frame, const QString& text, int x, int y, int width, int height) {
  auto* box = new platform::EditBox(frame);
  box->setGeometry(x, y, width, height);
  box->setText(text);
  return box;
}

// A coordinate as the server's byte field takes it: the number the box begins with, 1 to 255. The lower bound is
// judged on the number as typed, so that "0.7" is refused rather than rounded up to 1.
std::optional<Byte> Coordinate(const platform::EditBox& box) {
  // "12abc" gives 12, and "0.7" falls below 1 and gives nothing. Any value that passes the lower
  // bound goes to ToByte, whose result is returned as it is.
  const double typed = platform::LeadingNumber(box.text());
  return typed >= 1 ? platform::ToByte(typed) : std::nullopt;
}

}  // namespace

frmClassEditor::frmClassEditor() { build(); }

void frmClassEditor::build() {
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .minButton = false,
                             .maxButton = false,
                             .startUp = platform::StartUp::CenterScreen}, {359, 410});
  setWindowTitle(QStringLiteral("Editor de clases"));

  SET_CONTROL(lblNombre, Caption(QStringLiteral("Nombre"), this, 8, 8, 49, 17));
  SET_CONTROL(txtNombre, Box(this, QString(), 104, 6, 121, 19));
  SET_CONTROL(lblDescripcion, Caption(QStringLiteral("Descripcion"), this, 8, 28, 90, 17));
  NEW_CONTROL(txtDescripcion, this)->setGeometry(104, 28, 249, 61);
  txtDescripcion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDescripcion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  txtDescripcion->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  SET_CONTROL(framSprites, Frame(QStringLiteral("Sprites"), this, 8, 96, 345, 161));
  framMasculino = buildSpriteFrame(QStringLiteral("Masculino"), 8, 0, picSpriteMasc, lblSpriteMasc, scrlMasc);
  NAME_CONTROL(picSpriteMasc);
  NAME_CONTROL(lblSpriteMasc);
  NAME_CONTROL(scrlMasc);
  NAME_CONTROL(framMasculino);
  Frame1 = buildSpriteFrame(QStringLiteral("Femenino"), 176, 1, picSpriteFem, lblSpriteFem, scrlFem);
  NAME_CONTROL(picSpriteFem);
  NAME_CONTROL(lblSpriteFem);
  NAME_CONTROL(scrlFem);
  NAME_CONTROL(Frame1);

  SET_CONTROL(framUbicacion, Frame(QStringLiteral("Ubicacion"), this, 8, 264, 209, 105));
  SET_CONTROL(lblMapa, Caption(QString(), framUbicacion, 8, 24, 193, 17));
  SET_CONTROL(scrlMapa, Bar(framUbicacion, 8, 40, 193));
  // The map bar starts at 1, so map 0 can never be chosen. Its top is set later in fill from
  // MaxMaps.
  scrlMapa->setMin(1);
  scrlMapa->setValue(1);
  SET_CONTROL(lblX, Caption(QStringLiteral("X:"), framUbicacion, 8, 72, 16, 17));
  SET_CONTROL(txtX, Box(framUbicacion, QStringLiteral("1"), 24, 71, 33, 19));
  SET_CONTROL(lblY, Caption(QStringLiteral("Y:"), framUbicacion, 64, 72, 16, 17));
  SET_CONTROL(txtY, Box(framUbicacion, QStringLiteral("1"), 80, 71, 33, 19));

  SET_CONTROL(framStats, Frame(QStringLiteral("Stats"), this, 224, 264, 129, 105));
  QLabel** captions[] = {&lblFuerza, &lblDefenza, &lblMagia, &lblVelocidad, &lblSuerte};
  for (std::size_t i = 0; i < txtStat.size(); ++i) {
    // Stat rows sit 16 px apart: row i is at y = 16 + 16i, so Suerte (i = 4) is at y = 80.
    const int y = 16 + 16 * static_cast<int>(i);
    *captions[i] = Caption(QString::fromUtf8(kStatCaptions[i]), framStats, 8, y, 62, 16);
    txtStat[i] = Box(framStats, QStringLiteral("0"), 72, y, 49, 16);
    txtStat[i]->setObjectName(QStringLiteral("txtStat(%1)").arg(i));
    txtStat[i]->setNumeric(true);
    // The filter lets eventFilter see focus leave each stat box.
    txtStat[i]->installEventFilter(this);
  }
  NAME_CONTROL(lblFuerza);
  NAME_CONTROL(lblDefenza);
  NAME_CONTROL(lblMagia);
  NAME_CONTROL(lblVelocidad);
  NAME_CONTROL(lblSuerte);

  NEW_CONTROL(cmdGuardar, QStringLiteral("Guardar"), this);
  cmdGuardar->setAutoDefault(false);
  cmdGuardar->setGeometry(8, 380, 89, 22);

  masc_ = new BarBinding(scrlMasc, lblSpriteMasc);
  fem_ = new BarBinding(scrlFem, lblSpriteFem);
  // The map binding has no label of its own. Its onValue rewrites lblMapa with the map's name
  // instead.
  map_ = new BarBinding(scrlMapa, nullptr);
  map_->onValue = [this](std::int32_t) { ShowMapName(); };

  connect(cmdGuardar, &QPushButton::clicked, this, &frmClassEditor::cmdGuardar_Click);
  // The previews are drawn only in tmrSprite_Timer. They follow the bars on its ticks, not on each
  // bar change.
  tmrSprite = new platform::Timer(50, true, this);
  connect(tmrSprite, &platform::Timer::timer, this, &frmClassEditor::tmrSprite_Timer);
}

QGroupBox* frmClassEditor::buildSpriteFrame(const QString& caption, int x, int index, SheetCellView*& preview,
                                            QLabel*& label, platform::ScrollBar*& bar) {
  QGroupBox* frame = Frame(caption, framSprites, x, 16, 161, 129);
  QWidget* box = new QWidget(frame);
  box->setGeometry(48, 16, 69, 75);
  box->setAutoFillBackground(true);
  QPalette black = box->palette();
  black.setColor(QPalette::Window, Qt::black);
  box->setPalette(black);
  // Index 0 is the male box and index 1 the female box, as build passes them.
  pic[static_cast<std::size_t>(index)] = box;
  box->setObjectName(QStringLiteral("pic(%1)").arg(index));
  // The preview shows one 32×64 cell, placed at 16,8 inside the 69×75 black box.
  preview = new SheetCellView(kSpriteWidth, kSpriteHeight, box);
  preview->move(16, 8);
  label = Caption(QStringLiteral("0"), frame, 120, 88, 33, 17);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bar = Bar(frame, 8, 104, 145);
  bar->setMin(0);
  // Values run from 0 to 500, and a page click moves the bar by 20.
  bar->setMax(kMaxSprite);
  bar->setLargeChange(20);
  return frame;
}

void frmClassEditor::fill() {
  const CharacterClass& record = std::as_const(Classes)(editClassID_);
  txtNombre->setText(record.Name.trimmed());
  // Desc stores line breaks as "[nl]". They become real newlines for editing and are turned back
  // in cmdGuardar_Click.
  txtDescripcion->setWholeText(record.Desc.trimmed().replace(QStringLiteral("[nl]"), QStringLiteral("\n")));
  // The sheet is loaded on each fill. A failed load leaves an empty Surface rather than stopping
  // fill.
  picSprites = platform::Surface::loadBitmap(platform::ResolvePath(QStringLiteral("\\GFX\\sprites.bmp")),
                                             kSpriteSheetPixels)
                   .value_or(platform::Surface());
  picSpriteMasc->setSheet(picSprites);
  picSpriteFem->setSheet(picSprites);
  // Bars hold 16-bit values: a larger table is reached up to the bar's end.
  scrlMapa->setMax(static_cast<std::int16_t>(
      std::clamp<std::int64_t>(MaxMaps, 1, std::numeric_limits<std::int16_t>::max())));
  map_->show(record.StartMap);
  txtX->setText(QString::number(record.StartX));
  txtY->setText(QString::number(record.StartY));
  const std::int32_t stats[] = {record.Str, record.Def, record.Magi, record.Speed, record.Luck};
  for (std::size_t i = 0; i < txtStat.size(); ++i) {
    txtStat[i]->setText(QString::number(stats[i]));
  }
  masc_->show(record.MaleSprite);
  fem_->show(record.FemaleSprite);
  // ShowMapName runs last, so lblMapa matches the map value set above.
  ShowMapName();
}

void frmClassEditor::ShowMapName() {
  const std::int32_t map = map_->value();
  // A map missing from MapRecords shows its number with an empty name, for example "7: ".
  const QString name = MapRecords.contains(map) ? std::as_const(MapRecords)(map).Name.trimmed() : QString();
  lblMapa->setText(QString::number(map) + QStringLiteral(": ") + name);
}

void frmClassEditor::tmrSprite_Timer() {
  // A male bar value of 3 shows the cell at x 96, y 192, which is the standing frame facing down.
  picSpriteMasc->showBlock(kPreviewColumn, std::int64_t{kSpriteHeight} * masc_->value());
  picSpriteFem->showBlock(kPreviewColumn, std::int64_t{kSpriteHeight} * fem_->value());
}

bool frmClassEditor::eventFilter(QObject* watched, QEvent* event) {
  // A stat box left with a text that is not a number holds 0.
  if (event->type() == QEvent::FocusOut) {
    for (platform::EditBox* box : txtStat) {
      // Only the stat box that lost focus is checked. A text that StrictNumber rejects, such as
      // "12x", is replaced by "0".
      if (watched == box && !platform::StrictNumber(box->text())) {
        box->setText(QStringLiteral("0"));
      }
    }
  }
  // The event is passed on, so focus changes carry on as usual.
  return QWidget::eventFilter(watched, event);
}

void frmClassEditor::cmdGuardar_Click() {
  // With an empty name nothing is sent and no message appears; the editor stays open.
  if (txtNombre->text().isEmpty()) {
    return;
  }
  const std::optional<Byte> x = Coordinate(*txtX);
  const std::optional<Byte> y = Coordinate(*txtY);
  // Both coordinates are checked before any stat is read. Either failure stops the save and leaves
  // the window open.
  if (!x || !y) {
    platform::MsgBox(QStringLiteral("Revisa las coordenadas"), platform::vbOKOnly);
    return;
  }
  std::int32_t stats[5] = {};
  for (std::size_t i = 0; i < txtStat.size(); ++i) {
    // The stats are read in order, and the first box ReadNumberBox refuses ends the save with
    // nothing sent.
    const std::optional<std::int32_t> stat = ReadNumberBox(*txtStat[i], QString::fromUtf8(kStatCaptions[i]));
    if (!stat) {
      return;
    }
    stats[i] = *stat;
  }
  ClassUpdate update;
  update.index = editClassID_;
  update.name = txtNombre->text();
  // Newlines go back to "[nl]", the form fill expects when it reads Desc.
  update.description = txtDescripcion->text().replace(u'\n', QStringLiteral("[nl]"));
  update.maleSprite = masc_->value();
  update.femaleSprite = fem_->value();
  update.startMap = map_->value();
  update.startX = *x;
  update.startY = *y;
  update.str = stats[0];
  update.def = stats[1];
  update.magi = stats[2];
  update.speed = stats[3];
  update.luck = stats[4];
  // Only the update is sent; Classes is not written here. The window then unloads.
  SendUpdateClass(update);
  Unload();
}

// The title bar's close discards what was changed.
void frmClassEditor::closeEvent(QCloseEvent* event) {
  // The close is ignored so that Unload handles the teardown, and the edits are dropped.
  event->ignore();
  Unload();
}

void OpenClassEditor(std::int16_t index) {
  // An editor that is already loaded keeps its class, and this request is dropped.
  if (frmClassEditor::isLoaded()) {
    return;
  }
  frmClassEditor& editor = frmClassEditor::get();
  // The index must be set before fill, because fill reads Classes at that index.
  editor.setEditClassID(index);
  editor.fill();
  // The editor is owned by the game window when that window is loaded.
  if (frmSolvane::isLoaded()) {
    platform::SetOwner(editor, &frmSolvane::get());
  }
  CenterOnScreen(editor);
  // This call blocks until the editor is closed.
  platform::ShowModal(editor);
}
