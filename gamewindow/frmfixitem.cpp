/*
 * Lists the player's inventory slots in a drop-down and asks the server to repair the chosen slot
 * when "Reparar items" is clicked. FillItems must run before each showing so the list matches the
 * current inventory; row i holds slot i + 1, and that slot number is what the click sends. The two
 * action labels switch between skinned and plain drawing whenever the window's picture changes.
 */
#include "gamewindow/frmfixitem.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/records.h"
#include "core/tables.h"
#include "frontend/designedlook.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QPainter>

frmFixItem::frmFixItem() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterScreen), {401, 401});
  setWindowTitle(QStringLiteral("Fix Item"));
  CenterOnScreen(*this);
  // The colour value is in blue-green-red byte order, as its note shows.
  setBackColor(0x80C0FF);  // RGB(255, 192, 128)
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(8.25);
  NEW_CONTROL(Label1, QStringLiteral("Elije el items que quieres reparar"), this)->setGeometry(32, 112, 156, 15);
  Label1->setForeColor(0xFFFFFF);
  Label1->setFont(arial);
  NEW_CONTROL(cmbItem, this)->setGeometry(32, 129, 231, 20);
  QFont verdana(QStringLiteral("Verdana"));
  verdana.setPointSizeF(6.75);
  verdana.setBold(true);
  cmbItem->setFont(verdana);
  // Grey, black text: a closed drop-down list paints with the button colours, its open list with the base ones.
  QPalette colours = cmbItem->palette();
  colours.setColor(QPalette::Button, QColor(192, 192, 192));
  colours.setColor(QPalette::Base, QColor(192, 192, 192));
  colours.setColor(QPalette::ButtonText, Qt::black);
  colours.setColor(QPalette::Text, Qt::black);
  cmbItem->setPalette(colours);
  NEW_CONTROL(chkFix, QStringLiteral("Reparar items"), this);
  chkFix->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  chkFix->setForeColor(0xFFFFFF);
  chkFix->setAlignment(Qt::AlignCenter);
  chkFix->setGeometry(32, 160, 83, 16);
  chkFix->setFont(arial);
  NEW_CONTROL(picCancel, QStringLiteral("Regresar al Juego"), this);
  picCancel->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  picCancel->setForeColor(0xFFFFFF);
  picCancel->setAlignment(Qt::AlignCenter);
  picCancel->setGeometry(144, 160, 92, 22);
  picCancel->setFont(arial);
  connect(chkFix, &platform::Label::click, this, [this] {
    if (cmbItem->listIndex() >= 0) {
      // Rows follow slots from 1, so row 0 sends slot 1; an index of -1, with nothing chosen,
      // sends nothing.
      SendFixItem(cmbItem->listIndex() + 1);
    }
  });
  connect(picCancel, &platform::Label::click, this, [] { Unload(); });
  // Connected before the skin loads below, so the picture those loads set reaches both labels.
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    chkFix->setSkinned(hasPicture());
    picCancel->setSkinned(hasPicture());
  });
  platform::LoadSkinFile(*this, QStringLiteral("GUI\\Arreglaritems.jpg"));
  platform::LoadSkin(*this, QStringLiteral("GUI\\FixItems"));
}

void frmFixItem::FillItems() {
  cmbItem->clear();
  for (int i = 1; i <= kInventorySlots; ++i) {
    const std::int32_t item = GetPlayerInvItemNum(LocalPlayerIndex, i);
    // An empty slot still gets a row, which keeps row and slot numbers aligned.
    if (item <= 0) {
      cmbItem->addItem(QStringLiteral("Vacio"));
    } else {
      // An item number missing from Items shows as "?"; a name such as "Espada  " in slot 3 shows
      // as "3: Espada".
      const QString name = Items.contains(item) ? std::as_const(Items)(item).Name.trimmed() : QStringLiteral("?");
      cmbItem->addItem(QString::number(i) + QStringLiteral(": ") + name);
    }
  }
  // Selects the first row, so a click on "Reparar items" has a slot at once.
  cmbItem->setListIndex(0);
}

// A window-manager close is "Regresar al Juego".
void frmFixItem::closeEvent(QCloseEvent* event) {
  event->ignore();
  Unload();
}

void frmFixItem::paintDesignedLook(QPainter& painter) {
  PaintLoginFormLook(painter, rect(), QStringLiteral("Reparar"));
}
