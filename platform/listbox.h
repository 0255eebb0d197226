#pragma once

#include "platform/showntext.h"

#include <QComboBox>
#include <QListWidget>

namespace platform {

// A list box with the Windows control's ListIndex: -1 means none, and a change of it, by the user or from code,
// fires click. Taking the focus chooses nothing: a list without a chosen entry keeps -1 until one is chosen (the
// arrow keys then start at the first entry). A left double click anywhere in the list, on an entry or below the
// last one, fires dblClick.
class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent = nullptr);

  void addItem(const QString& text);
  void clear();
  int listCount() const { return count(); }
  QString list(int index) const;
  int listIndex() const { return currentRow(); }
  void setListIndex(int index);
  // The text of the chosen entry, "" when none.
  QString text() const { return list(listIndex()); }

 signals:
  void click();
  void dblClick();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A drop-down list (the Windows combo box of the list style), with the same ListIndex rule.
class ComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ComboBox(QWidget* parent = nullptr);

  void addItem(const QString& text) { QComboBox::addItem(ShownText(text)); }
  int listCount() const { return count(); }
  QString list(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }
  int listIndex() const { return currentIndex(); }
  void setListIndex(int index) { setCurrentIndex(index >= 0 && index < count() ? index : -1); }
  QString text() const { return list(listIndex()); }

 signals:
  void click();
};

}  // namespace platform
