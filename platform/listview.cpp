/*
 * Implements the two-column report list on QTreeWidget, with each row a flat top-level item. The
 * first column holds the row's tag under a user data role. Every row accessor goes through
 * topLevelItem, so an index outside the list yields null and the empty or zero default. The
 * selection is kept apart from the current item.
 */
#include "platform/listview.h"

#include "platform/showntext.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace platform {

namespace {

// The tag lives on column 0 under this role, so it stays with the item whatever its texts become.
constexpr int kTagRole = Qt::UserRole;

}  // namespace

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  // No root decoration and no expanding, so the top-level items behave as plain rows.
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectRows);
  setEditTriggers(NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
}

void ListView::setColumns(const QString& first, int firstWidth, const QString& second, int secondWidth) {
  setHeaderLabels({first, second});
  setColumnWidth(0, firstWidth);
  setColumnWidth(1, secondWidth);
}

void ListView::clear() { QTreeWidget::clear(); }

int ListView::addRow(const QString& text, const QString& subItem, std::int64_t tag) {
  auto* row = new QTreeWidgetItem(QStringList{ShownText(text), ShownText(subItem)});
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  row->setData(0, kTagRole, QVariant::fromValue<qlonglong>(tag));
  addTopLevelItem(row);
  // The new item went in last, so its index is the count less one: with two rows before, it
  // returns 2.
  return rowCount() - 1;
}

QString ListView::rowText(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->text(0) : QString();
}

QString ListView::subItem(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->text(1) : QString();
}

void ListView::setSubItem(int row, const QString& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setText(1, ShownText(text));
  }
}

std::int64_t ListView::tag(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item != nullptr ? item->data(0, kTagRole).toLongLong() : 0;
}

int ListView::selectedRow() const {
  const QList<QTreeWidgetItem*> chosen = selectedItems();
  // Single selection leaves at most one selected item, and its top-level index is the row.
  return chosen.isEmpty() ? -1 : indexOfTopLevelItem(chosen.front());
}

void ListView::selectRow(int row) {
  // Clearing first means a row outside the list, where topLevelItem gives null, ends with nothing
  // selected.
  clearSelection();
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setSelected(true);
    // NoUpdate moves the current item without changing the selection just set.
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
  }
}

// Qt's itemDoubleClicked needs the press that began the double click on the same row; the Windows control reports
// any left double click on a row.
void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  // itemAt is null below the last row, so a double click there fires nothing.
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr) {
    emit dblClick();
  }
}

}  // namespace platform
