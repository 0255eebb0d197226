#pragma once

// What the attribute dialogs and the map properties dialog share: their window frame, their single tab, and the
// rules by which a bar takes a parameter and a label shows a record.

#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/scrollbar.h"
#include "platform/windowing.h"

#include "core/records.h"

#include <array>
#include <cstdint>
#include <functional>

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// The frame of the map editor's small dialogs. Only their buttons close them: Esc and Enter do nothing (a QDialog
// would reject on Esc and press a default button on Enter), and a close request from the frame is ignored unless
// the window has a close box, in which case closeBox() says what it does.
class EditorDialog : public QWidget {
  Q_OBJECT

 public:
  enum class Frame {
    Fixed,            // fixed single border, no close box
    FixedWithClose,   // fixed single border with a close box
    Sizable,          // the usual title-bar buttons, resizable
  };
  EditorDialog(const QString& caption, int width, int height, Frame frame = Frame::Fixed);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // What the close box does; only reached for frames that have one.
  virtual void closeBox() {}

 private:
  Frame frame_;
};

// The dialog's one tab, filling the window but for a margin; controls go on the page returned.
QWidget* SingleTab(QWidget& window, const QString& caption);

platform::Label* DialogLabel(const QString& text, QWidget* parent, int x, int y, int width, int height = 17);
platform::ScrollBar* HorizontalBar(QWidget* parent, int x, int y, int width);
// A push button that Enter never presses.
QPushButton* DialogButton(const QString& caption, QWidget* parent, int x, int y, int width = 75, int height = 25);

// A bar's range from a table's limits: both ends kept within the signed 16 bits a bar holds (a table of more than
// 32,767 records is offered up to 32,767), and a top below the bottom raised to it.
void SetBarRange(platform::ScrollBar& bar, std::int64_t min, std::int64_t max);

// A bar takes a parameter: a parameter below the bar's minimum is first raised to it (and keeps the raised value);
// one above its maximum is shown as the maximum and itself kept, so it changes only when "Ok" stores the bar.
void ShowParameter(platform::ScrollBar& bar, std::int32_t& parameter);
template <class Narrow>
void ShowParameter(platform::ScrollBar& bar, Narrow& parameter) {
  std::int32_t wide = parameter;
  ShowParameter(bar, wide);
  parameter = static_cast<Narrow>(wide);
}

// Centres a dialog on the screen.
void PlaceDialog(QWidget& dialog);

// "n - name", the record's name trimmed of its blanks.
QString NumberAndName(std::int64_t number, const QString& name);

// Three bars that store into byte parameters as they move (the class-block and arena dialogs), each with the
// label that shows its value.
class StoringBars {
 public:
  StoringBars(std::array<platform::ScrollBar*, 3> bars, std::array<platform::Label*, 3> labels,
              std::array<Byte*, 3> parameters, std::function<QString(std::int16_t)> labelText);

  // The opening: ranges 0..max, then the parameters shown and the labels written. Taking them stores nothing: a
  // value beyond a bar shows as its maximum and is kept until the bar moves or store() runs.
  void take(const std::array<std::int64_t, 3>& maxima);
  void store();
  // Every bar to 0, and 0 into every parameter.
  void reset();
  // "Ok" stores what the bars show and "Cancelar" resets them, each then closing the dialog with `unload`.
  void closeWith(QPushButton& ok, QPushButton& cancel, const std::function<void()>& unload);

 private:
  void changed(std::size_t row);

  std::array<platform::ScrollBar*, 3> bars_;
  std::array<platform::Label*, 3> labels_;
  std::array<Byte*, 3> parameters_;
  std::function<QString(std::int16_t)> labelText_;
  bool taking_ = false;
};

// Fills a list with names and selects the one that equals `stored` trimmed, letter case aside (the lists show
// names proper-cased, while a map may hold them as the file is spelt); returns its index, -1 for none.
int FillNameList(platform::ListBox& list, const QStringList& names, const QString& stored);

// The name that "Ok" stores from such a list: while the entry that matched the stored name is chosen, the stored
// name as it is spelt; otherwise the chosen entry's text ("" for none).
QString ChosenName(const platform::ListBox& list, int storedIndex, const QString& stored);

// Loads a dialog afresh, lets it take its parameters and shows it modally; returns once it has gone. A dialog that
// is open already is left as it is.
template <class Form>
void RunDialog() {
  if (Form::isLoaded()) {
    return;
  }
  Form& form = Form::get();
  form.takeParameters();
  PlaceDialog(form);
  platform::ShowModal(form);
}
