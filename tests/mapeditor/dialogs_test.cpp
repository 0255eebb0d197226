/*
 * Drives the map editor's attribute dialogs and its map properties dialog the way the editor opens
 * them, then checks what they show and what they leave in the editor's global parameters or in the
 * map record. Each test sets parameters, opens a dialog through Open or ShowMapPropertiesAndRun,
 * and acts on its controls from a callback that runs while the dialog is modal. Shown and
 * Parameters flatten a dialog's controls and a code's parameters into strings, so the table rows
 * in Cases can compare them. FakeSound and FakeMusic record what would be played; the fixtures
 * install them in SetUp and remove them in TearDown. Every opening clears the modal hook and
 * flushes deferred deletes afterwards, so the next opening starts from a fresh form.
 */
#include "mapeditor/frmarena.h"
#include "screenshots.h"
#include "mapeditor/frmbclass.h"
#include "mapeditor/frmclasschange.h"
#include "mapeditor/frmkeyopen.h"
#include "mapeditor/frmmapitem.h"
#include "mapeditor/frmmapkey.h"
#include "mapeditor/frmmapproperties.h"
#include "mapeditor/frmmapwarp.h"
#include "mapeditor/frmnotice.h"
#include "mapeditor/frmnpcspawn.h"
#include "mapeditor/frmquesteditor.h"
#include "mapeditor/frmscript.h"
#include "mapeditor/frmshop.h"
#include "mapeditor/frmsign.h"
#include "mapeditor/frmsound.h"
#include "mapeditor/frmspritechange.h"
#include "mapeditorfixture.h"

#include "core/settings.h"
#include "core/sound.h"
#include "dispatch/handlerservices.h"
#include "platform/audio.h"
#include "platform/faces.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

namespace {

// Keeps only the file name of each played path, so expectations do not depend on where the test
// folder lies; stopping is ignored.
class FakeSound : public platform::SoundPlayer {
 public:
  // The name keeps the spelling it was given. The notice test expects "warp.wav" although the list
  // entry reads "Warp.wav", so that expectation pins the spelling the dialog hands to the device.
  void playSound(const QString& path) override { played << QFileInfo(path).fileName(); }
  void stopSound() override {}
  QStringList played;
};

// Logs every call as one line, so the exact order of close, open and play can be compared as a
// list.
class FakeMusic : public platform::MusicPlayer {
 public:
  void closeAll() override { log << QStringLiteral("close"); }
  // Always reports success, so a play request goes on to the "play" step that the Play-button test
  // expects after each "open".
  bool openSequence(const QString& path) override {
    log << QStringLiteral("open ") + QFileInfo(path).fileName();
    return true;
  }
  void playMusic() override { log << QStringLiteral("play"); }
  // Always false, so nothing here treats the song as finished.
  bool musicStopped() override { return false; }
  void playMusicFromStart() override {}
  QStringList log;
};

// Renders a bar's position as a number so it can be joined with captions into one string.
QString Bar(const platform::ScrollBar* bar) { return QString::number(bar->value()); }
QString Text(const platform::Label* label) { return label->caption(); }

// Whatever the dialog shows, joined by "|".
QString Shown(int code) {
  QStringList s;
  // Only codes that have a dialog get a case; any other code gives an empty string. For example,
  // warp with map 7, X 3, Y 2 renders "7|3|3|2|2": the map box, the X bar and label, then the Y
  // bar and label.
  switch (code) {
    case 2: {
      auto& f = frmMapWarp::get();
      s << f.txtMap->text() << Bar(f.scrlX) << Text(f.lblX) << Bar(f.scrlY) << Text(f.lblY);
      break;
    }
    case 3: {
      auto& f = frmMapItem::get();
      s << Text(f.lblName) << Bar(f.scrlItem) << Text(f.lblItem) << Bar(f.scrlValue) << Text(f.lblValue);
      break;
    }
    case 5: {
      auto& f = frmMapKey::get();
      s << Text(f.lblName) << Bar(f.scrlItem) << Text(f.lblItem) << QString::number(f.chkTake->value());
      break;
    }
    case 6: {
      auto& f = frmKeyOpen::get();
      s << Bar(f.scrlX) << Text(f.lblX) << Bar(f.scrlY) << Text(f.lblY) << f.txtMsg->text();
      break;
    }
    case 9: {
      auto& f = frmShop::get();
      s << Bar(f.scrlNum) << Text(f.lblNum);
      break;
    }
    case 10: {
      auto& f = frmBClass::get();
      s << Text(f.lblNum1) << Text(f.lblNum2) << Text(f.lblNum3);
      break;
    }
    case 11: {
      auto& f = frmArena::get();
      s << Bar(f.scrlNum1) << Text(f.lblNum1) << Bar(f.scrlNum2) << Text(f.lblNum2) << Bar(f.scrlNum3)
        << Text(f.lblNum3);
      break;
    }
    // Only the selected entry's text is shown, which is how a stored file name is matched to the
    // list.
    case 12: s << frmSound::get().lstSound->text(); break;
    case 13: {
      auto& f = frmSpriteChange::get();
      // The amount bar's enabled state has no text of its own, so it is spelt as a word to take
      // part in the comparison.
      s << Text(f.lblSprite) << Text(f.lblItem) << Text(f.lblCost)
        << (f.scrlCost->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
      break;
    }
    case 14: {
      auto& f = frmSign::get();
      s << f.Line1->text() << f.Line2->text() << f.Line3->text();
      break;
    }
    case 16: {
      auto& f = frmNotice::get();
      s << f.Title->text() << f.Text->text() << f.lstSound->text();
      break;
    }
    case 18: {
      auto& f = frmClassChange::get();
      s << Text(f.lblReqClass) << Bar(f.scrlReqClass) << Text(f.lblClass) << Bar(f.scrlClass);
      break;
    }
    case 19: {
      auto& f = frmScript::get();
      s << Text(f.lblScript) << Bar(f.scrlScript);
      break;
    }
    case 20: {
      auto& f = frmNPCSpawn::get();
      s << Text(f.lblNum) << Text(f.lblNum2) << Text(f.lblNum3);
      break;
    }
    case 25: {
      auto& f = frmQuestEditor::get();
      s << Bar(f.scrlQuest) << Text(f.lblNombre);
      break;
    }
    default: break;
  }
  return s.join(u'|');
}

// The parameters of a code, joined by blanks.
QString Parameters(int code) {
  QStringList s;
  // Widens every integer parameter to 64 bits, so parameters of different integer types print
  // alike.
  auto n = [&s](std::int64_t v) { s << QString::number(v); };
  switch (code) {
    // The comma operator runs the calls left to right, so the string lists the parameters in their
    // field order, for example "7 3 2" for warp map 7, X 3, Y 2.
    case 2: n(EditorWarpMap), n(EditorWarpX), n(EditorWarpY); break;
    case 3: n(EditorItemNum), n(EditorItemValue); break;
    case 5: n(EditorKeyItem), n(EditorKeyTake); break;
    // Text parameters are appended as they are, so a text holding blanks cannot be told apart from
    // several parameters; the cases avoid such texts.
    case 6: n(EditorKeyOpenX), n(EditorKeyOpenY), s << EditorKeyOpenMsg; break;
    case 9: n(EditorShopNum); break;
    case 10: n(EditorClassBlock1), n(EditorClassBlock2), n(EditorClassBlock3); break;
    case 11: n(EditorArenaMap), n(EditorArenaX), n(EditorArenaY); break;
    case 12: s << EditorSoundFile; break;
    case 13: n(EditorSprite), n(EditorSpritePriceItem), n(EditorSpritePriceAmount); break;
    case 14: s << EditorSignLine1 << EditorSignLine2 << EditorSignLine3; break;
    case 16: s << EditorNoticeTitle << EditorNoticeText << EditorNoticeSound; break;
    case 18: n(EditorNewClass), n(EditorRequiredClass); break;
    case 19: n(EditorScriptNum); break;
    case 20: n(EditorSpawnNpc), n(EditorSpawnAmount), n(EditorSpawnRange); break;
    case 25: n(EditorQuestNum); break;
    default: break;
  }
  return s.join(u' ');
}

// The button of a dialog by its caption.
QPushButton* ButtonOf(QWidget& form, const QString& caption) {
  // Matches the caption exactly and is case-sensitive, so "OK" and "Ok" differ. The first match
  // wins; null comes back when none matches, and the caller asserts against that.
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (button->text() == caption) {
      return button;
    }
  }
  return nullptr;
}

void SelectEntry(platform::ListBox& list, const QString& text) {
  // Every entry whose text matches selects itself, so the last match wins; no match leaves the
  // selection as it was.
  for (int i = 0; i < list.listCount(); ++i) {
    if (list.list(i) == text) {
      list.setListIndex(i);
    }
  }
}

// Shows the map properties as the editor's menu does and runs `act` inside; returns once the dialog has gone.
void ShowMapPropertiesAndRun(const std::function<void(frmMapProperties&)>& act) {
  // The hook runs once the dialog is modal. It removes itself first, so a message box that `act`
  // causes (such as the one refusing a number) is not caught a second time.
  platform::SetModalHook([act](QWidget&) {
    platform::SetModalHook({});
    act(frmMapProperties::get());
  });
  // Returns only after the dialog has closed, by which time `act` has run.
  ShowMapProperties();
  // Clears the hook in case the dialog never became modal, so it cannot leak into a later opening.
  platform::SetModalHook({});
  // Lets the closed form's deletion finish, so isLoaded reports the closure.
  platform::FlushDeferredDeletes();
}

// One row per tile code that has a dialog. `store` sets the parameters before opening, `change`
// moves controls while the dialog is open, and the two "after" strings are Parameters(code) once
// the dialog has closed through either button.
struct DialogCase {
  int code;
  std::function<void()> store;       // the parameters before the opening
  QString shown;                     // what the opening shows
  std::function<void()> change;      // the administrator's changes
  // Captions differ between dialogs: scripts and NPC spawns use "Cancel", quests use "OK" and
  // "CANCELAR", so each row carries its own.
  const char* ok;                    // the dialog's "Ok" caption
  const char* cancel;                // and its "Cancelar"
  QString afterOk;
  QString afterCancel;
};

// Rows trace the dialogs' own rules. Item 3 shows "Item 1|1|1|5|5" because its bar starts at 1
// whatever item is stored. Class block 10 and arena 11 give "0 0 0" after Cancelar rather than the
// values from before the opening. Quest 25 opens showing "1|" and leaves "0" after CANCELAR.
std::vector<DialogCase> Cases() {
  return {
      {2, [] { EditorWarpMap = 7, EditorWarpX = 3, EditorWarpY = 2; }, "7|3|3|2|2",
       [] { frmMapWarp::get().txtMap->setText(QStringLiteral("9")), frmMapWarp::get().scrlX->setValue(5); }, "Ok",
       "Cancelar", "9 5 2", "7 3 2"},
      {3, [] { EditorItemNum = 7, EditorItemValue = 5; }, "Item 1|1|1|5|5",
       [] { frmMapItem::get().scrlItem->setValue(3), frmMapItem::get().scrlValue->setValue(9); }, "Ok", "Cancelar",
       "3 9", "7 5"},
      {5, [] { EditorKeyItem = 4, EditorKeyTake = 1; }, "Item 4|4|4|1",
       [] { frmMapKey::get().chkTake->setValue(0), frmMapKey::get().scrlItem->setValue(2); }, "Ok", "Cancelar",
       "2 0", "4 1"},
      {6, [] { EditorKeyOpenX = 2, EditorKeyOpenY = 3, EditorKeyOpenMsg = QStringLiteral("cerrado"); },
       "2|2|3|3|cerrado",
       [] { frmKeyOpen::get().scrlX->setValue(1), frmKeyOpen::get().txtMsg->setText(QStringLiteral("abierto")); },
       "Ok", "Cancelar", "1 3 abierto", "2 3 cerrado"},
      {9, [] { EditorShopNum = 2; }, "2|2 - Armeria", [] { frmShop::get().scrlNum->setValue(3); }, "Ok", "Cancelar",
       "3", "2"},
      {10, [] { EditorClassBlock1 = 1, EditorClassBlock2 = 2, EditorClassBlock3 = 3; },
       "1 - Guerrero|2 - Mago|3 - Arquero", [] { frmBClass::get().scrlNum1->setValue(0); }, "Ok", "Cancelar",
       "0 2 3", "0 0 0"},
      {11, [] { EditorArenaMap = 5, EditorArenaX = 4, EditorArenaY = 3; }, "5|5|4|4|3|3",
       [] { frmArena::get().scrlNum1->setValue(9); }, "Ok", "Cancelar", "9 4 3", "0 0 0"},
      {12, [] { EditorSoundFile = QStringLiteral("Key.wav"); }, "Key.wav",
       [] { SelectEntry(*frmSound::get().lstSound, QStringLiteral("Miss.wav")); },
       "Ok", "Cancelar", "Miss.wav", "Key.wav"},
      {13, [] { EditorSprite = 5, EditorSpritePriceItem = 4, EditorSpritePriceAmount = 100; },
       "5|4 - Item 4|100|enabled", [] { frmSpriteChange::get().scrlSprite->setValue(7); }, "Ok", "Cancelar",
       "7 4 100", "5 4 100"},
      {14,
       [] {
         // Comma-separated assignments run left to right, like the other store lambdas.
         EditorSignLine1 = QStringLiteral("uno"), EditorSignLine2 = QStringLiteral("dos"),
         EditorSignLine3 = QStringLiteral("tres");
       },
       "uno|dos|tres", [] { frmSign::get().Line2->setText(QStringLiteral("ñandú")); }, "Ok", "Cancelar",
       "uno ñandú tres", "uno dos tres"},
      {16,
       [] {
         EditorNoticeTitle = QStringLiteral("Aviso"), EditorNoticeText = QStringLiteral("Peligro"),
         EditorNoticeSound = QStringLiteral("Miss.wav");
       },
       "Aviso|Peligro|Miss.wav", [] { frmNotice::get().Title->setText(QStringLiteral("Ojo")); }, "Ok", "Cancelar",
       "Ojo Peligro Miss.wav", "Aviso Peligro Miss.wav"},
      {18, [] { EditorNewClass = 2, EditorRequiredClass = -1; }, "-1 - None|-1|2 - Mago|2",
       [] { frmClassChange::get().scrlReqClass->setValue(1); }, "Ok", "Cancelar", "2 1", "2 -1"},
      {19, [] { EditorScriptNum = 42; }, "42|42", [] { frmScript::get().scrlScript->setValue(43); }, "Ok", "Cancel",
       "43", "42"},
      {20, [] { EditorSpawnNpc = 3, EditorSpawnAmount = 10, EditorSpawnRange = 5; },
       "NPC Number: 3 - Npc 3|NPC Amount: 10|Spawn Range By Tile: 5",
       [] { frmNPCSpawn::get().scrlNum2->setValue(25); }, "Ok", "Cancel", "3 25 5", "3 10 5"},
      {25, [] { EditorQuestNum = 3; }, "1|", [] { frmQuestEditor::get().scrlQuest->setValue(3); }, "OK", "CANCELAR",
       "3", "0"},
  };
}

// Turns the Sound switch on so that playing reaches the device, and routes it to FakeSound.
// TearDown restores the switch and unloads the sprite dialog, which outlives its openings hidden
// and would otherwise carry its bar positions into the next test.
class AttributeDialogs : public MapEditorTest {
 protected:
  void SetUp() override {
    MapEditorTest::SetUp();
    // Saved so that TearDown can put the user's setting back.
    soundWasOn = ConfigSwitchOn(QStringLiteral("Sound"));
    SetConfigSwitch(QStringLiteral("Sound"), true);
    platform::SetSoundDevice(&sound);
  }
  void TearDown() override {
    platform::SetSoundDevice(nullptr);
    SetConfigSwitch(QStringLiteral("Sound"), soundWasOn);
    // The sprite dialog is the only one unloaded here, because its closing merely hides it.
    frmSpriteChange::Unload();
    MapEditorTest::TearDown();
  }

  // Opens the code's dialog as its palette option does and runs `act` inside it; returns once it has gone.
  static void Open(int code, const std::function<void(QWidget&)>& act) {
    // Registered before opening because OpenAttributeDialog returns only once the modal dialog has
    // gone, so `act` has to run from inside it.
    InsideNextModal(act);
    OpenAttributeDialog(code);
    // Cleared in case the code opened nothing and the hook was never used, as happens for codes
    // without a dialog.
    platform::SetModalHook({});
    platform::FlushDeferredDeletes();
  }

  // Esc and Enter on the dialog's focused control and on the window itself.
  static void EscAndEnter(QWidget& form) {
    // The focused widget may be null when nothing holds focus, hence the check. Return and keypad
    // Enter are both sent, since either could press a default button.
    for (QWidget* target : {QApplication::focusWidget(), &form}) {
      if (target != nullptr) {
        QTest::keyClick(target, Qt::Key_Escape);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
      }
    }
  }

  FakeSound sound;
  bool soundWasOn = false;
};

// Runs each row twice, once with Ok and once with Cancelar, starting from the same stored
// parameters each time.
TEST_F(AttributeDialogs, EachDialogShowsItsParametersAndStoresThemOnOkOnly) {
  for (const DialogCase& c : Cases()) {
    for (bool ok : {true, false}) {
      SCOPED_TRACE(QStringLiteral("code %1, %2").arg(c.code).arg(ok ? "Ok" : "Cancelar").toStdString());
      // Clears whatever the previous row or button left, so each pass sees only its own `store`.
      ResetAttributeParameters();
      c.store();
      frmSpriteChange::Unload();  // made afresh, so that it takes the parameters as at start-up
      // Completes the unloaded form's deletion before Open builds the sprite dialog again.
      platform::FlushDeferredDeletes();
      // Without this flag a dialog that never opened would pass every expectation inside the
      // callback.
      bool ran = false;
      Open(c.code, [&](QWidget& form) {
        ran = true;
        EXPECT_EQ(Shown(c.code), c.shown);
        c.change();
        // Captured after the control changes and before any keys, so it shows whether Esc, Enter
        // or the frame stored anything.
        const QString before = Parameters(c.code);
        EscAndEnter(form);
        // NPC spawn and quest dialogs let their close box end them, as a later test shows, so
        // trying close() here would end the dialog before its buttons.
        const bool closeBox = c.code == TILE_TYPE_NPC_SPAWN || c.code == TILE_TYPE_QUEST;
        if (!closeBox) {
          EXPECT_FALSE(form.close()) << "the frame does not close it";
        }
        EXPECT_TRUE(form.isVisible()) << "Esc, Enter and the frame leave it open";
        // Class block and arena store as their bars move, so their parameters already differ from
        // those before the changes.
        if (c.code != 10 && c.code != 11) {
          EXPECT_EQ(Parameters(c.code), before) << "nothing is stored before the buttons";
        }
        QPushButton* button = ButtonOf(form, QString::fromUtf8(ok ? c.ok : c.cancel));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
      });
      EXPECT_TRUE(ran);
      EXPECT_EQ(Parameters(c.code), ok ? c.afterOk : c.afterCancel);
      // The sprite dialog is only hidden after closing; it stays loaded between openings.
      if (c.code == 13) {
        EXPECT_TRUE(frmSpriteChange::isLoaded()) << "only hidden";
        EXPECT_FALSE(frmSpriteChange::get().isVisible());
      }
    }
  }
  // Codes without a dialog must never reach the hook; `opened` stays false for each of them.
  for (int code : {0, 1, 4, 7, 8, 15, 17, 21, 22, 23, 24, 26}) {
    bool opened = false;
    Open(code, [&](QWidget& form) {
      opened = true;
      form.hide();
    });
    EXPECT_FALSE(opened) << code;
  }
}

TEST_F(AttributeDialogs, TheWarpMapBoxTurnsAnyNumberThatIsNoMapIntoOne) {
  // Each row gives the typed text, what the box then shows, and what Ok stores. Text with leading
  // digits keeps them ("12abc" stores 12), decimals round ("2.6" stores 3, "19.5" stores 20), and
  // anything that comes to lie outside 1 to 20 becomes "1": "0.4" rounds to 0, "20.6" to 21.
  const std::vector<std::tuple<const char*, const char*, std::int32_t>> cases = {
      {"", "1", 1},         {"0", "1", 1},       {"-3", "1", 1},     {"21", "1", 1},
      {"12abc", "12abc", 12}, {"2.6", "2.6", 3}, {"0.4", "1", 1},    {"20", "20", 20},
      {"abc", "1", 1},      {"19.5", "19.5", 20}, {"20.6", "1", 1},
  };
  for (const auto& [typed, shown, stored] : cases) {
    SCOPED_TRACE(typed);
    Open(TILE_TYPE_WARP, [typed = typed, shown = shown](QWidget&) {
      frmMapWarp& f = frmMapWarp::get();
      // Starts from "5" so the box sees a change even when the typed text equals what the opening
      // put there.
      f.txtMap->setText(QStringLiteral("5"));
      f.txtMap->setText(QString::fromUtf8(typed));
      EXPECT_EQ(f.txtMap->text(), QString::fromUtf8(shown));
      f.cmdOk->click();
    });
    EXPECT_EQ(EditorWarpMap, stored);
  }
  // Map 0 is no map: the box shows "1" on opening, but Cancel leaves the stored 0 untouched.
  EditorWarpMap = 0;
  Open(TILE_TYPE_WARP, [](QWidget&) {
    EXPECT_EQ(frmMapWarp::get().txtMap->text(), QStringLiteral("1")) << "the first opening";
    frmMapWarp::get().cmdCancel->click();
  });
  EXPECT_EQ(EditorWarpMap, 0);
}

TEST_F(AttributeDialogs, ParametersBelowABarAreRaisedAndKeptThoseAboveItAreShownAsItsMaximum) {
  // The shop number left by the reset lies below the bar's minimum; the opening raises it to 1 and
  // writes it back, and Cancelar does not undo that.
  Open(TILE_TYPE_SHOP, [](QWidget&) { frmShop::get().cmdCancel->click(); });
  EXPECT_EQ(EditorShopNum, 1) << "raised to the bar's minimum, and kept after Cancelar";

  // Values above the bars' maxima: the bars show 5, 25 and 30, yet the parameters keep 9, 40 and
  // 31 until Ok.
  EditorSpawnNpc = 9, EditorSpawnAmount = 40, EditorSpawnRange = 31;
  Open(TILE_TYPE_NPC_SPAWN, [](QWidget&) {
    frmNPCSpawn& f = frmNPCSpawn::get();
    EXPECT_EQ(f.scrlNum->value(), 5);
    EXPECT_EQ(f.scrlNum2->value(), 25);
    EXPECT_EQ(f.scrlNum3->value(), 30);
    EXPECT_EQ(f.scrlNum->min(), 1);
    EXPECT_EQ(EditorSpawnNpc, 9) << "kept until Ok";
    // Command2 is this dialog's "Cancel", so "9 40 31" survives; Command1 is "Ok" and stores the
    // shown maxima "5 25 30".
    f.Command2->click();
  });
  EXPECT_EQ(Parameters(TILE_TYPE_NPC_SPAWN), QStringLiteral("9 40 31"));
  Open(TILE_TYPE_NPC_SPAWN, [](QWidget&) { frmNPCSpawn::get().Command1->click(); });
  EXPECT_EQ(Parameters(TILE_TYPE_NPC_SPAWN), QStringLiteral("5 25 30"));

  // The NPC-spawn dialog's close box stores nothing; the quest dialog's changes nothing.
  Open(TILE_TYPE_NPC_SPAWN, [](QWidget& form) {
    frmNPCSpawn::get().scrlNum2->setValue(3);
    // The close box unloads the dialog without storing the 3, so the amount stays at the 25 that
    // the last Ok stored.
    form.close();
  });
  EXPECT_FALSE(frmNPCSpawn::isLoaded());
  EXPECT_EQ(EditorSpawnAmount, 25);
  EditorQuestNum = 2;
  Open(TILE_TYPE_QUEST, [](QWidget& form) { form.close(); });
  EXPECT_FALSE(frmQuestEditor::isLoaded());
  EXPECT_EQ(EditorQuestNum, 2);

  // Tables beyond what a bar holds stop at 32,767; the arena's bytes at 255.
  GameLimits l;
  // Only MaxItems and MaxMaps go beyond what the bars hold: items 40000 are capped at 32,767, and
  // the arena's map bar stops at 255 although there are 300 maps.
  l.MaxPlayers = 1, l.MaxItems = 40000, l.MaxNpcs = 1, l.MaxShops = 1, l.MaxSpells = 1, l.MaxMaps = 300,
  l.MaxMapItems = 1, l.MaxMapX = 5, l.MaxMapY = 4, l.MaxEmoticons = 1, l.MaxQuests = 1, l.MaxSkills = 1;
  StoreLimits(l);
  Open(TILE_TYPE_ITEM, [](QWidget&) {
    EXPECT_EQ(frmMapItem::get().scrlItem->max(), 32767);
    frmMapItem::get().cmdCancel->click();
  });
  Open(TILE_TYPE_ARENA, [](QWidget&) {
    EXPECT_EQ(frmArena::get().scrlNum1->max(), 255);
    frmArena::get().cmdOk->click();
  });
}

TEST_F(AttributeDialogs, ClassBlockAndArenaStoreAsTheBarsMoveAndCancelLeavesZero) {
  EditorClassBlock1 = 1, EditorClassBlock2 = 2, EditorClassBlock3 = 3;
  // Each bar move stores its parameter at once and relabels with the class name; Cancelar then
  // zeroes all three instead of restoring 1, 2 and 3.
  Open(TILE_TYPE_CBLOCK, [](QWidget&) {
    frmBClass& f = frmBClass::get();
    f.scrlNum2->setValue(3);
    EXPECT_EQ(EditorClassBlock2, 3) << "stored at once";
    EXPECT_EQ(f.lblNum2->caption(), QStringLiteral("3 - Arquero"));
    f.cmdCancel->click();
  });
  EXPECT_EQ(Parameters(TILE_TYPE_CBLOCK), QStringLiteral("0 0 0")) << "not the values before the opening";

  Open(TILE_TYPE_ARENA, [](QWidget&) {
    frmArena& f = frmArena::get();
    f.scrlNum1->setValue(12);
    f.scrlNum3->setValue(4);
    // The untouched middle bar still contributes its 0, so three parameters are set although only
    // two bars moved.
    EXPECT_EQ(Parameters(TILE_TYPE_ARENA), QStringLiteral("12 0 4"));
    EXPECT_EQ(f.lblNum1->caption(), QStringLiteral("12")) << "bare numbers";
    f.cmdOk->click();
  });
  EXPECT_EQ(Parameters(TILE_TYPE_ARENA), QStringLiteral("12 0 4"));
}

TEST_F(AttributeDialogs, TheSpriteDialogLivesHiddenAndKeepsItsBars) {
  frmSpriteChange& f = frmSpriteChange::get();
  // Loaded through get() before any opening: no item ("Ninguno") and the amount bar disabled.
  EXPECT_EQ(f.lblItem->caption(), QStringLiteral("Ninguno"));
  EXPECT_FALSE(f.scrlCost->isEnabled());
  Open(TILE_TYPE_SPRITE_CHANGE, [&](QWidget&) {
    // Item 4 is a currency, so the amount bar is enabled. Item 0 reads "No Cost" yet leaves the
    // bar as it was, and item 3 disables it again.
    f.scrlItem->setValue(4);  // a currency item
    EXPECT_TRUE(f.scrlCost->isEnabled());
    f.scrlCost->setValue(250);
    f.scrlItem->setValue(0);
    EXPECT_EQ(f.lblItem->caption(), QStringLiteral("No Cost"));
    EXPECT_TRUE(f.scrlCost->isEnabled()) << "the amount bar stays as it was";
    EXPECT_EQ(f.lblCost->caption(), QStringLiteral("250"));
    f.scrlItem->setValue(3);
    EXPECT_FALSE(f.scrlCost->isEnabled()) << "only a currency is paid in an amount";
    f.scrlItem->setValue(0);
    f.scrlSprite->setValue(2);
    f.cmdOk->click();
  });
  // The amount 250 is kept even though the chosen item is 0, because moving to item 0 did not
  // reset the amount bar.
  EXPECT_EQ(Parameters(TILE_TYPE_SPRITE_CHANGE), QStringLiteral("2 0 250"));
  Open(TILE_TYPE_SPRITE_CHANGE, [&](QWidget&) {
    // After Ok the next opening shows every bar at 0, while the parameters still hold "2 0 250".
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(f.scrlSprite->value()).arg(f.scrlItem->value()).arg(f.scrlCost->value()),
              QStringLiteral("0 0 0"));
    f.scrlSprite->setValue(6);
    f.cmdCancel->click();
  });
  EXPECT_EQ(Parameters(TILE_TYPE_SPRITE_CHANGE), QStringLiteral("2 0 250"));
  Open(TILE_TYPE_SPRITE_CHANGE, [&](QWidget&) {
    // After Cancel the bars keep where they were left, unlike after Ok.
    EXPECT_EQ(f.scrlSprite->value(), 6) << "as it was left";
    f.cmdCancel->click();
  });
  EXPECT_TRUE(frmSpriteChange::isLoaded());
}

TEST_F(AttributeDialogs, TheSpritePreviewIsTheStandingFrameFacingDown) {
  frmSpriteChange& f = frmSpriteChange::get();
  ASSERT_TRUE(f.picSprites->loadPicture(folder.file(QStringLiteral("GFX/sprites.bmp"))));
  // The preview stays without a picture until the sprite bar first moves.
  EXPECT_FALSE(f.picSprite->hasPicture()) << "black until the bar first moves";
  f.scrlSprite->setValue(1);
  const QImage sheet = f.picSprites->picture().convertToFormat(QImage::Format_RGB32);
  const QImage preview = f.picSprite->picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(preview.size(), QSize(32, 64));
  // For sprite 1 the preview is the 32 by 64 block at x 96 in the sheet's second 64-pixel row,
  // that is y 64 for row index 1.
  EXPECT_EQ(preview, sheet.copy(96, 64, 32, 64));
}

TEST_F(AttributeDialogs, TheItemAndQuestBarsStartAtOneTheKeyBoxAtItsParameter) {
  Open(TILE_TYPE_KEY, [](QWidget&) {
    // On the first opening the take box is clear.
    EXPECT_EQ(frmMapKey::get().chkTake->value(), 0) << "the first opening";
    frmMapKey::get().cmdCancel->click();
  });
  EditorItemNum = 7, EditorItemValue = 5;
  Open(TILE_TYPE_ITEM, [](QWidget&) {
    // The item bar starts at 1 and ignores the stored 7, while the value bar takes the stored 5;
    // Ok therefore stores item 1.
    EXPECT_EQ(frmMapItem::get().scrlItem->value(), 1);
    EXPECT_EQ(frmMapItem::get().scrlValue->value(), 5);
    frmMapItem::get().cmdOk->click();
  });
  EXPECT_EQ(EditorItemNum, 1);

  // "CANCELAR" leaves quest 0, which the next quest tile carries.
  EditorQuestNum = 3;
  // Command1 is the quest dialog's "CANCELAR".
  Open(TILE_TYPE_QUEST, [](QWidget&) { frmQuestEditor::get().Command1->click(); });
  Mode(EditorMode::Attributes);
  Choose(TILE_TYPE_QUEST);
  // Paints one quest tile in attribute mode, which carries the quest number left by the dialog.
  Stroke(1, 1, 1);
  EXPECT_EQ(tile(1, 1).Param1, 0);
}

TEST_F(AttributeDialogs, TextsSetFromAParameterAreKeptWhole) {
  const QString longText(150, u'x');
  // Texts of 150 characters set from parameters pass through the boxes and Ok unchanged, although
  // typing is capped.
  EditorSignLine1 = longText;
  EditorKeyOpenMsg = longText;
  Open(TILE_TYPE_SIGN, [](QWidget&) { frmSign::get().cmdOk->click(); });
  Open(TILE_TYPE_KEYOPEN, [](QWidget&) { frmKeyOpen::get().cmdOk->click(); });
  EXPECT_EQ(EditorSignLine1, longText);
  EXPECT_EQ(EditorKeyOpenMsg, longText);
  Open(TILE_TYPE_SIGN, [](QWidget&) {
    frmSign& f = frmSign::get();
    f.Line2->setFocus();
    // Typing 120 characters into the line leaves only 100, because typing stops at that limit.
    QTest::keyClicks(f.Line2, QString(120, u'y'));
    EXPECT_EQ(f.Line2->text().size(), 100) << "typing stops at 100";
    f.cmdCancel->click();
  });
}

TEST_F(AttributeDialogs, TheSoundListsOfferTheEffectsAndPlayOnlyWhatIsChosen) {
  // Stored as "KEY.WAV", yet the list selects its "Key.wav" entry, so matching ignores case while
  // Ok without a new choice keeps the stored spelling.
  EditorSoundFile = QStringLiteral("KEY.WAV");  // spelt otherwise on the map
  Open(TILE_TYPE_SOUND, [&](QWidget&) {
    frmSound& f = frmSound::get();
    EXPECT_EQ(f.lstSound->list(0), QStringLiteral("Critical.wav"));
    EXPECT_EQ(f.lstSound->text(), QStringLiteral("Key.wav"));
    EXPECT_TRUE(sound.played.isEmpty()) << "the opening plays nothing";
    f.cmdOk->click();
  });
  EXPECT_EQ(EditorSoundFile, QStringLiteral("KEY.WAV")) << "the stored spelling stays";
  Open(TILE_TYPE_NOTICE, [&](QWidget&) {
    frmNotice& f = frmNotice::get();
    // An empty stored notice sound selects no entry.
    EXPECT_EQ(f.lstSound->listIndex(), -1);
    const QList<QListWidgetItem*> warp = f.lstSound->findItems(QStringLiteral("Warp.wav"), Qt::MatchExactly);
    ASSERT_EQ(warp.size(), 1);
    f.lstSound->scrollToItem(warp[0]);
    // Clicking the entry plays it once; Ok then stores the list's spelling "Warp.wav".
    QTest::mouseClick(f.lstSound->viewport(), Qt::LeftButton, {}, f.lstSound->visualItemRect(warp[0]).center());
    f.cmdOk->click();
  });
  EXPECT_EQ(sound.played, QStringList{QStringLiteral("warp.wav")});
  EXPECT_EQ(EditorNoticeSound, QStringLiteral("Warp.wav"));

  // No folder: empty lists, and "Ok" stores the empty name.
  QDir(folder.file(QStringLiteral("SFX"))).removeRecursively();
  Open(TILE_TYPE_SOUND, [](QWidget&) {
    EXPECT_EQ(frmSound::get().lstSound->listCount(), 0);
    frmSound::get().cmdOk->click();
  });
  EXPECT_EQ(EditorSoundFile, QString());
}

TEST_F(AttributeDialogs, AMapFromTheServerClosesTheWarpDialogAndTheProperties) {
  EditorWarpMap = 4;
  Open(TILE_TYPE_WARP, [](QWidget&) {
    frmMapWarp::get().txtMap->setText(QStringLiteral("8"));
    // Closing the editor's handler, as a map arriving from the server does while editing, unloads
    // the warp dialog without any of its Ok steps and ends editing.
    MapEditorHandler().close();  // "mapdata" while editing
  });
  EXPECT_FALSE(frmMapWarp::isLoaded());
  EXPECT_EQ(EditorWarpMap, 4) << "none of its Ok steps";
  EXPECT_FALSE(EditingMap);

  // Editing was ended above, so the editor is opened again before the next dialog.
  frmMapEditor::OpenMapEditor();
  map().Name = QStringLiteral("Puerto");
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    f.txtName->setText(QStringLiteral("Otro"));
    MapEditorHandler().close();
  });
  EXPECT_FALSE(frmMapProperties::isLoaded());
  // Trimmed because the stored name is padded to its full length, as the name test shows.
  EXPECT_EQ(map().Name.trimmed(), QStringLiteral("Puerto"));

  // The other dialogs stay open until their buttons close them.
  frmMapEditor::OpenMapEditor();
  // The script dialog ignores the handler's closing and still stores on Ok.
  Open(TILE_TYPE_SCRIPTED, [](QWidget& form) {
    MapEditorHandler().close();
    EXPECT_TRUE(form.isVisible());
    frmScript::get().scrlScript->setValue(9);
    frmScript::get().cmdOk->click();
  });
  EXPECT_EQ(EditorScriptNum, 9);
}

// --- The map properties dialog -------------------------------------------------------------------------------

class MapProperties : public MapEditorTest {
 protected:
  // Gives every direction and boot field a different value so a swap would show in Header. NpcNums
  // k % 6 gives 1 to 5 then 0, repeated, and the sign tile and revision are there to prove Ok
  // leaves them alone.
  void SetUp() override {
    MapEditorTest::SetUp();
    Map& m = map();
    m.Name = QStringLiteral("Puerto Viejo");
    m.Up = 2, m.Down = 3, m.Left = 4, m.Right = 5;
    m.Moral = MAP_MORAL_SAFE;
    m.MusicFile = QStringLiteral("Town.mid");
    m.BootMap = 6, m.BootX = 7, m.BootY = 8;
    m.Indoors = 1;
    for (int k = 1; k <= 15; ++k) {
      m.NpcNums(k) = k % 6;
    }
    m.Tiles(1, 1).Type = TILE_TYPE_SIGN;
    m.Revision = 12;
    platform::SetMusicDevice(&music);
  }
  void TearDown() override {
    platform::SetMusicDevice(nullptr);
    MapEditorTest::TearDown();
  }

  // The record's header as the dialog writes it.
  static QString Header() {
    const Map& m = map();
    QStringList npcs;
    for (int k = 1; k <= 15; ++k) {
      npcs << QString::number(m.NpcNums(k));
    }
    return QStringLiteral("[%1] %2 %3 %4 %5 m%6 '%7' %8 %9 %10 i%11 %12")
        .arg(m.Name.raw())
        .arg(m.Up)
        .arg(m.Right)
        .arg(m.Down)
        .arg(m.Left)
        .arg(m.Moral)
        .arg(m.MusicFile)
        .arg(m.BootMap)
        .arg(m.BootX)
        .arg(m.BootY)
        .arg(m.Indoors)
        .arg(npcs.join(u','));
  }

  FakeMusic music;
};

TEST_F(MapProperties, TheOpeningShowsTheRecordInSilence) {
  CurrentMusic = QStringLiteral("Town.mid");
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Propiedades del mapa"));
    EXPECT_EQ(f.txtName->text(), QStringLiteral("Puerto Viejo"));
    EXPECT_EQ(QStringList({f.txtUp->text(), f.txtRight->text(), f.txtDown->text(), f.txtLeft->text()}),
              QStringList({"2", "5", "3", "4"}));
    EXPECT_EQ(QStringList({f.txtBootMap->text(), f.txtBootX->text(), f.txtBootY->text()}),
              QStringList({"6", "7", "8"}));
    EXPECT_EQ(f.cmbMoral->text(), QStringLiteral("Safe Zone"));
    EXPECT_EQ(f.chkIndoors->value(), 1);
    EXPECT_EQ(f.lstMusic->list(0), QStringLiteral("None"));
    // "None" plus three songs; the NPC lists hold "No NPC" plus five NPCs, and slot 6 holds 0, so
    // it shows "No NPC".
    EXPECT_EQ(f.lstMusic->listCount(), 4);
    EXPECT_EQ(f.lstMusic->text(), QStringLiteral("Town.mid"));
    EXPECT_EQ(f.cmbNpc[0]->text(), QStringLiteral("1: Npc 1"));
    EXPECT_EQ(f.cmbNpc[4]->text(), QStringLiteral("5: Npc 5"));
    EXPECT_EQ(f.cmbNpc[5]->text(), QStringLiteral("No NPC"));
    EXPECT_EQ(f.cmbNpc[0]->listCount(), 6);
    // Opening the dialog stops the music and clears the current song.
    EXPECT_EQ(CurrentMusic, QString()) << "the music stops";
    f.cmdCancel->click();
  });
  EXPECT_FALSE(frmMapProperties::isLoaded());
}

TEST_F(MapProperties, OkWritesEveryControlBack) {
  const Map before = map();
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    f.txtName->setText(QStringLiteral("Isla"));
    f.txtUp->setText(QStringLiteral("12abc"));
    f.txtRight->setText(QString());
    f.txtDown->setText(QStringLiteral("2.5"));
    f.txtLeft->setText(QStringLiteral("3.5"));
    f.cmbMoral->setListIndex(2);
    SelectEntry(*f.lstMusic, QStringLiteral("None"));
    f.txtBootMap->setText(QStringLiteral("-7"));
    f.txtBootX->setText(QStringLiteral("255"));
    f.txtBootY->setText(QStringLiteral(" 0"));
    f.chkIndoors->setValue(0);
    QTest::mouseClick(f.Copy[0], Qt::LeftButton);  // slot 2 takes slot 1's NPC
    f.cmdOk->click();
  });
  // Traced: "12abc" gives 12, the empty box 0, "2.5" gives 2 and "3.5" gives 4 (halves go to the
  // even neighbour), moral index 2 gives m2, and " 0" gives 0. "Isla" is padded with 36 blanks to
  // 40 characters, and slot 2 takes slot 1's 1.
  EXPECT_EQ(Header(), QStringLiteral("[Isla%1] 12 0 2 4 m2 'None' -7 255 0 i0 1,1,3,4,5,0,1,2,3,4,5,0,1,2,3")
                          .arg(QString(36, u' ')));
  // Ok writes only the header; the revision and tiles stay as they were.
  EXPECT_EQ(map().Revision, before.Revision);
  EXPECT_EQ(map().Tiles, before.Tiles);
  EXPECT_FALSE(frmMapProperties::isLoaded());
}

TEST_F(MapProperties, TheNpcButtonsCopyDownwardsAndClearAll) {
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    // Each button copies its slot into the next. Clicked in order they cascade slot 1's value down
    // all 15 slots, as the expected "1,1,…" shows.
    for (QPushButton* copy : f.Copy) {
      QTest::mouseClick(copy, Qt::LeftButton);
    }
    f.cmdOk->click();
  });
  EXPECT_TRUE(Header().endsWith(QStringLiteral(" 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1")));
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    // Command1 clears every NPC slot to 0.
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    f.cmdOk->click();
  });
  EXPECT_TRUE(Header().endsWith(QStringLiteral(" 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0")));
}

TEST_F(MapProperties, ASongThisMachineDoesNotListOrSpellsOtherwiseIsKept) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      // stored, entry chosen before "Ok" (none: leave the opening's choice), stored after "Ok"
      {"Lost.mid", nullptr, "Lost.mid"},
      {"TOWN.MID", nullptr, "TOWN.MID"},
      {"TOWN.MID", "Intro.mid", "Intro.mid"},
      {"None", nullptr, "None"},
      {"Lost.mid", "None", "None"},
      {"", nullptr, ""},
  };
  for (const auto& [stored, chosen, kept] : cases) {
    SCOPED_TRACE(stored);
    map().MusicFile = QString::fromUtf8(stored);
    ShowMapPropertiesAndRun([chosen = chosen, stored = stored](frmMapProperties& f) {
      // compare() is case-sensitive, so only the "TOWN.MID" row checks that the list selects
      // "Town.mid" whatever the stored case.
      if (QString::fromUtf8(stored).compare(QStringLiteral("TOWN.MID")) == 0) {
        EXPECT_EQ(f.lstMusic->text(), QStringLiteral("Town.mid")) << "selected whatever its case";
      }
      if (chosen != nullptr) {
        SelectEntry(*f.lstMusic, QString::fromUtf8(chosen));
      }
      f.cmdOk->click();
    });
    // The stored name survives unless an entry is chosen; even "" and a song the machine does not
    // list are kept.
    EXPECT_EQ(map().MusicFile, QString::fromUtf8(kept));
  }
}

TEST_F(MapProperties, PlayStartsTheChosenSongFromItsBeginningAndStopStopsIt) {
  // Saved and restored at the end, since the Music switch is turned on for this test.
  const bool musicWasOn = ConfigSwitchOn(QStringLiteral("Music"));
  SetConfigSwitch(QStringLiteral("Music"), true);
  ShowMapPropertiesAndRun([this](frmMapProperties& f) {
    music.log.clear();
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    // Each Play click logs close twice, then opens and plays, so a second click restarts the song
    // from the start.
    EXPECT_EQ(music.log, QStringList({"close", "close", "open Town.mid", "play", "close", "close", "open Town.mid",
                                      "play"}));
    EXPECT_EQ(CurrentMusic, QStringLiteral("Town.mid"));
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    EXPECT_EQ(CurrentMusic, QString());
    SelectEntry(*f.lstMusic, QStringLiteral("None"));
    music.log.clear();
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    // With "None" chosen, Play only closes and opens nothing.
    EXPECT_EQ(music.log, QStringList({"close"})) << "None plays nothing";
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    SelectEntry(*f.lstMusic, QStringLiteral("Intro.mid"));
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    f.cmdCancel->click();
  });
  // Cancelar stops whatever plays and leaves the stored song unchanged.
  EXPECT_EQ(CurrentMusic, QString()) << "Cancelar stops the music";
  EXPECT_EQ(map().MusicFile, QStringLiteral("Town.mid"));
  SetConfigSwitch(QStringLiteral("Music"), musicWasOn);
}

TEST_F(MapProperties, ANumberTooWideForItsFieldRefusesOkNamingTheBox) {
  // The four directions overflow 32 bits (2147483648 is one past the largest int32, "1e12" and
  // "9999999999" are far beyond). The boot map gets "3e10", and boot X and Y refuse 256 and -1,
  // which lie outside 0 to 255.
  const std::vector<std::tuple<platform::EditBox* frmMapProperties::*, const char*, const char*>> cases = {
      {&frmMapProperties::txtUp, "2147483648", "Norte"},    {&frmMapProperties::txtRight, "-2147483649", "Este"},
      {&frmMapProperties::txtDown, "1e12", "Sur"},          {&frmMapProperties::txtLeft, "9999999999", "Oeste"},
      {&frmMapProperties::txtBootMap, "3e10", "Boot Mapa"}, {&frmMapProperties::txtBootX, "256", "Boot X"},
      {&frmMapProperties::txtBootY, "-1", "Boot Y"},
  };
  const QString before = Header();
  for (const auto& [box, text, caption] : cases) {
    SCOPED_TRACE(caption);
    // Cleared so that exactly one message box, the refusal, is counted for each row.
    boxes.clear();
    ShowMapPropertiesAndRun([box = box, text = text](frmMapProperties& f) {
      f.txtName->setText(QStringLiteral("Cambiado"));
      (f.*box)->setText(QString::fromUtf8(text));
      f.cmdOk->click();
      EXPECT_TRUE(f.isVisible()) << "the dialog stays open";
      f.cmdCancel->click();
    });
    ASSERT_EQ(boxes.size(), 1);
    // The prompt names the refused box by its caption in quotes.
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(caption))))
        << boxes[0].prompt.toStdString();
    EXPECT_EQ(Header(), before) << "nothing is written";
  }
}

TEST_F(MapProperties, AMoralOrNpcNoEntryShowsOpensAsNoneAndIsKept) {
  // Moral 7 and NPC numbers 40 and -2 have no entry in the lists, so they open with nothing
  // selected.
  map().Moral = 7;
  map().NpcNums(1) = 40;
  map().NpcNums(3) = -2;
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    EXPECT_EQ(f.cmbMoral->listIndex(), -1);
    EXPECT_EQ(f.cmbNpc[0]->listIndex(), -1);
    QTest::mouseClick(f.Copy[0], Qt::LeftButton);  // slot 2 takes slot 1's NPC, shown or not
    f.cmdOk->click();
  });
  EXPECT_EQ(map().Moral, 7);
  EXPECT_EQ(map().NpcNums(1), 40);
  // The copy button copies the stored 40, not the empty selection, and Ok keeps both unseen
  // values.
  EXPECT_EQ(map().NpcNums(2), 40);
  EXPECT_EQ(map().NpcNums(3), -2);
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    f.cmbMoral->setListIndex(0);
    f.cmbNpc[0]->setListIndex(3);
    f.cmdOk->click();
  });
  // Choosing an entry replaces the unseen values: moral index 0 stores 0, NPC index 3 stores 3.
  EXPECT_EQ(map().Moral, 0);
  EXPECT_EQ(map().NpcNums(1), 3);
}

TEST_F(MapProperties, OnlyItsButtonsCloseIt) {
  const QString before = Header();
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    f.txtName->setText(QStringLiteral("Cambiado"));
    // Esc and Return on the name box, the music list and the window all leave the dialog open, and
    // close() is refused.
    for (QWidget* target : {static_cast<QWidget*>(f.txtName), static_cast<QWidget*>(f.lstMusic),
                            static_cast<QWidget*>(&f)}) {
      QTest::keyClick(target, Qt::Key_Escape);
      QTest::keyClick(target, Qt::Key_Return);
    }
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    f.cmdCancel->click();
  });
  EXPECT_EQ(Header(), before);
}

TEST_F(MapProperties, ANameOfFortyCharactersIsStoredWholeAShorterOnePadded) {
  // Forty characters, one of them outside ASCII, are stored whole, so the limit counts characters
  // and not UTF-8 bytes.
  const QString forty = QStringLiteral("ñ") + QString(39, u'a');
  ShowMapPropertiesAndRun([&](frmMapProperties& f) {
    f.txtName->setText(forty);
    f.cmdOk->click();
  });
  EXPECT_EQ(map().Name.raw(), forty);
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    f.txtName->setText(QStringLiteral("Cueva  "));
    f.cmdOk->click();
  });
  // A shorter name is padded to 40 characters and shows trimmed on the next opening; the typed
  // trailing blanks are not kept either.
  EXPECT_EQ(map().Name.raw().size(), 40);
  ShowMapPropertiesAndRun([](frmMapProperties& f) {
    EXPECT_EQ(f.txtName->text(), QStringLiteral("Cueva"));
    f.cmdCancel->click();
  });
}

// The dialogs name no face: they and every control in them are drawn in Windows' dialog default, as a window
// that names none is.
TEST_F(AttributeDialogs, EveryDialogIsDrawnInTheDefaultDialogFace) {
  // Compares every dialog and each of its child controls with the platform's default dialog font.
  const QFont face = platform::DefaultFace();
  const auto check = [&](QWidget& form, const char* name) {
    EXPECT_EQ(form.font().family(), face.family()) << name;
    EXPECT_EQ(form.font().pointSizeF(), face.pointSizeF()) << name;
    for (const QWidget* control : form.findChildren<QWidget*>()) {
      EXPECT_EQ(control->font().family(), face.family()) << name << " " << control->objectName().toStdString();
    }
  };
  // The same codes as the rows of Cases, that is every code with a dialog.
  for (const int code : {2, 3, 5, 6, 9, 10, 11, 12, 13, 14, 16, 18, 19, 20, 25}) {
    Open(code, [&](QWidget& form) {
      check(form, std::to_string(code).c_str());
      form.hide();
    });
    // Unloads after each opening so the next code's dialog is built fresh, and the sprite dialog,
    // which is only hidden, does not stay loaded.
    UnloadAttributeDialogs();
  }
  ShowMapPropertiesAndRun([&](frmMapProperties& f) {
    check(f, "map properties");
    f.cmdCancel->click();
  });
}

// --- Pictures of the real windows --------------------------------------------------------------------------------

TEST_F(AttributeDialogs, Screenshots) {
  // Pictures are taken only when this variable names a folder; otherwise the test is skipped.
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  const std::vector<std::pair<int, const char*>> dialogs = {
      {2, "map-warp"},      {3, "map-item"},         {5, "map-key"},        {6, "map-key-open"},
      {9, "map-shop"},      {10, "map-class-block"}, {11, "map-arena"},     {12, "map-sound"},
      {13, "map-sprite"},   {14, "map-sign"},        {16, "map-notice"},    {18, "map-class-change"},
      {19, "map-script"},   {20, "map-npc-spawn"},   {25, "map-quest"},
  };
  // The sprite sheet is loaded so that the sprite dialog's preview has a picture to show.
  ASSERT_TRUE(frmSpriteChange::get().picSprites->loadPicture(folder.file(QStringLiteral("GFX/sprites.bmp"))));
  EditorWarpMap = 3, EditorWarpX = 4, EditorWarpY = 2;
  EditorItemValue = 12;
  EditorKeyItem = 2;
  EditorKeyOpenMsg = QStringLiteral("La puerta se abre");
  EditorShopNum = 2;
  EditorClassBlock1 = 1, EditorClassBlock2 = 3;
  EditorSoundFile = QStringLiteral("Key.wav");
  EditorSignLine1 = QStringLiteral("Bienvenido a la aldea");
  EditorSignLine2 = QStringLiteral("Cuidado con los lobos");
  EditorNoticeTitle = QStringLiteral("Aviso"), EditorNoticeText = QStringLiteral("El puente está roto");
  EditorNewClass = 2, EditorRequiredClass = 1;
  EditorScriptNum = 7;
  EditorSpawnNpc = 2, EditorSpawnAmount = 4, EditorSpawnRange = 3;
  for (const auto& [code, name] : dialogs) {
    Open(code, [&, code = code, name = name](QWidget& form) {
      // The sprite and quest bars do not take the parameters at opening, so they are moved inside
      // the dialog to give the picture something to show.
      if (code == TILE_TYPE_SPRITE_CHANGE) {
        frmSpriteChange::get().scrlSprite->setValue(3);
        frmSpriteChange::get().scrlItem->setValue(4);
      }
      if (code == TILE_TYPE_QUEST) {
        frmQuestEditor::get().scrlQuest->setValue(3);
      }
      EXPECT_TRUE(form.grab().save(target + QStringLiteral("/%1.png").arg(QString::fromUtf8(name))));
      form.hide();
    });
    UnloadAttributeDialogs();
  }
  map().Name = QStringLiteral("Puerto Viejo");
  map().Up = 2, map().Right = 3, map().MusicFile = QStringLiteral("Town.mid"), map().Indoors = 1;
  map().NpcNums(1) = 1, map().NpcNums(2) = 1, map().NpcNums(3) = 4;
  ShowMapPropertiesAndRun([&](frmMapProperties& f) {
    f.cmbMoral->setListIndex(2);
    EXPECT_TRUE(f.grab().save(target + QStringLiteral("/map-properties.png")));
    // Switches to the second tab, the NPC page, for the second picture.
    f.findChild<QTabWidget*>()->setCurrentIndex(1);
    EXPECT_TRUE(f.grab().save(target + QStringLiteral("/map-properties-npc.png")));
    f.cmdCancel->click();
  });
}

}  // namespace
