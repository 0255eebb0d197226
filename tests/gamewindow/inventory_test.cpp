// The inventory grid, its tooltip, the equipment panel and the spells panel, driven by real mouse events.
#include "gamewindowfixture.h"
#include "rlesheet.h"
#include "screenshots.h"

#include "frontend/windowservices.h"
#include "gamewindow/frmtrade.h"
#include "gamewindow/inventory.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/surface.h"
#include "platform/tickcount.h"
#include "world/display.h"

#include <QPainter>
#include <QTest>

namespace {

// Item numbers used as keys into the item table; SetUp fills their records and Put places them in
// player 1's slots.
constexpr std::int32_t kSword = 1;
constexpr std::int32_t kPotion = 2;
constexpr std::int32_t kGold = 3;
constexpr std::int32_t kShield = 4;

// Before every test, slots 1, 2, 5 and 6 are filled, slots 3 and 4 are left empty, the window is
// shown and Label7 is clicked, so each test starts from that grid.
class Inventory : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    Items(kSword).Name = QStringLiteral("Espada");
    Items(kSword).Type = ITEM_TYPE_WEAPON;
    Items(kSword).Pic = 7;  // column 1, row 1 of the sheet
    Items(kSword).StrReq = 5;
    Items(kSword).AddStr = 3;
    Items(kSword).Desc = QStringLiteral("Corta y afilada");
    Items(kPotion).Name = QStringLiteral("Pocion");
    Items(kPotion).Type = ITEM_TYPE_POTIONADDHP;
    Items(kGold).Name = QStringLiteral("Oro");
    Items(kGold).Type = ITEM_TYPE_CURRENCY;
    Items(kShield).Name = QStringLiteral("Escudo");
    Items(kShield).Type = ITEM_TYPE_SHIELD;
    Items(kShield).Pic = 2;
    Put(1, kSword, 1);
    Put(2, kPotion, 1);
    Put(5, kGold, 500);
    Put(6, 9, 1);  // an item number the table does not hold
    window().show();
    emit window().Label7->click();
  }
  void TearDown() override {
    // The responders set in the tests capture test locals by reference, so they are cleared here
    // before those locals go out of scope and before the next test runs.
    platform::SetInputBoxResponder({});
    platform::SetMsgBoxResponder({});
    GameWindowTest::TearDown();
  }

  // The value is the stack size: 500 for the gold in slot 5 and 1 for the other items.
  static void Put(std::int32_t slot, std::int32_t item, std::int32_t value) {
    SetPlayerInvItemNum(1, slot, item);
    SetPlayerInvItemValue(1, slot, value);
  }

  // Slots are numbered from 1, picInv from 0, so slot 1 is picInv[0]; at() throws for a slot
  // outside the grid.
  platform::SurfaceView& Slot(std::int32_t slot) { return *window().picInv.at(static_cast<std::size_t>(slot - 1)); }

  // Sends only a press with no release, so the handlers tested here must act on mouse down.
  void Press(std::int32_t slot, Qt::MouseButton button) { QTest::mousePress(&Slot(slot), button); }
};

TEST_F(Inventory, APressSelectsTheSlotAndTheRightButtonDropsAtOnce) {
  Press(3, Qt::LeftButton);
  EXPECT_EQ(SelectedInvSlot, 3);
  // The selection frame sits one pixel up and to the left of the slot it marks.
  EXPECT_EQ(window().SelectedItem->pos(), Slot(3).pos() - QPoint(1, 1));
  EXPECT_EQ(Sent(), QStringList{});

  Press(2, Qt::RightButton);
  EXPECT_EQ(SelectedInvSlot, 2);
  // Sent() puts a marker after what was sent, so the raw bytes are checked to see that the drop
  // frame carries 0 as its amount.
  Sent();
  EXPECT_TRUE(server.received().endsWith(ScriptedServer::Frame(QStringLiteral("MAPDROPITEM"), {"2", "0"}) +
                                         ScriptedServer::Frame(QStringLiteral("marker"))));
  Press(6, Qt::RightButton);  // an unknown item is not dropped
  Press(4, Qt::RightButton);  // nor an empty slot
  EXPECT_EQ(Sent(), QStringList{});
}

// Each typed answer is followed by one right press on the gold in slot 5. Surrounding spaces are
// ignored and a fraction rounds half to even: 2.5 gives 2 and 3.5 gives 4. Text that is not a
// number, and empty text, send nothing and show no message. A number larger than the 500 held
// shows the message box and sends nothing.
TEST_F(Inventory, CurrencyAsksHowMuchAndSendsTheWholeNumberTyped) {
  platform::InputBoxRequest asked;
  QString answer;
  platform::SetInputBoxResponder([&](const platform::InputBoxRequest& box) {
    asked = box;
    return answer;
  });
  QStringList boxes;
  platform::SetMsgBoxResponder([&](const platform::MsgBoxRequest& box) {
    boxes << box.prompt;
    return platform::vbOK;
  });
  const struct {
    const char* typed;
    QStringList sent;
    bool tooMuch;
  } cases[] = {
      {"250", {QStringLiteral("MAPDROPITEM 5 250")}, false},
      {"2.5", {QStringLiteral("MAPDROPITEM 5 2")}, false},
      {"3.5", {QStringLiteral("MAPDROPITEM 5 4")}, false},
      {" 7 ", {QStringLiteral("MAPDROPITEM 5 7")}, false},
      {"abc", {}, false},
      {"", {}, false},
      {"12345678901", {}, true},
  };
  for (const auto& c : cases) {
    boxes.clear();
    answer = QString::fromUtf8(c.typed);
    Press(5, Qt::RightButton);
    EXPECT_EQ(Sent(), c.sent) << c.typed;
    EXPECT_EQ(boxes, c.tooMuch ? QStringList{QStringLiteral("No tienes esa cantidad para arrojar!")} : QStringList{})
        << c.typed;
  }
  // Only the last prompt is kept in `asked`, but every prompt in the loop is built the same way:
  // item name, held amount, default "0", and the box placed at the window's top-left in screen
  // coordinates.
  EXPECT_EQ(asked.prompt, QStringLiteral("Cantidad de Oro(500) Que cantidad vas a arrojar?"));
  EXPECT_EQ(asked.title, QStringLiteral("Oro"));
  EXPECT_EQ(asked.defaultText, QStringLiteral("0"));
  EXPECT_EQ(asked.topLeft, window().mapToGlobal(QPoint(0, 0)));

  // The server's messages run under the prompt: another item put in the slot meanwhile is not dropped.
  platform::SetInputBoxResponder([](const platform::InputBoxRequest&) {
    // Runs while the prompt is open. A potion is dropped without any prompt, so if the answer were
    // applied to the slot's new item, a drop would be sent.
    Put(5, kPotion, 1);
    return QStringLiteral("100");
  });
  Press(5, Qt::RightButton);
  EXPECT_EQ(Sent(), QStringList{});
}

// The double-click event does not raise a second mouseDown, so the slot is selected once and used
// once. Using an empty slot sends nothing. The Use label acts on whatever SelectedInvSlot holds.
TEST_F(Inventory, ADoubleClickUsesTheSlotOnceAndSelectsItOnce) {
  int presses = 0;
  QObject::connect(&Slot(2), &platform::PictureBox::mouseDown, [&] { ++presses; });
  // Windows and Qt deliver a double click as press, release, double click, release.
  QTest::mouseClick(&Slot(2), Qt::LeftButton);
  QTest::mouseDClick(&Slot(2), Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("USEITEM 2")});
  EXPECT_EQ(presses, 1);
  QTest::mouseClick(&Slot(4), Qt::LeftButton);  // empty
  QTest::mouseDClick(&Slot(4), Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{});
  SelectedInvSlot = 1;
  QTest::mouseClick(window().lblUseItem, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("USEITEM 1")});
}

// An equipped item gets "(Equipado)" after its name, currency gets its amount in brackets, and an
// empty slot or an unknown item hides the tooltip. The tooltip always has the same geometry,
// whichever slot it describes.
TEST_F(Inventory, TheTooltipNamesWhatLiesInTheSlotUnderThePointer) {
  SetPlayerWeaponSlot(1, 1);
  frmSolvane& w = window();
  const struct {
    std::int32_t slot;
    const char* name;  // null: no tooltip
  } cases[] = {{1, "Espada (Equipado)"}, {5, "Oro (500)"}, {2, "Pocion"}, {4, nullptr}, {6, nullptr}};
  for (const auto& c : cases) {
    QTest::mouseMove(&Slot(c.slot));
    EXPECT_EQ(w.itmDesc->isVisible(), c.name != nullptr) << c.slot;
    if (c.name != nullptr) {
      EXPECT_EQ(w.descName->caption(), QString::fromUtf8(c.name));
      EXPECT_EQ(w.itmDesc->geometry(), QRect(5, 91, 181, 244));
    }
  }
  QTest::mouseMove(&Slot(1));
  // StrReq appears as the requirement line and AddStr in the bonus line, with defence at 0 because
  // the sword sets none.
  EXPECT_EQ(w.descStr->caption(), QStringLiteral("5 Fuerza"));
  EXPECT_EQ(w.descSD->caption(), QStringLiteral("Fuerza: 3 Defensa: 0"));
  EXPECT_EQ(w.desc->caption(), QStringLiteral("Corta y afilada"));
  // Moving the pointer off the grid onto the game screen hides the tooltip.
  QTest::mouseMove(w.picScreen);
  EXPECT_FALSE(w.itmDesc->isVisible());
}

// Each click moves the grid by 32 pixels, and the top stops at 0 and at -96, four positions in
// all. Two Downs reach -64, five more stop at -96, one Up returns to -64 and four Ups stop at 0.
TEST_F(Inventory, TheGridScrollsFourPositionsAndNoFurther) {
  frmSolvane& w = window();
  const struct {
    platform::PictureBox* button;
    int clicks;
    int top;
  } cases[] = {{w.Up, 1, 0}, {w.Down, 2, -64}, {w.Down, 5, -96}, {w.Up, 1, -64}, {w.Up, 4, 0}};
  for (const auto& c : cases) {
    for (int i = 0; i < c.clicks; ++i) {
      QTest::mouseClick(c.button, Qt::LeftButton);
    }
    EXPECT_EQ(w.Picture9->y(), c.top);
  }
}

// A sheet of 6 x 2 cells, each filled with a colour of its own.
QImage SmallSheet() {
  QImage sheet(6 * 32, 2 * 32, QImage::Format_RGB32);
  QPainter p(&sheet);
  for (int cell = 0; cell < 12; ++cell) {
    p.fillRect((cell % 6) * 32, (cell / 6) * 32, 32, 32, QColor(10 * cell, 200 - 10 * cell, 50));
  }
  return sheet;
}

// The helmet's empty-slot picture is written as a flat colour, so an empty slot can be told apart
// from a drawn icon. One Down click scrolls the grid before the markers are placed, so the checks
// below show the markers moving with the grid.
TEST_F(Inventory, TheEquipmentShowsTheWornIconsAndTheGridMarksTheWornSlots) {
  frmSolvane& w = window();
  w.picItems->setPicture(SmallSheet());
  QImage emptyHelmet(33, 33, QImage::Format_RGB32);
  emptyHelmet.fill(QColor(1, 2, 3));
  emptyHelmet.save(folder.file(QStringLiteral("GFX/cabeza.bmp")), "BMP");
  QFile::remove(folder.file(QStringLiteral("GFX/manoiz.bmp")));  // the weapon's empty picture is missing
  Put(7, kShield, 1);
  SetPlayerWeaponSlot(1, 1);
  SetPlayerShieldSlot(1, 7);
  SetPlayerAmuletSlot(1, 5);  // worn currency gets no marker
  QTest::mouseClick(w.Down, Qt::LeftButton);
  RefreshEquipmentSlots();

  // Reads the widget as it is rendered, not the picture it was given.
  const auto pixel = [](platform::SurfaceView& view, int x, int y) { return view.grab().toImage().pixelColor(x, y); };
  EXPECT_EQ(pixel(*w.WeaponImage, 5, 5), QColor(70, 130, 50));  // picture 7
  EXPECT_EQ(pixel(*w.ShieldImage, 31, 31), QColor(20, 180, 50));  // picture 2
  EXPECT_EQ(pixel(*w.HelmetImage, 3, 3), QColor(1, 2, 3));
  EXPECT_EQ(pixel(*w.WeaponImage, 32, 32), QColor(0, 0, 0));  // the icon covers 32 x 32 of the 33 x 33 box

  // EquipS[0] marks the weapon slot, EquipS[3] the shield slot and EquipS[5] the amulet slot. Each
  // marker is 36 × 36 and is offset two pixels up and to the left of its slot.
  EXPECT_TRUE(w.EquipS[0]->isVisible());
  EXPECT_EQ(w.EquipS[0]->geometry(), QRect(Slot(1).pos() - QPoint(2, 2), QSize(36, 36)));
  EXPECT_TRUE(w.EquipS[3]->isVisible());
  EXPECT_EQ(w.EquipS[3]->pos(), Slot(7).pos() - QPoint(2, 2));
  EXPECT_FALSE(w.EquipS[5]->isVisible());
  // The markers are in the grid, so they scrolled with it; their colours frame the slots.
  const QImage grid = w.Picture9->grab().toImage();
  // One pixel left of the slot falls inside the two-pixel frame, and each kind of worn item has a
  // frame of its own colour.
  EXPECT_EQ(grid.pixelColor(Slot(1).x() - 1, Slot(1).y() + 10), QColor(247, 196, 21));
  EXPECT_EQ(grid.pixelColor(Slot(7).x() - 1, Slot(7).y() + 10), QColor(0, 255, 0));
  EXPECT_EQ(w.Picture9->y(), -32);

  // Taken off: the icon goes, even without an empty-slot picture to put in its place.
  SetPlayerWeaponSlot(1, 0);
  RefreshEquipmentSlots();
  EXPECT_NE(pixel(*w.WeaponImage, 5, 5), QColor(70, 130, 50));
  EXPECT_FALSE(w.EquipS[0]->isVisible());
}

// An item sheet of 32-bit pixels as tall as the worn rows of the highest picture the item editor gives, past what a
// picture file may be read at: the equipment draws that picture's icon from its own rows, and the game window's
// sheet, the shop's and the display's hold the pixels once.
TEST_F(Inventory, TheTallestItemSheetIsDrawnToItsHighestPictureAndHeldOnce) {
  // The sheet is 12 cells wide, and its height is the pixel limit divided by that width. The
  // icon's top row is taken from six columns per row, as the equipment reads it. Rows above the
  // icon are black, and each icon row has its own red value, 1 plus its offset, so a row drawn
  // from the wrong place shows up.
  frmSolvane& w = window();
  w.picItems->clearPicture();
  // The baseline for the byte count, taken after this window's picture is cleared, so the load
  // below must add exactly one sheet of 4 bytes per pixel.
  const std::int64_t heldBefore = platform::Surface::SheetBytesHeld();
  constexpr int kWidth = 12 * 32;
  constexpr int kHeight = static_cast<int>(kItemSheetPixels / kWidth);
  constexpr int kIconTop = 32 * (kHighestItemPic / 6);
  const auto colour = [](int y) { return y >= kIconTop ? qRgb(1 + y - kIconTop, 200, 77) : qRgb(0, 0, 0); };
  folder.write("GFX/items.bmp", rlesheet::TopDown24(kWidth, kHeight, kIconTop + 32, colour));

  GameWindow().loadItemSheet();
  ASSERT_EQ(w.picItems->picture().size(), QSize(kWidth, kHeight));
  EXPECT_EQ(platform::Surface::SheetBytesHeld(), heldBefore + 4 * kItemSheetPixels);
  Items(kSword).Pic = kHighestItemPic;
  SetPlayerWeaponSlot(1, 1);
  RefreshEquipmentSlots();
  const QImage weapon = w.WeaponImage->grab().toImage();
  for (int row = 0; row < 32; ++row) {
    // Row `row` of the weapon icon must equal sheet row kIconTop + row, which proves the icon is
    // taken from the tall sheet's own rows.
    EXPECT_EQ(weapon.pixel(5, row), colour(kIconTop + row)) << row;
  }

  // The shop window's sheet and a separate load of the same file share one pixel buffer with the
  // game window, and the held byte count does not grow.
  const platform::PictureBox& shopSheet = *frmTrade::get().picItems;
  const std::optional<platform::Surface> display =
      platform::Surface::loadBitmap(folder.file(QStringLiteral("GFX/items.bmp")), kItemSheetPixels);
  ASSERT_TRUE(display);
  EXPECT_EQ(shopSheet.picture().constBits(), w.picItems->picture().constBits());
  EXPECT_EQ(display->image().constBits(), w.picItems->picture().constBits());
  EXPECT_EQ(platform::Surface::SheetBytesHeld(), heldBefore + 4 * kItemSheetPixels);
  // The trade window is unloaded and its deferred deletion is run before this window's sheet is
  // cleared.
  frmTrade::Unload();
  platform::FlushDeferredDeletes();
  w.picItems->clearPicture();
}

// The clock starts 5000 ms after AttackTick, so the first cast is not held back. The empty slot's
// double click and the cast attempt each add the same chat line, which makes two. After a cast,
// another one 900 ms later is refused, and one 1001 ms later is sent.
TEST_F(Inventory, ASpellIsMemorisedForInsertAndCastFromTheList) {
  platform::ManualTickSource clock(10000);
  Players(1).KnownSpells(1) = 4;
  Players(1).AttackTick = 5000;
  frmSolvane& w = window();
  for (int i = 1; i <= 20; ++i) {
    w.lstSpells->addItem(QStringLiteral("%1: ").arg(i));
  }
  w.lstSpells->setListIndex(1);  // slot 2, empty
  emit w.lstSpells->dblClick();
  // MemorizedSpell counts from 1, while the list index counts from 0.
  EXPECT_EQ(w.MemorizedSpell, 0);
  QTest::mouseClick(w.lblCast, Qt::LeftButton);
  EXPECT_EQ(ChatLines(), QStringList(2, QStringLiteral("Elige una magia aprendida.")));
  EXPECT_EQ(Sent(), QStringList{});

  w.lstSpells->setListIndex(0);
  emit w.lstSpells->dblClick();
  EXPECT_EQ(w.MemorizedSpell, 1);
  EXPECT_EQ(ChatLines().last(), QStringLiteral("La magia se ha memorizado!"));
  QTest::mouseClick(w.lblCast, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("cast 1")});
  clock.advance(900);
  QTest::mouseClick(w.lblCast, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{});
  clock.advance(101);
  QTest::mouseClick(w.lblCast, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("cast 1")});
}

// Skipped unless AMBERFALL_SCREENSHOTS names a folder.
TEST_F(Inventory, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  frmSolvane& w = window();
  w.picItems->loadPicture(folder.file(QStringLiteral("GFX/items.bmp")));
  Items(kSword).Name = QStringLiteral("Espada corta");  // the tooltip's longest name line
  SetPlayerWeaponSlot(1, 1);
  for (std::int32_t slot = 1; slot <= 24; ++slot) {
    const std::int32_t item = GetPlayerInvItemNum(1, slot);
    // Only item numbers within the table get an icon. The icon is copied from the sheet cell at
    // column pic % 6 and row pic / 6.
    if (item >= 1 && item <= MaxItems) {
      const std::int32_t pic = Items(item).Pic;
      Slot(slot).bitBlt(0, 0, 32, 32, w.picItems->picture(), 32 * (pic % 6), 32 * (pic / 6));
    }
  }
  RefreshEquipmentSlots();
  // Slot 2 is pressed so the selection frame appears, and the pointer is over slot 1 so the
  // tooltip appears.
  QTest::mousePress(&Slot(2), Qt::LeftButton);
  QTest::mouseMove(&Slot(1));
  EXPECT_TRUE(w.grab(QRect(0, 80, 190, 440)).save(target + QStringLiteral("/inventory.png")));
  // The equipment panel is saved after Label19 is clicked.
  emit w.Label19->click();
  EXPECT_TRUE(w.picEquip->grab().save(target + QStringLiteral("/equipment.png")));
  Players(1).KnownSpells(1) = 1;
  for (int i = 1; i <= 20; ++i) {
    w.lstSpells->addItem(i == 1 ? QStringLiteral("1: Curar") : QStringLiteral("%1: <vacio>").arg(i));
  }
  w.lstSpells->setListIndex(0);
  w.picPlayerSpells->show();
  EXPECT_TRUE(w.picPlayerSpells->grab().save(target + QStringLiteral("/spells.png")));
}

}  // namespace
