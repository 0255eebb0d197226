// The bank and shop messages and windows, and the server's two questions: what the handlers store and refuse,
// the rows and requests of the bank window driven with real clicks, and the shop driven the same way.
#include "../gamewindow/gamewindowfixture.h"
#include "rlesheet.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/messages.h"
#include "oneread.h"
#include "dispatch/bankservices.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmtrade.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"
#include "world/display.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <limits>

namespace {

// Test messages are written with bars, and each bar becomes the real field separator.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }
// Dispatches one whole message as if it had been read from the server, without the socket.
void Handle(const QString& text) { HandleServerMessage(M(text)); }

// "trade" with every offer's four numbers given by `offer(p, k)`, and these first two fields.
QString Trade(const QString& first, const QString& repair,
              const std::function<QString(int p, int k)>& offer = {}) {
  // The two leading fields come first, then 6 pages of 66 offers with four fields each: 2 + 1,584
  // = 1,586 fields.
  QString text = QStringLiteral("trade|") + first + u'|' + repair + u'|';
  for (int p = 1; p <= 6; ++p) {
    for (int k = 1; k <= 66; ++k) {
      // With no `offer` function, every offer is all zeros.
      text += offer ? offer(p, k) : QStringLiteral("0|0|0|0|");
    }
  }
  return text;
}

// "playerbank" with slot s holding item(s), amount s, durability 1.
QString PlayerBank(const std::function<int(int s)>& item, int count = 50) {
  // Three fields per slot, so the default 50 slots give 150 fields.
  QString text = QStringLiteral("playerbank|");
  for (int s = 1; s <= count; ++s) {
    text += QStringLiteral("%1|%2|1|").arg(item(s)).arg(s);
  }
  return text;
}

// Copies the rows so they can still be compared after a later message rebuilds the list.
QStringList Rows(const platform::ListBox& list) {
  QStringList rows;
  for (int i = 0; i < list.listCount(); ++i) {
    rows << list.list(i);
  }
  return rows;
}

// Names four items and map 1 on top of the game-window fixture, so bank and shop rows have text to
// show.
class Bank : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    Items(1).Name = QStringLiteral("Espada");
    Items(1).Type = 1;
    Items(2).Name = QStringLiteral("Oro");
    Items(2).Type = 12;
    Items(3).Name = QStringLiteral("Casco");
    Items(3).Type = 3;
    Items(4).Name = QStringLiteral("Pocion");
    Items(4).Type = 5;
    MapRecords(1).Name = QStringLiteral("Pueblo");
  }

  // Empties the modal hook and both box responders, so a test that fails midway leaves none of
  // them behind for the next test.
  void TearDown() override {
    platform::SetModalHook({});
    platform::SetInputBoxResponder({});
    platform::SetMsgBoxResponder({});
    GameWindowTest::TearDown();
  }

  // Handles "openbank" and runs `inside` while the bank shows; the bank is closed with "Cerrar" afterwards.
  void OpenBank(const std::function<void(frmBank&)>& inside) {
    bool ran = false;
    // The hook runs inside ShowModal's nested loop, so Handle() below returns only after the bank
    // has been closed.
    platform::SetModalHook([&](QWidget& form) {
      // Removed first, so that any modal box the bank opens from `inside` does not run the hook
      // again.
      platform::SetModalHook({});
      ran = true;
      auto* bank = qobject_cast<frmBank*>(&form);
      ASSERT_NE(bank, nullptr);
      inside(*bank);
      // `inside` may already have closed the bank; the close label is clicked only when it has
      // not.
      if (frmBank::isLoaded()) {
        QTest::mouseClick(bank->Label2, Qt::LeftButton);
      }
    });
    Handle(QStringLiteral("openbank|"));
    // `ran` proves that the bank was shown modally, and the next check proves that the close
    // unloaded it.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(frmBank::isLoaded());
  }

  void SetInv(int slot, int item, int amount) {
    SetPlayerInvItemNum(1, slot, item);
    SetPlayerInvItemValue(1, slot, amount);
  }
};

// --- Handlers ---------------------------------------------------------------------------------------------------

TEST_F(Bank, BankMessagesStoreTheOwnPlayersSlots) {
  // s % 5 gives slot 4 item 4, while slot 50 gets item 0 with amount 50, because 50 % 5 is 0.
  Handle(PlayerBank([](int s) { return s % 5; }));
  EXPECT_EQ(GetPlayerBankItemNum(1, 4), 4);
  EXPECT_EQ(GetPlayerBankItemValue(1, 50), 50);
  EXPECT_EQ(std::as_const(Players)(1).Bank(50).Dur, 1);
  // The update's fields are slot, item, amount and durability, as the three checks below read
  // them.
  Handle(QStringLiteral("PlayerBankUpdate|50|2|700|3|"));
  EXPECT_EQ(GetPlayerBankItemNum(1, 50), 2);
  EXPECT_EQ(GetPlayerBankItemValue(1, 50), 700);
  EXPECT_EQ(std::as_const(Players)(1).Bank(50).Dur, 3);
  EXPECT_FALSE(frmBank::isLoaded());
}

TEST_F(Bank, MalformedMessagesAreRefusedWholeWithNothingChanged) {
  // Every slot holds item 1, so any partial store of a refused message would show in the
  // comparison with `before`.
  Handle(PlayerBank([](int) { return 1; }));
  TradePages(1).Offers(1).GetItem = 3;
  const Table<ItemSlot> before = std::as_const(Players)(1).Bank;
  // Each message is wrong in exactly one way: a field count, an item or slot out of range, or a
  // number that overflows, such as 2147483648 (one past the largest 32-bit int) or 4294967296.
  const QString cases[] = {
      PlayerBank([](int) { return 2; }, 49) + QStringLiteral("2|2|"),       // 149 fields
      PlayerBank([](int s) { return s == 50 ? 5 : 2; }),                   // an item above MaxItems
      QStringLiteral("playerbank|2147483648|") + PlayerBank([](int) { return 2; }).mid(11),
      QStringLiteral("playerbankupdate|0|2|1|1|"),                         // slot outside 1..50
      QStringLiteral("playerbankupdate|51|2|1|1|"),
      QStringLiteral("playerbankupdate|3|5|1|1|"),                         // item above MaxItems
      QStringLiteral("playerbankupdate|3|2|1|"),                           // 3 fields
      QStringLiteral("playerbankupdate|3|2|4294967296|1|"),
      Trade(QStringLiteral("0"), QStringLiteral("1")).chopped(2),          // 1,585 fields
      Trade(QStringLiteral("0"), QStringLiteral("1"), [](int p, int k) {
        // Every other offer is valid and nonzero, so the only way offer 1 can stay 3 is if the
        // whole trade is refused because of its last field.
        return p == 6 && k == 66 ? QStringLiteral("0|0|0|2147483648|") : QStringLiteral("1|1|1|1|");
      }),
      Trade(QStringLiteral("9999999999"), QStringLiteral("1")),
      QStringLiteral("prompt|Seguro?|2147483648|"),
      QStringLiteral("prompt|Seguro?|"),
      QStringLiteral("spritechange|"),
      QStringLiteral("spritechange|2147483648|"),
  };
  // No case may get as far as asking the player, so any box at all fails the test.
  platform::SetMsgBoxResponder([](const platform::MsgBoxRequest& r) -> int {
    ADD_FAILURE() << "asked " << r.prompt.toStdString();
    return platform::vbYes;
  });
  for (const QString& message : cases) {
    Handle(message);
    EXPECT_EQ(std::as_const(Players)(1).Bank, before) << message.left(40).toStdString();
    EXPECT_EQ(std::as_const(TradePages)(1).Offers(1).GetItem, 3) << message.left(40).toStdString();
    // Offer 66 of page 6 stays 0, which shows that no trade case stored anything, not even its
    // first page.
    EXPECT_EQ(std::as_const(TradePages)(6).Offers(66).GetItem, 0) << message.left(40).toStdString();
    EXPECT_FALSE(frmTrade::isLoaded()) << message.left(40).toStdString();
  }
  // A refused message sends no reply either.
  EXPECT_EQ(Sent(), QStringList());
}

TEST_F(Bank, TradeStoresEveryOfferInItsPlaceAndShowsTheRepairButtonOnlyForOne) {
  const struct {
    const char* flag;
    bool repairs;
  } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"", false}, {"1.4", true}};
  for (const auto& c : cases) {
    // Offer k of page p carries p*1000+k, p, k and p+k, so every offer differs and a misplaced
    // store shows.
    Handle(Trade(QStringLiteral("7"), QString::fromUtf8(c.flag), [](int p, int k) {
      return QStringLiteral("%1|%2|%3|%4|").arg(p * 1000 + k).arg(p).arg(k).arg(p + k);
    }));
    ASSERT_TRUE(frmTrade::isLoaded()) << c.flag;
    EXPECT_EQ(frmTrade::get().picFixItems->isVisibleTo(&frmTrade::get()), c.repairs) << c.flag;
    EXPECT_EQ(std::as_const(TradePages)(1).Offers(1), (TradeOffer{1, 1001, 2, 1}));
    // The fields are not stored in the order they arrive: page 6 offer 66 arrives as 6066|6|66|72
    // and compares equal to {66, 6066, 72, 6}.
    EXPECT_EQ(std::as_const(TradePages)(6).Offers(66), (TradeOffer{66, 6066, 72, 6}));
    EXPECT_EQ(std::as_const(TradePages)(1).Selected, 1);
    EXPECT_EQ(std::as_const(TradePages)(2).Selected, 0);
    EXPECT_EQ(std::as_const(TradePages)(1).SelectedOffer, 1);
    // While the shop is open, the game window stays disabled; cancelling the shop enables it
    // again.
    EXPECT_FALSE(platform::IsWindowEnabled(window()));
    QTest::mouseClick(frmTrade::get().picCancel, Qt::LeftButton);
    EXPECT_FALSE(frmTrade::isLoaded());
    EXPECT_TRUE(platform::IsWindowEnabled(window()));
  }
}

TEST_F(Bank, RepliesGoOutExactlyAsFramed) {
  const QString sep(FieldSeparator);
  const QString end(MessageTerminator);
  EXPECT_EQ(OutgoingMessage(u"buysprite").text(), QStringLiteral("buysprite") + sep + end);

  struct Case {
    const char* message;
    int answer;  // 0: no box expected
    QStringList sent;
  };
  // A spritechange value of 0 or 2 buys without asking; only 1 asks, and then only Yes sends the
  // request.
  const Case cases[] = {
      {"spritechange|0|", 0, {QStringLiteral("buysprite")}},
      {"spritechange|2|", 0, {QStringLiteral("buysprite")}},
      {"spritechange|1|", platform::vbYes, {QStringLiteral("buysprite")}},
      {"spritechange|1|", platform::vbNo, {}},
      {"prompt| Seguro? |42|", platform::vbNo, {QStringLiteral("prompt 7 42")}},
      {"prompt|Seguro?|-3|", platform::vbYes, {QStringLiteral("prompt 6 -3")}},
      {"prompt|Seguro?|2.5|", platform::vbYes, {QStringLiteral("prompt 6 2")}},
  };
  for (const Case& c : cases) {
    int asked = 0;
    platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& r) {
      ++asked;
      EXPECT_EQ(r.style & 7, platform::vbYesNo);
      // The two kinds of message are told apart by the first letter: spritechange has its own text
      // and title, and prompt uses the application title.
      if (QString::fromUtf8(c.message).startsWith(u's')) {
        EXPECT_EQ(r.prompt, QStringLiteral("Quieres cambiar de apariencia?"));
        EXPECT_EQ(r.title, QStringLiteral("Apariencias"));
      } else {
        EXPECT_EQ(r.prompt, QStringLiteral("Seguro?"));
        EXPECT_EQ(r.title, platform::ApplicationTitle());
      }
      return c.answer;
    });
    Handle(QString::fromUtf8(c.message));
    // A case whose answer is 0 expects no box at all.
    EXPECT_EQ(asked, c.answer == 0 ? 0 : 1) << c.message;
    EXPECT_EQ(Sent(), c.sent) << c.message;
  }
  // The server receives exactly these bytes.
  server.received();
  const qsizetype before = server.received().size();
  SendPromptReply(6, 42);
  Sent();
  // The reply's wire form is each field followed by a zero byte, then a final byte of 0xED: 12
  // bytes, taken from the point measured before the call.
  EXPECT_TRUE(server.received().mid(before).startsWith(QByteArray("prompt\0" "6\0" "42\0\xED", 12)));
}

// --- The bank window ----------------------------------------------------------------------------------------------

TEST_F(Bank, RowsReadAsTheSlotsHold) {
  const struct {
    int item;
    int amount;
    bool worn;
    const char* row;
  } cases[] = {
      {0, 0, false, "7> Vacio"},  {-1, 5, true, "7> Vacio"},   {2, 1500, false, "7> Oro (1500)"},
      {2, 3, true, "7> Oro (3)"}, {1, 1, true, "7> Espada (Equip)"}, {1, 1, false, "7> Espada"},
      {9, 1, false, "7> ?"},
  };
  for (const auto& c : cases) {
    // Empty and negative items read "Vacio" even when worn; Oro shows its amount and never
    // (Equip); the sword shows (Equip) only when worn; item 9, which SetUp does not name, reads
    // "?".
    EXPECT_EQ(BankSlotRow(7, c.item, c.amount, c.worn), QString::fromUtf8(c.row)) << c.row;
  }
  // Inventory slot 3 holds the worn sword and bank slot 3 holds a sword as well, so both lists are
  // checked at index 2.
  SetInv(3, 1, 1);
  SetPlayerWeaponSlot(1, 3);
  SetPlayerBankItemNum(1, 3, 1);
  OpenBank([](frmBank& bank) {
    EXPECT_EQ(bank.lblBank->caption(), QStringLiteral("Pueblo"));
    EXPECT_EQ(bank.lstInventory->listCount(), 24);
    EXPECT_EQ(bank.lstBank->listCount(), 50);
    EXPECT_EQ(bank.lstInventory->list(2), QStringLiteral("3> Espada (Equip)"));
    EXPECT_EQ(bank.lstBank->list(2), QStringLiteral("3> Espada"));  // a bank row is never worn
    EXPECT_EQ(bank.lstInventory->listIndex(), 0);
    EXPECT_EQ(bank.lstBank->listIndex(), 0);
  });
}

// Inventory slot 1 holds a sword and slot 2 holds 1500 gold; bank slot 5 holds 80 gold.
TEST_F(Bank, DepositsAndWithdrawalsSendTheSlotAndTheAmount) {
  SetInv(1, 1, 1);
  SetInv(2, 2, 1500);
  SetPlayerBankItemNum(1, 5, 2);
  SetPlayerBankItemValue(1, 5, 80);
  struct Case {
    QStringList answers;
    QStringList sent;
  };
  const Case cases[] = {
      {{QStringLiteral("12345678901"), QStringLiteral("1234567890")}, {QStringLiteral("bankdeposit 2 1234567890")}},
      {{QStringLiteral(" 5")}, {QStringLiteral("bankdeposit 2  5")}},
      {{QStringLiteral("abc")}, {}},
      {{QString()}, {}},  // cancelled
      {{QStringLiteral("nan")}, {}},
      {{QStringLiteral("inf")}, {}},
  };
  OpenBank([&](frmBank& bank) {
    // A sword goes without a question.
    platform::SetInputBoxResponder([](const platform::InputBoxRequest&) {
      ADD_FAILURE() << "asked";
      return QString();
    });
    bank.lstInventory->setListIndex(0);
    QTest::mouseClick(bank.Label1, Qt::LeftButton);
    // The sword is sent with amount 0.
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("bankdeposit 1 0")});
    // Locked until the timer's next tick.
    QTest::mouseClick(bank.Label1, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList());
    // The tick unlocks the deposit and withdrawal labels for the next click.
    bank.Timer1->fire();

    // The number of answers is how many times the box must ask: the 11-digit answer is refused and
    // asked again, while "abc", a cancel, "nan" and "inf" end the deposit with nothing sent.
    for (const Case& c : cases) {
      qsizetype asked = 0;
      platform::SetInputBoxResponder([&](const platform::InputBoxRequest& r) {
        EXPECT_EQ(r.prompt, QStringLiteral("Tienes Oro (1500) Que cantidad quieres depositar?"));
        EXPECT_EQ(r.title, QStringLiteral("Deposit Oro"));
        EXPECT_EQ(r.defaultText, QStringLiteral("0"));
        EXPECT_EQ(r.topLeft, bank.mapToGlobal(QPoint(0, 0)));
        // Past its answers, a case answers with an empty string, which cancels; so an extra
        // question sends nothing and fails the count below.
        return c.answers.value(asked++);
      });
      // " 5" is sent exactly as typed, leading space included, which is why the expected request
      // has two spaces.
      bank.lstInventory->setListIndex(1);
      QTest::mouseClick(bank.Label1, Qt::LeftButton);
      EXPECT_EQ(asked, c.answers.size()) << c.answers.join(u',').toStdString();
      EXPECT_EQ(Sent(), c.sent) << c.answers.join(u',').toStdString();
      bank.Timer1->fire();
    }

    platform::SetInputBoxResponder([&](const platform::InputBoxRequest& r) {
      EXPECT_EQ(r.prompt, QStringLiteral("Tienes Oro (80) Que cantidad quieres retirar?"));
      EXPECT_EQ(r.title, QStringLiteral("Withdraw Oro"));
      return QStringLiteral("80");
    });
    // Index 4 is bank slot 5, which holds the 80 gold.
    bank.lstBank->setListIndex(4);
    QTest::mouseClick(bank.Label3, Qt::LeftButton);
    // Clicked while still locked from the withdrawal, then clicked again after the tick; an empty
    // slot sends nothing either way.
    bank.lstBank->setListIndex(0);  // empty
    QTest::mouseClick(bank.Label3, Qt::LeftButton);
    bank.Timer1->fire();
    QTest::mouseClick(bank.Label3, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("bankwithdraw 5 80")});
    // The message is shown trimmed.
    Handle(QStringLiteral("bankmsg|  Guardado  |"));
    EXPECT_EQ(bank.lblMsg->caption(), QStringLiteral("Guardado"));
  });
}

// The message line belongs to the window: a "bankmsg" before "openbank" shows at the opening, and an opening
// after a close starts with an empty line again.
TEST_F(Bank, ABankMessageBeforeTheOpeningShowsWhenTheBankOpens) {
  // A bankmsg loads the bank window without showing it, so its line is kept until the opening.
  Handle(QStringLiteral("bankmsg|  Tu cofre te espera  |"));
  ASSERT_TRUE(frmBank::isLoaded());
  EXPECT_FALSE(frmBank::get().isVisible());
  OpenBank([](frmBank& bank) { EXPECT_EQ(bank.lblMsg->caption(), QStringLiteral("Tu cofre te espera")); });
  // Deletes the bank that was closed, so the next opening builds a new window with an empty
  // message line.
  platform::FlushDeferredDeletes();
  OpenBank([](frmBank& bank) { EXPECT_EQ(bank.lblMsg->caption(), QString()); });
  Handle(QStringLiteral("bankmsg|"));  // no text field: refused, nothing loaded
  EXPECT_FALSE(frmBank::isLoaded());
}

// A "playerbank" read just after "openbank", and two back to back while the bank is open, leave the newest
// rows, each list whole.
TEST_F(Bank, BankDataArrivingAroundTheOpeningLeavesWholeListsOfTheNewest) {
  // The sword in inventory slot 1 makes sure the inventory list has its 24 rows while the bank
  // lists change.
  SetInv(1, 1, 1);
  std::vector<QStringList> rowsSeen;
  platform::SetModalHook([&](QWidget& form) {
    platform::SetModalHook({});
    auto& bank = static_cast<frmBank&>(form);
    // The first "playerbank" came in its own read just after "openbank".
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetPlayerBankItemNum(1, 50) == 4; }, 3000));
    platform::DoEvents();
    rowsSeen.push_back(Rows(*bank.lstBank));
    // Two frames in one send, all Oro and then all Casco; mid(1, 150) drops the message name and
    // the trailing empty part, leaving the 150 slot fields.
    server.send(ScriptedServer::Frame(QStringLiteral("playerbank"), M(PlayerBank([](int) { return 2; })).split(FieldSeparator).mid(1, 150)) +
                ScriptedServer::Frame(QStringLiteral("playerbank"), M(PlayerBank([](int) { return 3; })).split(FieldSeparator).mid(1, 150)));
    // Waits for the second frame; only whole lists of Casco may be seen, never a mix.
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetPlayerBankItemNum(1, 1) == 3; }, 3000));
    platform::DoEvents();
    rowsSeen.push_back(Rows(*bank.lstBank));
    EXPECT_EQ(bank.lstInventory->listCount(), 24);
    QTest::mouseClick(bank.Label2, Qt::LeftButton);
  });
  const QByteArray first =
      ScriptedServer::Frame(QStringLiteral("playerbank"), M(PlayerBank([](int) { return 4; })).split(FieldSeparator).mid(1, 150));
  server.send(ScriptedServer::Frame(QStringLiteral("openbank")));
  // Sent after the bank has opened, so it comes in a read of its own.
  QTimer::singleShot(30, [&] { server.send(first); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return rowsSeen.size() == 2; }, 5000));
  ASSERT_EQ(rowsSeen[0].size(), 50);
  // Item 4 is Pocion, so the first read's list is whole from slot 1 to slot 50.
  EXPECT_EQ(rowsSeen[0].front(), QStringLiteral("1> Pocion"));
  EXPECT_EQ(rowsSeen[0].back(), QStringLiteral("50> Pocion"));
  ASSERT_EQ(rowsSeen[1].size(), 50);
  for (int s = 1; s <= 50; ++s) {
    EXPECT_EQ(rowsSeen[1][s - 1], QStringLiteral("%1> Casco").arg(s));
  }
}

// "openbank" and what came with it in one read: the rest is handled while the bank is open, in order, once.
TEST_F(Bank, MessagesInTheReadThatOpensTheBankAreHandledWhileItIsOpen) {
  const QString cascos = PlayerBank([](int) { return 3; });
  // openbank, eight bank messages and a playerbank, all ten in one read.
  QStringList ten{QStringLiteral("openbank|")};
  for (int i = 1; i <= 8; ++i) {
    ten << QStringLiteral("bankmsg|Mensaje %1|").arg(i);
  }
  ten << cascos;
  const struct Case {
    QStringList read;
    QString message;   // lblMsg while the bank is open
    QString firstRow;  // of lstBank
  } cases[] = {
      {{QStringLiteral("openbank|"), QStringLiteral("bankmsg|Guardado|")}, QStringLiteral("Guardado"),
       QStringLiteral("1> Vacio")},
      {{QStringLiteral("openbank|"), cascos, QStringLiteral("bankmsg|Guardado|")}, QStringLiteral("Guardado"),
       QStringLiteral("1> Casco")},
      {ten, QStringLiteral("Mensaje 8"), QStringLiteral("1> Casco")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read.size());
    // Empties the bank before each case, so a case without playerbank shows "1> Vacio".
    Handle(PlayerBank([](int) { return 0; }));
    // Records every message handled from here on, in order.
    const HandledMessages handled;
    QStringList inside;
    QString message;
    QString firstRow;
    // The hook stays set across cases, and TearDown removes it.
    platform::SetModalHook([&](QWidget& form) {
      auto& bank = static_cast<frmBank&>(form);
      // By the time the hook runs, every message of the read has been handled, including those
      // after openbank.
      inside = handled.names();
      message = bank.lblMsg->caption();
      firstRow = bank.lstBank->list(0);
      QTest::mouseClick(bank.Label2, Qt::LeftButton);
    });
    // OneRead delivers the whole list as one read, as the socket would.
    ReceiveText(OneRead(c.read));
    EXPECT_EQ(inside, Names(c.read));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(firstRow, c.firstRow);
    // The same names once more after the close shows that each message was handled only once.
    EXPECT_EQ(handled.names(), Names(c.read));
    EXPECT_FALSE(frmBank::isLoaded());
  }
}

// --- The shop -----------------------------------------------------------------------------------------------------

TEST_F(Bank, TheShopIsDrivenWithRealClicks) {
  Items(3).StrReq = 4;
  Items(3).AddDef = 2;
  Items(3).Desc = QStringLiteral("Un casco");
  Items(3).Pic = 7;
  // Offer 1 of page 1: price item 2 (Oro) at 50 for product item 3 (Casco), as the captions below
  // read it.
  Handle(Trade(QStringLiteral("0"), QStringLiteral("1"), [](int p, int k) {
    if (p == 1 && k == 1) {
      return QStringLiteral("2|50|3|1|");
    }
    if (p == 2 && k == 1) {
      // Item 9 is not named in SetUp.
      return QStringLiteral("2|9|9|1|");  // an unknown product
    }
    return QStringLiteral("0|0|0|0|");
  }));
  frmTrade& shop = frmTrade::get();
  shop.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shop));
  EXPECT_EQ(shop.descName->caption(), QStringLiteral("Casco"));
  EXPECT_EQ(shop.descStr->caption(), QStringLiteral("4"));
  EXPECT_EQ(shop.descADef->caption(), QStringLiteral("2"));
  EXPECT_EQ(shop.desc->caption(), QStringLiteral("Un casco"));
  EXPECT_EQ(shop.lblTradeFor->caption(), QStringLiteral("Oro"));
  EXPECT_EQ(shop.lblQuantity->caption(), QStringLiteral("50"));
  // The selection frame sits one pixel up and to the left of the selected picture.
  EXPECT_EQ(shop.shpSelect->pos(), shop.picItem[0]->pos() - QPoint(1, 1));

  // One redraw paints offer 1's cell from the item sheet and leaves an empty slot black.
  const QImage drawn = shop.picItem[0]->grab().toImage();
  // Item pictures run six to a row of 32-pixel cells, so picture 7 is at column 1, row 1: x 32, y
  // 32.
  const QImage cell = shop.picItems->picture().copy(7 % 6 * 32, 7 / 6 * 32, 32, 32);
  EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32).pixel(16, 16), cell.convertToFormat(QImage::Format_RGB32).pixel(16, 16));
  EXPECT_EQ(shop.picItem[1]->grab().toImage().pixel(16, 16), qRgb(0, 0, 0));

  // Page 1, offer 1.
  QTest::mouseClick(shop.lblDeal, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("traderequest 1 1")});

  // An empty slot: framed, "0" details, nothing bought.
  QTest::mouseClick(shop.picItem[13], Qt::LeftButton);
  // Slot index 13 is offer 14; it is selected and framed, but its deal sends nothing.
  EXPECT_EQ(std::as_const(TradePages)(1).SelectedOffer, 14);
  EXPECT_EQ(shop.shpSelect->pos(), shop.picItem[13]->pos() - QPoint(1, 1));
  EXPECT_EQ(shop.descStr->caption(), QStringLiteral("0"));
  EXPECT_EQ(shop.descName->caption(), QString());
  QTest::mouseClick(shop.lblDeal, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList());

  // A tab: its page from offer 1, its own tab outlined; an unknown product details an empty name and zeros.
  QTest::mouseClick(shop.Label[1], Qt::LeftButton);
  // Label[1] is the second tab, so page 2 opens at its offer 1, and the outline takes the tab's
  // geometry.
  EXPECT_EQ(frmTrade::SelectedPage(), 2);
  EXPECT_EQ(shop.shopType->geometry(), shop.Label[1]->geometry());
  EXPECT_EQ(shop.shpSelect->pos(), shop.picItem[0]->pos() - QPoint(1, 1));
  EXPECT_EQ(shop.descName->caption(), QString());
  EXPECT_EQ(shop.descStr->caption(), QStringLiteral("0"));
  QTest::mouseClick(shop.lblDeal, Qt::LeftButton);
  // The deal is sent even though the product is unknown.
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("traderequest 2 1")});

  // Repair: 24 rows, any one sent.
  SetInv(2, 1, 1);
  // The sword is in inventory slot 2 for the repair list.
  platform::SetModalHook([&](QWidget& form) {
    platform::SetModalHook({});
    auto& repair = static_cast<frmFixItem&>(form);
    EXPECT_EQ(repair.cmbItem->listCount(), 24);
    EXPECT_EQ(repair.cmbItem->list(0), QStringLiteral("Vacio"));
    EXPECT_EQ(repair.cmbItem->list(1), QStringLiteral("2: Espada"));
    // Clicked once at the first row, then again at the second; rows are numbered from 1, so
    // "Vacio" still sends fixitem 1.
    QTest::mouseClick(repair.chkFix, Qt::LeftButton);
    repair.cmbItem->setListIndex(1);
    QTest::mouseClick(repair.chkFix, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList({QStringLiteral("fixitem 1"), QStringLiteral("fixitem 2")}));
    QTest::mouseClick(repair.picCancel, Qt::LeftButton);
  });
  // Opens the repair window modally; the hook cancels it, so it is unloaded afterwards.
  QTest::mouseClick(shop.picFixItems, Qt::LeftButton);
  EXPECT_FALSE(frmFixItem::isLoaded());

  // The window manager's close is the close label; the help still open keeps the game window disabled.
  OpenHelp();
  // The shop is closed here, which unloads it, but the open help keeps the game window disabled
  // until the help's close label is clicked.
  shop.close();
  EXPECT_FALSE(frmTrade::isLoaded());
  EXPECT_FALSE(platform::IsWindowEnabled(window()));
  QTest::mouseClick(frmHelp::get().Label5, Qt::LeftButton);
  EXPECT_TRUE(platform::IsWindowEnabled(window()));
  frmHelp::Unload();
}

// A picture number from the server far below the item sheet leaves the product's and the price's pictures
// black; its cell's pixels are never worked out.
TEST_F(Bank, AnOfferWhosePictureLiesFarBeyondTheSheetStaysBlack) {
  // Each number puts the cell far outside the sheet: 4097 * 6 is the first icon of row 4097 (y
  // 131104), the largest int32 would overflow when turned into a row, and -1 is before the sheet.
  const std::int32_t pictures[] = {500'000'000, std::numeric_limits<std::int32_t>::max(), 4097 * 6, -1};
  for (const std::int32_t pic : pictures) {
    SCOPED_TRACE(pic);
    Items(3).Pic = pic;
    // Item 2 is the price, so its picture is checked as well.
    Items(2).Pic = pic;
    Handle(Trade(QStringLiteral("0"), QStringLiteral("0"), [](int p, int k) {
      return p == 1 && k == 1 ? QStringLiteral("2|50|3|1|") : QStringLiteral("0|0|0|0|");
    }));
    frmTrade& shop = frmTrade::get();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shop));
    // Index 0 is the product's picture and index kSlots is the price's, as the check below reads
    // them.
    for (const std::size_t k : {std::size_t{0}, std::size_t{frmTrade::kSlots}}) {
      const QImage drawn = shop.picItem[k]->grab().toImage().convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(drawn.pixel(16, 16), qRgb(0, 0, 0)) << k;
    }
    QTest::mouseClick(shop.picCancel, Qt::LeftButton);
    // Deletes the cancelled shop, so the next value is drawn by a new window.
    platform::FlushDeferredDeletes();
  }
}

// An item sheet of 32-bit pixels as tall as the worn rows of the highest picture the item editor gives, past what a
// picture file may be read at: the shop draws an offer of that picture from its own rows.
TEST_F(Bank, AnOfferOfTheHighestPictureIsDrawnFromTheTallestSheet) {
  // Twelve 32-pixel frames to a row; the icon row's top is the picture's row in a six-wide grid,
  // times 32.
  constexpr int kWidth = 12 * 32;
  constexpr int kIconTop = 32 * (kHighestItemPic / 6);
  // Black above the icon; within it, red runs 1 + the row offset (row 0 gives 1, row 31 gives 32),
  // so a row taken from the wrong place shows; x does not matter, so neither does the icon's
  // column.
  const auto colour = [](int y) { return y >= kIconTop ? qRgb(1 + y - kIconTop, 200, 77) : qRgb(0, 0, 0); };
  folder.write("GFX/items.bmp",
               rlesheet::TopDown24(kWidth, static_cast<int>(kItemSheetPixels / kWidth), kIconTop + 32, colour));
  Items(3).Pic = kHighestItemPic;
  Handle(Trade(QStringLiteral("0"), QStringLiteral("0"), [](int p, int k) {
    return p == 1 && k == 1 ? QStringLiteral("2|50|3|1|") : QStringLiteral("0|0|0|0|");
  }));
  frmTrade& shop = frmTrade::get();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shop));
  const QImage drawn = shop.picItem[0]->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < 32; ++row) {
    EXPECT_EQ(drawn.pixel(16, row), colour(kIconTop + row)) << row;
  }
  QTest::mouseClick(shop.picCancel, Qt::LeftButton);
  platform::FlushDeferredDeletes();
}

// The detail labels grow and shrink with their text from a fixed top-left corner, so a long name shows whole.
TEST_F(Bank, ShopDetailsAreSizedToTheirText) {
  // A long name and number whose text runs wider than the labels' default size.
  Items(3).Name = QStringLiteral("Yelmo del rey eterno");
  Items(3).AddEXP = 2000000000;
  Items(2).Name = QStringLiteral("Monedas de oro viejo");
  Handle(Trade(QStringLiteral("0"), QStringLiteral("0"), [](int p, int k) {
    return p == 1 && k == 1 ? QStringLiteral("2|1500000|3|2000000000|") : QStringLiteral("0|0|0|0|");
  }));
  frmTrade& shop = frmTrade::get();
  const struct {
    platform::Label* frmTrade::*label;
    QPoint place;
  } rows[] = {
      {&frmTrade::descName, {544, 19}},    {&frmTrade::descQuantity, {544, 35}}, {&frmTrade::descStr, {536, 70}},
      {&frmTrade::descAExp, {568, 256}},   {&frmTrade::lblTradeFor, {151, 325}}, {&frmTrade::lblQuantity, {136, 347}},
  };
  // Each label keeps its top-left corner and is at least as wide as its text and at most 8 pixels
  // wider; its height fits one line of its font.
  const auto check = [&](const char* when) {
    for (const auto& row : rows) {
      const platform::Label& label = *(shop.*row.label);
      const QString text = label.caption();
      EXPECT_EQ(label.pos(), row.place) << when << " " << text.toStdString();
      EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(text)) << when << " " << text.toStdString();
      EXPECT_LE(label.width(), label.fontMetrics().horizontalAdvance(text) + 8) << when << " " << text.toStdString();
      EXPECT_GE(label.height(), label.fontMetrics().height()) << when << " " << text.toStdString();
    }
  };
  ASSERT_EQ(shop.descName->caption(), QStringLiteral("Yelmo del rey eterno"));
  check("shown");
  // The empty second slot clears the details, which checks that the labels shrink back.
  QTest::mouseClick(shop.picItem[1], Qt::LeftButton);
  ASSERT_EQ(shop.descName->caption(), QString());
  check("cleared");
  // The description keeps its box and wraps inside it.
  EXPECT_EQ(shop.desc->geometry(), QRect(480, 288, 142, 57));
  QTest::mouseClick(shop.picCancel, Qt::LeftButton);
}

// The help is opened and closed inside the open shop; the game window must stay disabled while the
// shop is still open.
TEST_F(Bank, TheHelpClosedWhileTheShopIsOpenLeavesTheGameWindowDisabled) {
  Handle(Trade(QStringLiteral("0"), QStringLiteral("0")));
  OpenHelp();
  QTest::mouseClick(frmHelp::get().Label5, Qt::LeftButton);
  EXPECT_FALSE(platform::IsWindowEnabled(window()));
  QTest::mouseClick(frmTrade::get().picCancel, Qt::LeftButton);
  EXPECT_TRUE(platform::IsWindowEnabled(window()));
  frmHelp::Unload();
}

}  // namespace

namespace {

TEST_F(Bank, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    // Runs only when a target folder is given.
    GTEST_SKIP() << kScreenshotsOnly;
  }
  SetInv(1, 1, 1);
  SetInv(2, 2, 1500);
  SetPlayerWeaponSlot(1, 1);
  SetPlayerBankItemNum(1, 1, 3);
  SetPlayerBankItemNum(1, 2, 2);
  SetPlayerBankItemValue(1, 2, 320);
  OpenBank([&](frmBank& bank) {
    Handle(QStringLiteral("bankmsg|Has depositado Oro|"));
    EXPECT_TRUE(bank.grab().save(target + QStringLiteral("/bank.png")));
  });
  Items(3).Pic = 7;
  Items(3).StrReq = 4;
  Items(3).AddDef = 2;
  Items(3).Desc = QStringLiteral("Un casco de hierro forjado");
  Items(3).Name = QStringLiteral("Yelmo del rey eterno");
  Items(1).Pic = 2;
  Handle(Trade(QStringLiteral("0"), QStringLiteral("1"), [](int p, int k) {
    // Offers 1 and 3 of page 1 sell the helmet, and offer 2 sells the sword, all for 50 Oro.
    return p == 1 && k <= 3 ? QStringLiteral("2|50|%1|1|").arg(k == 2 ? 1 : 3) : QStringLiteral("0|0|0|0|");
  }));
  frmTrade& shop = frmTrade::get();
  EXPECT_TRUE(shop.grab().save(target + QStringLiteral("/shop.png")));
  frmFixItem& repair = frmFixItem::get();
  // Filled directly, because this shop's repair window is not opened through its button.
  repair.FillItems();
  EXPECT_TRUE(repair.grab().save(target + QStringLiteral("/repair.png")));
}

}  // namespace
