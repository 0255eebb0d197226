/*
 * Lays out the borderless 400×400 bank window and carries out its deposit and withdraw clicks.
 * FillBankLists copies InventoryRows and BankRows into the two lists. A click on either action
 * label locks both labels and sends one request. Request builds that request from the selected
 * row, whose 1-based slot picks the item. Timer1 unlocks the labels on its ticks, and Close stops
 * it before unloading.
 */
#include "gamewindow/frmbank.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "dispatch/bankservices.h"
#include "frontend/designedlook.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QPainter>

namespace {

// Only items of this Type ask for an amount; every other type sends "0".
constexpr int kCurrency = 12;
// An amount longer than this is asked for again.
constexpr qsizetype kLongestAmount = 10;

// The window is the Qt parent, so it owns each label made here.
platform::Label* Action(const QString& caption, QRect place, QWidget* parent) {
  auto* label = new platform::Label(caption, parent);
  label->setHotArea(true, platform::Label::SkinnedCaption::Drawn);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(place);
  return label;
}

}  // namespace

frmBank::frmBank() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {400, 400});
  setWindowTitle(QStringLiteral("Cofre"));
  NEW_CONTROL(lblBank, QStringLiteral("BankName"), this)->setGeometry(0, 10, 400, 22);
  lblBank->setAlignment(Qt::AlignCenter);
  lblBank->setForeColor(0xFFFFFF);
  QFont bold = lblBank->font();
  bold.setBold(true);
  bold.setPixelSize(14);
  lblBank->setFont(bold);
  NEW_CONTROL(lstInventory, this)->setGeometry(16, 58, 178, 276);
  NEW_CONTROL(lstBank, this)->setGeometry(206, 58, 178, 276);
  SET_CONTROL(Label1, Action(QStringLiteral("Depositar"), QRect(16, 342, 100, 24), this));
  SET_CONTROL(Label2, Action(QStringLiteral("Cerrar"), QRect(150, 342, 100, 24), this));
  SET_CONTROL(Label3, Action(QStringLiteral("Retirar"), QRect(284, 342, 100, 24), this));
  NEW_CONTROL(lblMsg, this)->setGeometry(8, 372, 384, 20);
  lblMsg->setAlignment(Qt::AlignCenter);
  lblMsg->setForeColor(0x00FF00);
  // Each tick re-enables both labels, so a lock lasts only until the next tick: a click 2.5 s
  // after a tick stays locked for 0.5 s.
  Timer1 = new platform::Timer(3000, true, this);
  connect(Timer1, &platform::Timer::timer, this, [this] {
    Label3->setEnabled(true);
    Label1->setEnabled(true);
  });
  // Deposit locks and then sends, while withdraw sends and then locks. Either way both labels end
  // up locked, even when Request returns early.
  connect(Label1, &platform::Label::click, this, [this] {
    Lock();
    BankItems();
  });
  connect(Label3, &platform::Label::click, this, [this] {
    InvItems();
    Lock();
  });
  connect(Label2, &platform::Label::click, this, &frmBank::Close);
  // Connected before the skin file is loaded, so a picture change caused by that load also
  // switches the captions to skinned.
  connect(this, &platform::PictureBox::pictureChanged, this, [this] {
    for (platform::Label* label : {Label1, Label2, Label3}) {
      label->setSkinned(hasPicture());
    }
  });
  platform::LoadSkinFile(*this, QStringLiteral("GUI\\Banco.jpg"));
}

void frmBank::FillBankLists() {
  lstInventory->clear();
  lstBank->clear();
  for (const QString& row : InventoryRows()) {
    lstInventory->addItem(row);
  }
  for (const QString& row : BankRows()) {
    lstBank->addItem(row);
  }
  // Selecting row 0 makes a click right after a fill act on slot 1.
  lstBank->setListIndex(0);
  lstInventory->setListIndex(0);
}

void frmBank::Lock() {
  Label3->setEnabled(false);
  Label1->setEnabled(false);
}

void frmBank::BankItems() { Request(*lstInventory, true); }

void frmBank::InvItems() { Request(*lstBank, false); }

// With no row selected (index -1) nothing is sent. Row index 2 becomes slot 3.
void frmBank::Request(platform::ListBox& list, bool deposit) {
  if (list.listIndex() < 0) {
    return;
  }
  const int slot = list.listIndex() + 1;
  const std::int32_t item =
      deposit ? GetPlayerInvItemNum(LocalPlayerIndex, slot) : GetPlayerBankItemNum(LocalPlayerIndex, slot);
  // An empty slot (item 0) and any number outside 1..MaxItems or missing from Items send nothing.
  if (item <= 0 || item > MaxItems || !Items.contains(item)) {
    return;
  }
  const auto send = deposit ? &SendBankDeposit : &SendBankWithdraw;
  const Item& record = std::as_const(Items)(item);
  if (record.Type != kCurrency) {
    send(slot, QStringLiteral("0"));
    return;
  }
  const std::int32_t amount =
      deposit ? GetPlayerInvItemValue(LocalPlayerIndex, slot) : GetPlayerBankItemValue(LocalPlayerIndex, slot);
  const QString name = record.Name.trimmed();
  const QString prompt = QStringLiteral("Tienes ") + name + QStringLiteral(" (") + QString::number(amount) +
                         (deposit ? QStringLiteral(") Que cantidad quieres depositar?")
                                  : QStringLiteral(") Que cantidad quieres retirar?"));
  const QString title = (deposit ? QStringLiteral("Deposit ") : QStringLiteral("Withdraw ")) + name;
  QString answer;
  // Asks again while the answer is a number longer than ten characters, blanks included:
  // "12345678901" asks again and "500" stops. An answer that is not a number ends the loop and
  // sends nothing.
  do {
    answer = platform::InputBox(prompt, title, QStringLiteral("0"), mapToGlobal(QPoint(0, 0)));
  } while (platform::StrictNumber(answer) && answer.size() > kLongestAmount);
  if (!platform::StrictNumber(answer)) {
    return;
  }
  // The server reads the amount itself: it goes as typed, blanks and all.
  send(slot, answer);
}

void frmBank::Close() {
  // Stopped first, so no later tick re-enables the labels of an unloaded window.
  Timer1->setEnabled(false);
  Unload();
}

// A window-manager close (Alt+F4 reaches a window without a frame) is "Cerrar".
void frmBank::closeEvent(QCloseEvent* event) {
  // Ignoring the event leaves the unloading to Close, so every way of closing also stops the
  // timer.
  event->ignore();
  Close();
}

// The headers sit over the list columns (x 16 and 206). They span y 36 to 56, ending just above
// the lists' top at 58.
void frmBank::paintDesignedLook(QPainter& painter) {
  PaintLoginFormLook(painter, rect(), QString());
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(230, 200, 140));
  painter.drawText(QRect(16, 36, 178, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Inventario"));
  painter.drawText(QRect(206, 36, 178, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Cofre"));
}
