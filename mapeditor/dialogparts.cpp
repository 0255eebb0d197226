/*
 * Builds the frame and controls that the map editor's small dialogs share, and the rules that move
 * values between parameters and scroll bars. EditorDialog sets its window frame by Frame kind and
 * swallows keys and frame close requests; the free functions place controls at fixed pixel
 * positions. StoringBars ties three bars, three labels and three Byte parameters: take() fills the
 * bars without storing, and from then on each bar change rewrites its label and stores into its
 * parameter. FillNameList at a dialog's opening and ChosenName at its Ok work as a pair.
 */
#include "mapeditor/dialogparts.h"

#include "frontend/designedlook.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/faces.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabWidget>

EditorDialog::EditorDialog(const QString& caption, int width, int height, Frame frame) : frame_(frame) {
  const QSize size(width, height);
  if (frame == Frame::Sizable) {
    platform::SetFrame(*this, {.border = platform::Border::Sizable, .startUp = platform::StartUp::CenterScreen}, size);
  } else {
    platform::SetFrame(*this,
                       {.border = platform::Border::FixedSingle,
                        .controlBox = frame == Frame::FixedWithClose,
                        .minButton = false,
                        .maxButton = false,
                        .startUp = platform::StartUp::CenterScreen},
                       size);
  }
  setWindowTitle(caption);
  // The dialogs name no face of their own: Windows' dialog default.
  setFont(platform::DefaultFace());
}

void EditorDialog::closeEvent(QCloseEvent* event) {
  // The buttons hide or unload the window themselves; only a request from the frame arrives here.
  event->ignore();
  if (frame_ != Frame::Fixed) {
    closeBox();
  }
}

// Accepting every key keeps it from passing on to the parent widget, so Esc or Enter act nowhere.
void EditorDialog::keyPressEvent(QKeyEvent* event) { event->accept(); }

QWidget* SingleTab(QWidget& window, const QString& caption) {
  auto* tabs = new QTabWidget(&window);
  // A 6-pixel margin on every side: a 300 × 180 window gets a 288 × 168 tab widget.
  tabs->setGeometry(6, 6, window.width() - 12, window.height() - 12);
  auto* page = new QWidget;
  tabs->addTab(page, caption);
  return page;
}

platform::Label* DialogLabel(const QString& text, QWidget* parent, int x, int y, int width, int height) {
  auto* label = new platform::Label(text, parent);
  label->setGeometry(x, y, width, height);
  return label;
}

platform::ScrollBar* HorizontalBar(QWidget* parent, int x, int y, int width) {
  auto* bar = new platform::ScrollBar(Qt::Horizontal, parent);
  bar->setGeometry(x, y, width, 17);
  return bar;
}

QPushButton* DialogButton(const QString& caption, QWidget* parent, int x, int y, int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(x, y, width, height);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

namespace {

// Saturates to int16; 40,000 becomes 32,767 and -40,000 becomes -32,768.
std::int16_t ToBar(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

void SetBarRange(platform::ScrollBar& bar, std::int64_t min, std::int64_t max) {
  bar.setMin(ToBar(min));
  // max is first raised to min, so a top below the bottom (min 0, max -1) gives the range 0..0
  // rather than an inverted one.
  bar.setMax(ToBar(std::max(min, max)));
}

void ShowParameter(platform::ScrollBar& bar, std::int32_t& parameter) {
  if (parameter < bar.min()) {
    parameter = bar.min();
  }
  // Compared in 64 bits before narrowing; a parameter of 300 on a 0..255 bar shows 255 while the
  // parameter stays 300.
  bar.setValue(ToBar(std::min<std::int64_t>(parameter, bar.max())));
}

QString NumberAndName(std::int64_t number, const QString& name) {
  return QString::number(number) + QStringLiteral(" - ") + name.trimmed();
}

void PlaceDialog(QWidget& dialog) {
  // Owned by the window it blocks: kept over it, and minimised and brought back with it.
  if (frmMapEditor::isLoaded()) {
    platform::SetOwner(dialog, &frmMapEditor::get());
  } else if (frmSolvane::isLoaded()) {
    platform::SetOwner(dialog, &frmSolvane::get());
  }
  CenterOnScreen(dialog);
}

StoringBars::StoringBars(std::array<platform::ScrollBar*, 3> bars, std::array<platform::Label*, 3> labels,
                         std::array<Byte*, 3> parameters, std::function<QString(std::int16_t)> labelText)
    : bars_(bars), labels_(labels), parameters_(parameters), labelText_(std::move(labelText)) {
  for (std::size_t row = 0; row < bars_.size(); ++row) {
    // The row is captured, so one handler serves all three bars; with the bar as context object,
    // the connection goes when the bar does.
    QObject::connect(bars_.at(row), &platform::ScrollBar::change, bars_.at(row), [this, row] { changed(row); });
  }
}

void StoringBars::take(const std::array<std::int64_t, 3>& maxima) {
  // taking_ stops changed() from storing: showing a parameter beyond the bar's range must not
  // write the capped value back.
  taking_ = true;
  for (std::size_t row = 0; row < bars_.size(); ++row) {
    SetBarRange(*bars_.at(row), 0, maxima.at(row));
    ShowParameter(*bars_.at(row), *parameters_.at(row));
    // Called directly so every label is written during the opening, whether or not setting the
    // bar's value raised a change.
    changed(row);
  }
  taking_ = false;
}

void StoringBars::changed(std::size_t row) {
  const std::int16_t value = bars_.at(row)->value();
  labels_.at(row)->setCaption(labelText_(value));
  if (!taking_) {
    *parameters_.at(row) = static_cast<Byte>(value);
  }
}

void StoringBars::store() {
  for (std::size_t row = 0; row < bars_.size(); ++row) {
    *parameters_.at(row) = static_cast<Byte>(bars_.at(row)->value());
  }
}

void StoringBars::closeWith(QPushButton& ok, QPushButton& cancel, const std::function<void()>& unload) {
  QObject::connect(&ok, &QPushButton::clicked, &ok, [this, unload] {
    store();
    unload();
  });
  QObject::connect(&cancel, &QPushButton::clicked, &cancel, [this, unload] {
    // Cancelar writes 0 into all three parameters, because the bars have already stored each move
    // made while the dialog was open.
    reset();
    unload();
  });
}

void StoringBars::reset() {
  for (platform::ScrollBar* bar : bars_) {
    bar->setValue(0);
  }
  // store() puts every parameter at 0, whatever signals the bars raised.
  store();
}

int FillNameList(platform::ListBox& list, const QStringList& names, const QString& stored) {
  list.clear();
  const QString wanted = stored.trimmed();
  int found = -1;
  for (const QString& name : names) {
    // found < 0 keeps the first match when two names differ only in letter case.
    if (found < 0 && name.compare(wanted, Qt::CaseInsensitive) == 0) {
      // listCount() before addItem is the index this name is about to take.
      found = list.listCount();
    }
    list.addItem(name);
  }
  list.setListIndex(found);
  return found;
}

QString ChosenName(const platform::ListBox& list, int storedIndex, const QString& stored) {
  // The stored spelling survives only while the matched entry is still chosen: stored "x" matched
  // at index 2 stays "x" if index 2 remains chosen; choosing another entry returns that entry's
  // text.
  if (storedIndex >= 0 && list.listIndex() == storedIndex) {
    return stored;
  }
  return list.text();
}
