/*
 * Gives the chooser windows their frame, their list and buttons, and the rule for which row counts
 * as chosen, and also hosts ShowModalOverAdminPanel. makeList keeps the list pointer that
 * chosenRow and setRows use, so setRows needs makeList to have run first. chosenRow gives -1 when
 * there is no list.
 */
#include "editors/localchooser.h"

#include "editors/frmadmin.h"
#include "platform/windowframe.h"
#include "platform/windowing.h"

#include <QCloseEvent>
#include <QKeyEvent>

void ShowModalOverAdminPanel(QWidget& window) {
  if (frmadmin::isLoaded()) {
    platform::SetOwner(window, &frmadmin::get());
  }
  platform::CenterOnOwner(window);
  platform::ShowModal(window);
}

LocalChooser::LocalChooser(const QString& caption, int width, int height, Border border) : border_(border) {
  // Only the Sizable kind gets minimise and maximise buttons, and only FixedNoCloseBox loses the
  // control box.
  const bool sizable = border == Border::Sizable;
  platform::SetFrame(*this, {.border = sizable ? platform::Border::Sizable : platform::Border::FixedSingle,
                             .controlBox = border != Border::FixedNoCloseBox,
                             .minButton = sizable,
                             .maxButton = sizable},
                     {width, height});
  setWindowTitle(caption);
}

int LocalChooser::chosenRow() const {
  if (list_ == nullptr) {
    return -1;
  }
  const QListWidgetItem* current = list_->currentItem();
  // A row counts only when it is both current and selected, so a current row without a selection
  // gives -1.
  return current != nullptr && current->isSelected() ? list_->currentRow() : -1;
}

platform::ListBox* LocalChooser::makeList(int x, int y, int width, int height) {
  list_ = new platform::ListBox(this);
  list_->setGeometry(x, y, width, height);
  return list_;
}

QPushButton* LocalChooser::makeButton(const QString& caption, int x, int y, int width, int height) {
  auto* button = new QPushButton(caption, this);
  button->setAutoDefault(false);
  button->setGeometry(x, y, width, height);
  return button;
}

void LocalChooser::setRows(const QStringList& rows) {
  list_->clear();
  for (const QString& row : rows) {
    list_->addItem(row);
  }
  list_->setListIndex(-1);
}

// The close is always refused. A window with a close box passes the request on to closeRequested,
// which by default does nothing, so each subclass decides whether to unload.
void LocalChooser::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (border_ != Border::FixedNoCloseBox) {
    closeRequested();
  }
}

void LocalChooser::keyPressEvent(QKeyEvent* event) {
  // Esc and Enter that no control takes do nothing (a dialog would close or press a button).
  event->accept();
}
