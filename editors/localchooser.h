#pragma once

#include "platform/listbox.h"

#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// Shows a quest or class window modally, owned by the admin panel when it is loaded and centred on it; returns once
// the window has gone.
void ShowModalOverAdminPanel(QWidget& window);

// The frame of the small choosers over the client's own tables (quests, skills, classes): one list of records and
// the buttons under it, at designed places. A row counts as chosen only once it is selected: a row made current
// without a selection chooses nothing.
class LocalChooser : public QWidget {
  Q_OBJECT

 public:
  // The chosen row (0 for the first), -1 when none is.
  int chosenRow() const;

 protected:
  // How the window's border behaves: resizable with a close box, fixed with a close box, or fixed without one
  // (then a close request and Esc do nothing: its buttons are its only ways out).
  enum class Border { Sizable, Fixed, FixedNoCloseBox };
  LocalChooser(const QString& caption, int width, int height, Border border);

  platform::ListBox* makeList(int x, int y, int width, int height);
  QPushButton* makeButton(const QString& caption, int x, int y, int width, int height);
  // Puts these rows in the list, none chosen.
  void setRows(const QStringList& rows);

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // What a close request does where the window has a close box.
  virtual void closeRequested() {}

 private:
  Border border_;
  platform::ListBox* list_ = nullptr;
};
