// The game window's keys, its view's mouse and its buttons, driven by real events on the window.
#include "gamewindowfixture.h"

#include "dispatch/bankservices.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmtrade.h"
#include "gamewindow/frmsalir.h"
#include "gamewindow/gamewindowservices.h"
#include "mapeditor/frmmapeditor.h"
#include "platform/eventpump.h"
#include "platform/tickcount.h"
#include "platform/windowing.h"
#include "world/camera.h"
#include "world/frameloop.h"
#include "world/overlays.h"

#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

using HotKeys = GameWindowTest;

// Gives item `item` the given type and puts it in slot `slot` of player 1's inventory.
void GivePotion(std::int32_t slot, std::int32_t item, Byte type) {
  Items(item).Type = type;
  SetPlayerInvItemNum(1, slot, item);
}

// F6, F7 and F8 each look for an item of one potion kind and use the lowest slot holding one. HP
// potions sit in slots 3 and 9, so slot 3 is used. When nothing matches, only a chat line is
// written.
TEST_F(HotKeys, QuickPotionsUseTheFirstSlotOfTheirKindOrSayThereIsNone) {
  GivePotion(3, 1, ITEM_TYPE_POTIONADDHP);
  GivePotion(9, 2, ITEM_TYPE_POTIONADDHP);
  GivePotion(1, 3, ITEM_TYPE_POTIONADDSP);
  // Slot 2 is checked before slot 3, so it must be passed over for F6 to reach slot 3.
  SetPlayerInvItemNum(1, 2, 9);  // above MaxItems: skipped, whatever record 9 would be
  Items(4).Type = ITEM_TYPE_POTIONADDMP;
  SetPlayerInvItemNum(1, 5, 4);
  // The type is changed after item 4 was placed, so the check reads the item's type when the key
  // is pressed.
  Items(4).Type = ITEM_TYPE_ARMOR;  // no MP potion anywhere, though the inventory is not empty

  const struct {
    Qt::Key key;
    QStringList sent;
    const char* line;
  } cases[] = {
      {Qt::Key_F6, {QStringLiteral("USEITEM 3")}, "Restauras puntos de vida, te sientes mas fuerte!"},
      {Qt::Key_F7, {}, "No tienes ningun item que restaure puntos de mana!"},
      {Qt::Key_F8, {QStringLiteral("USEITEM 1")}, "Restauras puntos de SP"},
  };
  for (const auto& c : cases) {
    // The log is cleared so ChatLines holds only this key's line.
    window().txtChat->setText(QString());
    Key(c.key);
    EXPECT_EQ(Sent(), c.sent) << c.line;
    EXPECT_EQ(ChatLines(), QStringList{QString::fromUtf8(c.line)});
  }
}

// The initial press uses one potion; the repeated press and release pairs marked as auto-repeat
// send nothing more.
TEST_F(HotKeys, AHeldPotionKeyUsesOnePotion) {
  GivePotion(3, 1, ITEM_TYPE_POTIONADDHP);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
  QApplication::sendEvent(&window(), &press);
  for (int i = 0; i < 5; ++i) {  // the keyboard repeats a held key as release and press pairs
    Release(Qt::Key_F6, Qt::NoModifier, true);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window(), &again);
  }
  Release(Qt::Key_F6);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("USEITEM 3")});
}

// The keyboard sends a key to the control that has the focus; one that does not take it goes on up to the window.
void KeyAt(QWidget& control, Qt::Key key, const QString& text = {}) {
  // Press and release go to the control itself, so the test exercises the path that starts at a
  // focused control.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&control, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&control, &release);
}

// Each key must act exactly once from any of the three focused controls. F6 uses a potion, Insert
// asks for a spell, End turns, Right sends nothing at once, and Escape opens the quit dialog.
TEST_F(HotKeys, EachKeyActsOnceWhateverControlHasTheFocus) {
  GivePotion(3, 1, ITEM_TYPE_POTIONADDHP);
  GivePotion(9, 2, ITEM_TYPE_POTIONADDHP);
  window().lstSpells->addItem(QStringLiteral("Fuego"));
  window().picOptions->show();
  window().picPlayerSpells->show();
  window().show();
  const struct {
    const char* name;
    QWidget* control;
  } controls[] = {
      {"an option box", window().chkmusic},
      {"the spell list", window().lstSpells},
      {"the chat input", window().txtMyTextBox},
  };
  const struct {
    Qt::Key key;
    const char* text;
    QStringList sent;
    QStringList lines;
  } keys[] = {
      {Qt::Key_F6, "", {QStringLiteral("USEITEM 3")}, {QStringLiteral("Restauras puntos de vida, te sientes mas fuerte!")}},
      {Qt::Key_Insert, "", {}, {QStringLiteral("Elige una magia aprendida.")}},
      {Qt::Key_End, "", {QStringLiteral("playerdir 2")}, {}},
      {Qt::Key_Right, "", {}, {}},
      {Qt::Key_Escape, "\x1b", {}, {}},
  };
  for (const auto& c : controls) {
    // The quit dialog took the keyboard last time.
    QTest::qWait(50);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    for (const auto& k : keys) {
      c.control->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), c.control) << c.name << " " << k.key;
      window().txtChat->setText(QString());
      // Resets the facing before each key so End always turns from down and sends 2.
      Players(1).Dir = DIR_DOWN;
      KeyAt(*c.control, k.key, QString::fromLatin1(k.text));
      EXPECT_EQ(Sent(), k.sent) << c.name << " " << k.key;
      EXPECT_EQ(ChatLines(), k.lines) << c.name << " " << k.key;
    }
    // Escape, the last key, has opened the quit dialog; it is unloaded before the next control.
    ASSERT_TRUE(frmSalir::isLoaded());
    EXPECT_TRUE(frmSalir::get().isVisible()) << c.name;
    frmSalir::Unload();

    // An arrow held at the control is held for the game, and its release lets it go.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(c.control, &press);
    // The press reached the game as a held right arrow even though the control had the focus.
    EXPECT_TRUE(KeyRightHeld) << c.name;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(c.control, &release);
    EXPECT_FALSE(KeyRightHeld) << c.name;
  }
}

// F1 and F4 need access 1 or more: at 0 neither the admin panel is shown again nor guild creation
// loaded. F2 and F3, and Ctrl+O and Ctrl+G, open the options and guild panels for anyone.
TEST_F(HotKeys, F1AndF4AreForStaffF2F3AndTheShortcutsForEveryone) {
  // Counts the calls to show the admin panel again, so F1's effect can be checked without a real
  // panel.
  struct Reshow final : AdminPanelService {
    void ReshowAdminPanel() override { ++count; }
    int count = 0;
  } admin;
  SetAdminPanelService(&admin);
  Key(Qt::Key_F1);
  Key(Qt::Key_F4);
  EXPECT_EQ(admin.count, 0);
  EXPECT_FALSE(frmGuild::isLoaded());

  Key(Qt::Key_F2);
  EXPECT_TRUE(window().picOptions->isVisibleTo(&window()));
  Key(Qt::Key_F3);
  EXPECT_TRUE(window().picGuildAdmin->isVisibleTo(&window()));
  window().picOptions->hide();
  window().picGuildAdmin->hide();
  // From here isVisible is checked, which needs the game window itself shown.
  window().show();
  platform::DoEvents();
  Key(Qt::Key_O, QStringLiteral("\x0f"), Qt::ControlModifier);
  EXPECT_TRUE(window().picOptions->isVisible());
  Key(Qt::Key_G, QStringLiteral("\x07"), Qt::ControlModifier);
  EXPECT_TRUE(window().picGuildAdmin->isVisible());

  SetPlayerAccess(1, 1);
  Key(Qt::Key_F1);
  EXPECT_EQ(admin.count, 1);
  Key(Qt::Key_F4);
  ASSERT_TRUE(frmGuild::isLoaded());
  EXPECT_TRUE(frmGuild::get().isVisible());
  // A window with no parent is not disabled along with the game window.
  EXPECT_EQ(frmGuild::get().parentWidget(), nullptr);  // owned, not a child: disabling the game window spares it
  // The counter lives on this test's stack, so the service is cleared before the test returns.
  SetAdminPanelService(nullptr);
  frmGuild::Unload();
}

// While another window holds the game window disabled (the help, the shop) or under its modal loop (the bank), none
// of the game window's keys, clicks or shortcuts gets through, even with the game window active, as a click on it
// makes it under a window manager; once it is given back, they do.
TEST_F(HotKeys, AWindowThatAnotherDisablesTakesNoKeyClickOrShortcut) {
  using WhileOpen = std::function<void()>;
  // Each case opens its window, runs the attempts while that window is up, and then closes it
  // again.
  const struct {
    const char* name;
    std::function<void(const WhileOpen&)> open;  // opens the window, runs the attempts, closes it
  } cases[] = {
      {"the help",
       [](const WhileOpen& attempts) {
         OpenHelp();
         attempts();
         QTest::mouseClick(frmHelp::get().Label5, Qt::LeftButton);
       }},
      {"the shop",
       [](const WhileOpen& attempts) {
         BankWindows().openShop(false);
         attempts();
         QTest::mouseClick(frmTrade::get().picCancel, Qt::LeftButton);
       }},
      {"the bank",
       [](const WhileOpen& attempts) {
         // The bank's modal loop is replaced by this hook. The hook runs the attempts and then
         // hides the bank, so openBank returns. The hook is cleared right after.
         platform::SetModalHook([&attempts](QWidget& bank) {
           attempts();
           bank.hide();
         });
         BankWindows().openBank(QStringLiteral("Banco"));
         platform::SetModalHook({});
       }},
  };
  window().show();
  // Hides both panels so each check starts with them closed; it returns whether the game window
  // became active.
  const auto activate = [this] {
    window().picOptions->hide();
    window().picGuildAdmin->hide();
    window().activateWindow();
    return QTest::qWaitForWindowActive(&window());
  };
  // Keys and clicks as the window system hands them to the game window, where Qt's own modality applies.
  const auto clickOn = [this](QWidget* control) {
    QTest::mouseClick(window().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(&window(), control->rect().center()));
  };
  for (const auto& c : cases) {
    c.open([&] {
      activate();
      QWindow* game = window().windowHandle();
      QTest::keyClick(game, Qt::Key_O, Qt::ControlModifier);
      QTest::keyClick(game, Qt::Key_G, Qt::ControlModifier);
      QTest::keyClick(game, Qt::Key_F2);
      QTest::keyClick(game, Qt::Key_F3);
      clickOn(window().Label2);
      clickOn(window().Label13);
      EXPECT_FALSE(window().picOptions->isVisible()) << c.name;
      EXPECT_FALSE(window().picGuildAdmin->isVisible()) << c.name;
    });
    // Closing the other window gives the game window back enabled, and the same keys and clicks
    // then open the panels.
    EXPECT_TRUE(platform::IsWindowEnabled(window())) << c.name;
    ASSERT_TRUE(activate()) << c.name;
    QTest::keyClick(window().windowHandle(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(window().picOptions->isVisible()) << c.name;
    QTest::keyClick(window().windowHandle(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(window().picGuildAdmin->isVisible()) << c.name;
    window().picOptions->hide();
    window().picGuildAdmin->hide();
    clickOn(window().Label2);
    EXPECT_TRUE(window().picOptions->isVisible()) << c.name;
    clickOn(window().Label13);
    EXPECT_TRUE(window().picGuildAdmin->isVisible()) << c.name;
  }
}

// Insert needs a memorised spell. It casts only when more than 1000 ms have passed since
// AttackTick and the player is not moving; at exactly 1000 nothing is sent. A cast sets Attacking
// and JustCast and stores the current tick, 5001, in AttackTick.
TEST_F(HotKeys, InsertCastsTheMemorisedSpellOnlyWhenStandingAndRested) {
  platform::ManualTickSource clock(5000);
  Players(1).AttackTick = 4000;
  Key(Qt::Key_Insert);
  EXPECT_EQ(ChatLines(), QStringList{QStringLiteral("Elige una magia aprendida.")});

  window().MemorizedSpell = 7;
  const struct {
    std::uint32_t sinceCast;
    Byte moving;
    QStringList sent;
    const char* line;
  } cases[] = {
      {900, 0, {}, ""},
      {1000, 0, {}, ""},
      {1001, 1, {}, "No puedes lanzar la magia al caminar!"},
      {1001, 2, {}, "No puedes lanzar la magia al caminar!"},
      {1001, 0, {QStringLiteral("cast 7")}, ""},
  };
  for (const auto& c : cases) {
    window().txtChat->setText(QString());
    // The fields a cast changes are reset for every case, so each case is judged from the same
    // starting state.
    Players(1).AttackTick = 4000;
    Players(1).Attacking = 0;
    Players(1).JustCast = 0;
    Players(1).Moving = c.moving;
    clock.set(4000 + c.sinceCast);
    Key(Qt::Key_Insert);
    EXPECT_EQ(Sent(), c.sent) << c.sinceCast << " " << int{c.moving};
    EXPECT_EQ(ChatLines(), *c.line != 0 ? QStringList{QString::fromUtf8(c.line)} : QStringList{});
  }
  EXPECT_EQ(Players(1).Attacking, 1);
  EXPECT_EQ(Players(1).JustCast, 1);
  EXPECT_EQ(Players(1).AttackTick, 5001u);

  // Across the wrap of the tick count.
  Players(1).AttackTick = 0xFFFFFF00u;
  clock.set(0x000000F0u);  // 496 ms later
  Key(Qt::Key_Insert);
  EXPECT_EQ(Sent(), QStringList{});
  clock.set(0x000002ECu);  // 1004 ms later
  Key(Qt::Key_Insert);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("cast 7")});
}

// From down, four presses send 2, 0, 3 and 1; the last is down again, so the facing ends where it
// started.
TEST_F(HotKeys, EndTurnsOnTheSpotThroughDownLeftUpRightOnlyWhileStanding) {
  QStringList sent;
  for (int i = 0; i < 4; ++i) {
    Key(Qt::Key_End);
    sent += Sent();
  }
  EXPECT_EQ(sent, (QStringList{QStringLiteral("playerdir 2"), QStringLiteral("playerdir 0"),
                               QStringLiteral("playerdir 3"), QStringLiteral("playerdir 1")}));
  EXPECT_EQ(GetPlayerDir(1), DIR_DOWN);
  // While moving, End sends nothing and leaves the facing as it was.
  Players(1).Moving = 1;
  Key(Qt::Key_End);
  EXPECT_EQ(Sent(), QStringList{});
  EXPECT_EQ(GetPlayerDir(1), DIR_DOWN);
}

// Escape shows the quit dialog non-modal and leaves the typed line alone. The dialog's Label2
// hides it without unloading it.
TEST_F(HotKeys, EscapeOpensTheQuitDialogAndKeepsTheTypedLine) {
  window().txtMyTextBox->setText(QStringLiteral("hola"));
  Key(Qt::Key_Escape, QStringLiteral("\x1b"));
  ASSERT_TRUE(frmSalir::isLoaded());
  EXPECT_TRUE(frmSalir::get().isVisible());
  EXPECT_FALSE(frmSalir::get().isModal());
  EXPECT_EQ(window().txtMyTextBox->text(), QStringLiteral("hola"));
  emit frmSalir::get().Label2->click();
  EXPECT_FALSE(frmSalir::get().isVisible());
  EXPECT_TRUE(frmSalir::isLoaded());  // hidden, not unloaded
  frmSalir::Unload();
}

// --- The map view's mouse ---------------------------------------------------------------------------------------

struct EditorMouse final : MapEditorWindowService {
  // Records each call as "button shift x y" so the test can compare the exact arguments.
  void handleViewMouse(int button, int shift, double x, double y) override {
    calls << QStringLiteral("%1 %2 %3 %4").arg(button).arg(shift).arg(x).arg(y);
  }
  void setCaption(const QString& text) override { caption = text; }
  QStringList calls;
  QString caption;
};

void Mouse(QWidget& view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The event carries both local and global positions and goes straight to the view, bypassing the
  // window system.
  QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, held, modifiers);
  QApplication::sendEvent(&view, &event);
}

// Outside the editor, only a left click searches. The tile is the view origin plus the pixel
// divided by 32: 10 + 40/32 = 11 and 5 + 70/32 = 7. With the editor open, left and right presses
// go to the editor as pixels on the map, 40 + 10*32 = 360 and 70 + 5*32 = 230, with Shift as 1 and
// Ctrl as 2. Middle presses are ignored in both modes.
TEST_F(HotKeys, AClickOnTheViewSearchesTheTileOrGoesToTheOpenEditor) {
  EditorMouse editor;
  SetMapEditorWindowService(&editor);
  // A 41 x 41 map, so tile (11, 7) lies inside it.
  MaxMapX = MaxMapY = 40;
  RecreateTables();
  LocalPlayerIndex = 1;
  ViewTileX = 10;
  ViewTileY = 5;
  QWidget& view = *window().picScreen;
  Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {40, 70});
  Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {40, 70});
  Mouse(view, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {40, 70});
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("search 11 7")});
  EXPECT_TRUE(editor.calls.isEmpty());

  EditingMap = true;
  Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {40, 70}, Qt::ShiftModifier);
  Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {40, 70}, Qt::ControlModifier);
  Mouse(view, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {40, 70});
  EXPECT_EQ(Sent(), QStringList{});
  EXPECT_EQ(editor.calls, (QStringList{QStringLiteral("1 1 360 230"), QStringLiteral("2 2 360 230")}));
  SetMapEditorWindowService(nullptr);
  // The view offsets are shared state and are reset for the tests that follow.
  ViewTileX = ViewTileY = 0;
}

// Every move names the tile in the editor's caption (72/32 = 2 gives X 12) and hides itmDesc.
// Painting happens only in the editor, and only with exactly one button held: left passes 1, right
// passes 2, always with shift 0.
TEST_F(HotKeys, MovingOverTheViewNamesTheTileAndPaintsOnlyWithOneButtonInTheEditor) {
  EditorMouse editor;
  SetMapEditorWindowService(&editor);
  ViewTileX = 10;
  ViewTileY = 5;
  window().itmDesc->show();
  QWidget& view = *window().picScreen;
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {40, 70});
  EXPECT_EQ(editor.caption, QStringLiteral("Editor de Mapas - X: 11 Y: 7"));
  EXPECT_FALSE(window().itmDesc->isVisibleTo(&window()));
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {72, 70});  // closed editor: no painting
  EXPECT_EQ(editor.caption, QStringLiteral("Editor de Mapas - X: 12 Y: 7"));

  EditingMap = true;
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {40, 70});
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {40, 70});
  // Both buttons held at once pass nothing to the editor, and neither does a move with no button.
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, {40, 70});
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {40, 70});
  EXPECT_EQ(editor.calls, (QStringList{QStringLiteral("1 0 360 230"), QStringLiteral("2 0 360 230")}));
  SetMapEditorWindowService(nullptr);
  ViewTileX = ViewTileY = 0;
}

TEST_F(HotKeys, TheMapEditorTakesItsCaptionFromTheView) {
  frmMapEditor::RegisterServices();
  // With the real editor registered and the view at tile (0, 0), 100/32 = 3 and 33/32 = 1.
  Mouse(*window().picScreen, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {100, 33});
  EXPECT_EQ(frmMapEditor::get().windowTitle(), QStringLiteral("Editor de Mapas - X: 3 Y: 1"));
}

// Focus given to the view or the chat log is handed straight on to the chat input.
TEST_F(HotKeys, TheViewAndTheLogHandTheKeyboardToTheChatInput) {
  window().show();
  platform::DoEvents();
  EXPECT_EQ(QApplication::focusWidget(), window().txtMyTextBox);  // at once when the window shows
  window().txtChat->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), window().txtMyTextBox);
  window().picScreen->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), window().txtMyTextBox);
}

// --- Buttons, panels and timers ---------------------------------------------------------------------------------

TEST_F(HotKeys, APlusSpendsAPointAndItsCoversTakeTheNextClickUntilTimer2Ticks) {
  // Each plus sends usestatpoint with its stat's number, 0 to 4. After the click a cover lies over
  // the same spot and takes the next click without sending anything. The covers stay until Timer2
  // fires, which also hides them at the end.
  frmSolvane& w = window();
  w.show();
  for (platform::Label* plus : {w.AddStr, w.AddDef, w.AddMagi, w.AddSpeed, w.AddSuerte}) {
    plus->show();
  }
  const std::pair<platform::Label*, const char*> clicks[] = {
      {w.AddStr, "usestatpoint 0"}, {w.AddDef, "usestatpoint 1"}, {w.AddMagi, "usestatpoint 2"},
      {w.AddSpeed, "usestatpoint 3"}, {w.AddSuerte, "usestatpoint 4"}};
  for (const auto& [plus, sent] : clicks) {
    // Fires Timer2 first to clear the cover left by the previous click.
    w.Timer2->fire();
    // A real click lands on whatever lies under the pointer.
    const QPoint centre = plus->geometry().center();
    // childAt confirms that the plus is the topmost widget under its own centre.
    QWidget* under = w.childAt(centre);
    ASSERT_EQ(under, plus);
    Mouse(*under, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, under->rect().center());
    Mouse(*under, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, under->rect().center());
    EXPECT_EQ(Sent(), QStringList{QString::fromUtf8(sent)});
    // Timer2 stays enabled after the click, ready to remove the cover.
    EXPECT_TRUE(w.Timer2->enabled());
    QWidget* cover = w.childAt(centre);
    EXPECT_NE(cover, plus);
    ASSERT_NE(cover, nullptr);
    Mouse(*cover, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, cover->rect().center());
    Mouse(*cover, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, cover->rect().center());
    EXPECT_EQ(Sent(), QStringList{});
  }
  w.Timer2->fire();
  for (platform::Label* cover : {w.lblFuerza, w.lbldefensa, w.lblmagia, w.lblintelige, w.lblSue}) {
    EXPECT_FALSE(cover->isVisible());
  }
}

// Timer1 runs every 7000 ms. Refresh hides its button, locks movement and sends "refresh"; the
// next Timer1 tick shows the button again.
TEST_F(HotKeys, RefreshLocksMovementAsksForTheMapAndComesBackWithTimer1) {
  frmSolvane& w = window();
  w.show();
  EXPECT_TRUE(w.Timer1->isRunning());
  EXPECT_EQ(w.Timer1->interval(), 7000);
  emit w.refre->click();
  EXPECT_FALSE(w.refre->isVisible());
  EXPECT_TRUE(MovementLocked);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("refresh")});
  w.Timer1->fire();
  EXPECT_TRUE(w.refre->isVisible());
}

// Four tabs show their own panel and hide the others: Label7 inventory, Label19 equipment,
// lblWhosOnline who's online, lblSkills skills. Who's online also sends ONLINELIST, and Label8
// hides all panels and sends "spells".
TEST_F(HotKeys, EachTabShowsItsPanelAndHidesTheOtherFour) {
  frmSolvane& w = window();
  w.show();
  platform::PictureBox* const panels[] = {w.picInv3, w.picEquip, w.picPlayerSpells, w.picWhosOnline, w.picSkills};
  const auto shown = [&] {
    QStringList names;
    const char* const labels[] = {"picInv3", "picEquip", "picPlayerSpells", "picWhosOnline", "picSkills"};
    for (int i = 0; i < 5; ++i) {
      if (panels[i]->isVisible()) {
        names << QString::fromLatin1(labels[i]);
      }
    }
    return names.join(u' ');
  };
  EXPECT_EQ(shown(), QString());
  const struct {
    platform::Label* tab;
    const char* shows;
    QStringList sent;
  } cases[] = {
      {w.Label7, "picInv3", {}},
      {w.Label19, "picEquip", {}},
      {w.lblWhosOnline, "picWhosOnline", {QStringLiteral("ONLINELIST")}},
      {w.lblSkills, "picSkills", {}},
      {w.Label8, "", {QStringLiteral("spells")}},  // the answer shows the spells panel
  };
  for (const auto& c : cases) {
    emit c.tab->click();
    EXPECT_EQ(shown(), QString::fromUtf8(c.shows)) << c.shows;
    EXPECT_EQ(Sent(), c.sent) << c.shows;
  }
  w.picPlayerSpells->show();
  emit w.Label8->click();  // a spells panel already shown stays while the request is under way
  EXPECT_EQ(shown(), QStringLiteral("picPlayerSpells"));
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("spells")});

  // The floating panels are not the tabs' business.
  emit w.Label2->click();
  emit w.Label13->click();
  emit w.Label7->click();
  // Label7 switched tabs, yet the options and guild panels opened by Label2 and Label13 are still
  // shown; Command1 and Command2 close them.
  EXPECT_TRUE(w.picOptions->isVisible());
  EXPECT_TRUE(w.picGuildAdmin->isVisible());
  emit w.Command1->click();
  emit w.Command2->click();
  EXPECT_FALSE(w.picOptions->isVisible());
  EXPECT_FALSE(w.picGuildAdmin->isVisible());
}

TEST_F(HotKeys, TheGuildPanelShowsTheOwnGuildAndRank) {
  SetPlayerGuild(1, QStringLiteral("  Lobos  "));
  SetPlayerGuildAccess(1, 3);
  // Opening the panel directly also trims the guild name and shows the rank as a number.
  window().OpenGuildPanel();
  EXPECT_EQ(window().lblGuild->caption(), QStringLiteral("Lobos"));
  EXPECT_EQ(window().lblRank->caption(), QStringLiteral("3"));
}

// Each click negates both flags, so they swap from false/true to true/false and back.
TEST_F(HotKeys, TheMinimapLabelFlipsBothSwitches) {
  MiniMapShown = false;
  MiniMapDotsShown = true;
  emit window().mini->click();
  EXPECT_TRUE(MiniMapShown);
  EXPECT_FALSE(MiniMapDotsShown);
  emit window().mini->click();
  EXPECT_FALSE(MiniMapShown);
  EXPECT_TRUE(MiniMapDotsShown);
}

// Each fire activates the drop at RainSpawnIndex unless it is already falling, advances the index
// and takes 10 ms off the interval: 200, 190, 180, 170. Once the index passes WeatherDropCount,
// the next fire only disables the timer, leaving the index and interval unchanged.
TEST_F(HotKeys, WeatherTimersStartOneDropATickFasterEachTimeAndStopAfterTheLast) {
  WeatherDropCount = WeatherIntensity = 3;
  RainDrops.recreate(1, 3);
  RainDrops(2).Active = true;
  RainDrops(2).X = 77;
  RainSpawnIndex = 1;
  platform::Timer& rain = *window().tmrRainDrop;
  rain.setInterval(200);
  rain.setEnabled(true);
  rain.fire();
  rain.fire();
  rain.fire();
  EXPECT_TRUE(RainDrops(1).Active);
  EXPECT_EQ(RainDrops(2).X, 77);  // an active drop is left to fall
  EXPECT_TRUE(RainDrops(3).Active);
  EXPECT_EQ(RainSpawnIndex, 4);
  EXPECT_EQ(rain.interval(), 170);
  EXPECT_TRUE(rain.enabled());
  rain.fire();
  EXPECT_FALSE(rain.enabled());
  EXPECT_EQ(RainSpawnIndex, 4);
  EXPECT_EQ(rain.interval(), 170);

  // For the fixture's 6 x 6 map, w and h are 192, so a new drop starts within 48 pixels of the top
  // or of the left edge.
  const double w = 32.0 * (MaxMapX + 1);
  const double h = 32.0 * (MaxMapY + 1);
  for (const std::int32_t i : {1, 3}) {
    const WeatherDrop& drop = RainDrops(i);
    EXPECT_TRUE(drop.X <= w / 4 || drop.Y <= h / 4) << drop.X << " " << drop.Y;
    EXPECT_GE(drop.Speed, 6);
    EXPECT_LE(drop.Speed, 15);
  }

  // The interval goes no lower than 30 ms; snow works the same on its own drops.
  WeatherIntensity = WeatherDropCount = 30;
  SnowDrops.recreate(1, 30);
  SnowSpawnIndex = 1;
  platform::Timer& snow = *window().tmrSnowDrop;
  snow.setInterval(60);
  snow.setEnabled(true);
  for (int i = 0; i < 10; ++i) {
    snow.fire();
  }
  EXPECT_EQ(snow.interval(), 30);
  EXPECT_TRUE(SnowDrops(10).Active);
  EXPECT_FALSE(SnowDrops(11).Active);
  // Both timers are stopped so they cannot fire after the test ends.
  rain.setEnabled(false);
  snow.setEnabled(false);
}

TEST_F(HotKeys, TheQuitDialogsYesEndsTheProgramThroughShutdownGame) {
  emit window().Label3->click();
  ASSERT_TRUE(frmSalir::get().isVisible());
  // Yes on the quit dialog ends the program by throwing ProgramEnded, which the test catches.
  EXPECT_THROW(emit frmSalir::get().Label1->click(), ProgramEnded);
  frmSalir::Unload();
}

TEST_F(HotKeys, ClosingTheWindowFromTheDesktopEndsTheProgram) {
  window().show();
  // The window manager's close on the game window throws ProgramEnded as well.
  EXPECT_THROW(window().close(), ProgramEnded);
}

}  // namespace
