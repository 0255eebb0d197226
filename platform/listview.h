#pragma once

#include <cstdint>

#include <QTreeWidget>

namespace platform {

// A list view in report style with two columns: each row has its text, one sub-item in the second column and a tag
// of its own. Rows are plain text. "The selected row" is the selection, not Qt's current row, which the view sets
// by itself when it takes the focus: after a rebuild no row is selected until the user or the code picks one.
// Rows count from 0 here. A text longer than a control lays out keeps its start (ShownText).
class ListView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ListView(QWidget* parent = nullptr);

  // The two column headers and their widths in pixels.
  void setColumns(const QString& first, int firstWidth, const QString& second, int secondWidth);

  void clear();
  // Adds a row at the end and returns its index.
  int addRow(const QString& text, const QString& subItem, std::int64_t tag);
  int rowCount() const { return topLevelItemCount(); }
  // Rows outside the list read as "" and tag 0; setting one does nothing.
  QString rowText(int row) const;
  QString subItem(int row) const;
  void setSubItem(int row, const QString& text);
  std::int64_t tag(int row) const;

  // The selected row, -1 for none; selecting -1 (or a row outside the list) clears the selection.
  int selectedRow() const;
  void selectRow(int row);

 signals:
  // A left double click on a row, after the row was selected.
  void dblClick();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace platform
