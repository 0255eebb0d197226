#include "platform/listbox.h"

#include "platform/showntext.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace platform {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(SingleSelection);
  connect(this, &QListWidget::currentRowChanged, this, [this](int) { emit click(); });
}

void ListBox::addItem(const QString& text) {
  // Items are plain text whatever they hold.
  auto* item = new QListWidgetItem(ShownText(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  QListWidget::addItem(item);
}

void ListBox::clear() {
  const QSignalBlocker quiet(this);
  QListWidget::clear();
}

QString ListBox::list(int index) const {
  const QListWidgetItem* entry = index >= 0 ? item(index) : nullptr;
  return entry != nullptr ? entry->text() : QString();
}

void ListBox::setListIndex(int index) {
  setCurrentRow(index >= 0 && index < count() ? index : -1);
}

// Qt makes the first entry current when a list without one takes the focus by the keyboard or by its window's
// activation; that would be ListIndex 0 with nothing chosen, and Down would go to the second entry.
void ListBox::focusInEvent(QFocusEvent* event) {
  if (currentRow() >= 0) {
    QListWidget::focusInEvent(event);
    return;
  }
  const QSignalBlocker quiet(this);
  QListWidget::focusInEvent(event);
  if (currentRow() >= 0) {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

// Qt reports a double click only on an entry (itemDoubleClicked); the list's own event covers the whole list.
void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) {
    emit dblClick();
  }
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit click(); });
}

}  // namespace platform
