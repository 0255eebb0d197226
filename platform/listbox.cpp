#include "platform/listbox.h"

#include "platform/showntext.h"

#include <QMouseEvent>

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
