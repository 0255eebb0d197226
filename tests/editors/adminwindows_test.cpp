// The record picker, the record path into an editor, the admin panel and the map report, driven by real events
// against the scripted server.
#include "../gamewindow/gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/recordlayouts.h"
#include "core/textoutput.h"
#include "dispatch/dispatcher.h"
#include "dispatch/editorservices.h"
#include "editors/frmadmin.h"
#include "editors/frmindex.h"
#include "editors/frmmapreport.h"
#include "gamewindow/gamewindowservices.h"
#include "platform/windowing.h"

#include <QTest>

namespace {

// Feeds scripted server messages to the admin windows and clicks their controls with QTest, then
// checks the lines reported by Sent(), the chat and the global edit state. The windows covered are
// the record picker, the record editors' opening path, the admin panel and the map report. M lets
// messages be written with '|' in place of FieldSeparator. The Editing flags, EditRecordNum and
// the editor openers are globals shared with the handlers. The fixture resets them on both ends of
// every test, so that no lambda from a finished test is called later.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }

class AdminWindows : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // The arrow table always has 100 slots here, which is why the arrow picker lists 100 rows
    // whatever the limits say.
    Arrows = Table<Arrow>(1, 100);
    // 0 means no record has been picked; record messages are then stored without opening an
    // editor.
    EditRecordNum = 0;
    ClearFlags();
  }
  void TearDown() override {
    // Each opener may capture a test's locals, so all five are cleared before those locals go
    // away.
    for (const RecordEditor kind : {RecordEditor::Item, RecordEditor::Npc, RecordEditor::Shop, RecordEditor::Spell,
                                    RecordEditor::Emoticon}) {
      SetRecordEditorOpener(kind, {});
    }
    platform::SetModalHook({});
    ClearFlags();
    GameWindowTest::TearDown();
  }
  // A flag stays set after a pick until its editor closes, so a leftover true would change what
  // the next picker's Ok sends.
  static void ClearFlags() {
    for (bool* flag : {&EditingItems, &EditingNpcs, &EditingShops, &EditingSpells, &EditingEmoticons,
                       &EditingArrows}) {
      *flag = false;
    }
  }
  // Copies the rows in order so a whole list can be compared in one expectation.
  static QStringList Rows(const platform::ListBox& list) {
    QStringList rows;
    for (int i = 0; i < list.listCount(); ++i) {
      rows << list.list(i);
    }
    return rows;
  }
};

TEST_F(AdminWindows, TheEmoticonPickerListsFromZeroAndItsFirstRowAsksForOne) {
  // The spaces show that the row trims the command: it reads "1: /risa".
  Emoticons(1).Command = QStringLiteral("  /risa ");
  HandleServerMessage(M(QStringLiteral("emoticoneditor|")));
  frmIndex& picker = frmIndex::get();
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("Which Preference To Edit"));
  EXPECT_EQ(Rows(*picker.lstIndex),
            (QStringList{QStringLiteral("0: "), QStringLiteral("1: /risa"), QStringLiteral("2: "),
                         QStringLiteral("3: ")}));
  EXPECT_EQ(picker.lstIndex->listIndex(), 0);
  // Row 0 is chosen, yet Ok asks for emoticon 1: the number sent is the row plus one.
  QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
  Sent();
  EXPECT_TRUE(server.received().endsWith(ScriptedServer::Frame(QStringLiteral("EDITEMOTICON"), {"1"}) +
                                         ScriptedServer::Frame(QStringLiteral("marker"))));
  EXPECT_EQ(EditRecordNum, 1);
  EXPECT_TRUE(EditingEmoticons);  // until its editor closes
  EXPECT_FALSE(frmIndex::isLoaded());
}

// Two itemeditor messages still give four rows, not eight. Ok then sends one request per set flag,
// in a fixed order of item, shop, arrow, not in the order the pickers arrived.
TEST_F(AdminWindows, APickerOfTwoKindsAsksForBothAndItsListIsReplacedNotGrown) {
  HandleServerMessage(M(QStringLiteral("itemeditor|")));
  HandleServerMessage(M(QStringLiteral("itemeditor|")));
  EXPECT_EQ(frmIndex::get().lstIndex->listCount(), 4);
  HandleServerMessage(M(QStringLiteral("arroweditor|")));
  EXPECT_EQ(frmIndex::get().lstIndex->listCount(), 100);  // whatever the limits
  HandleServerMessage(M(QStringLiteral("shopeditor|")));
  frmIndex& picker = frmIndex::get();
  ASSERT_EQ(Rows(*picker.lstIndex), QStringList{QStringLiteral("1: ")});
  QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
  EXPECT_EQ(Sent(), (QStringList{QStringLiteral("EDITITEM 1"), QStringLiteral("EDITSHOP 1"),
                                 QStringLiteral("EDITARROW 1")}));

  HandleServerMessage(M(QStringLiteral("npceditor|")));
  // Cancel clears every flag, including those left set by the earlier Ok, and sends nothing.
  QTest::mouseClick(frmIndex::get().cmdCancel, Qt::LeftButton);
  EXPECT_FALSE(EditingItems || EditingNpcs || EditingShops || EditingArrows);
  EXPECT_EQ(Sent(), QStringList{});
}

// A world without shops or spells: their pickers are empty, Ok asks for record 0, and no answer opens an editor,
// the server's record 1 included, which lies outside the empty table.
TEST_F(AdminWindows, WithoutShopsOrSpellsThePickerIsEmptyAndNoRecordOpensAnEditor) {
  GameLimits none = FixtureLimits();
  none.MaxShops = none.MaxSpells = 0;
  // A limits message with zero shops and spells empties both tables, as the last expectation
  // confirms.
  HandleServerMessage(MaxInfo(none));
  QStringList opened;
  SetRecordEditorOpener(RecordEditor::Shop, [&] { opened << QStringLiteral("shop"); });
  SetRecordEditorOpener(RecordEditor::Spell, [&] { opened << QStringLiteral("spell"); });
  const struct {
    const char* picker;
    const char* pick;
    const char* record;
  } kinds[] = {{"shopeditor", "EDITSHOP 0", "editshop"}, {"spelleditor", "EDITSPELL 0", "editspell"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.picker);
    HandleServerMessage(M(QString::fromUtf8(kind.picker) + u'|'));
    frmIndex& picker = frmIndex::get();
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.lstIndex->listCount(), 0);
    // With no rows no index is chosen, and Ok then asks for record 0.
    EXPECT_EQ(picker.lstIndex->listIndex(), -1);
    QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{QString::fromUtf8(kind.pick)});
    EXPECT_FALSE(frmIndex::isLoaded());
    // Records 0 and 1 both lie outside the empty table, so neither is stored nor opens an editor,
    // even with EditRecordNum set to match.
    for (const std::int32_t number : {0, 1}) {
      OutgoingMessage record{QString::fromUtf8(kind.record)};
      record.addNumber(number);
      if (QByteArrayView(kind.record) == "editshop") {
        AddShopFields(record, Shop{});
      } else {
        AddSpellFields(record, Spell{});
      }
      EditRecordNum = number;
      HandleServerMessage(record.text().chopped(1));
    }
    // Cleared between kinds so the second picker's Ok sends only its own request.
    ClearFlags();
  }
  EXPECT_EQ(opened, QStringList());
  EXPECT_EQ(Shops.size() + Spells.size(), 0u);
}

// Escape, Return and a close request all leave the picker open, send nothing and keep the NPC flag
// set.
TEST_F(AdminWindows, OnlyOkAndCancelCloseThePicker) {
  HandleServerMessage(M(QStringLiteral("npceditor|")));
  frmIndex& picker = frmIndex::get();
  QTest::keyClick(picker.lstIndex, Qt::Key_Escape);
  QTest::keyClick(picker.lstIndex, Qt::Key_Return);
  picker.close();
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(Sent(), QStringList{});
  EXPECT_TRUE(EditingNpcs);
}

// The opener runs inside the record handler. The log shows the handler returns only after the
// modal editor closes, and that an update for another item is handled while it is open.
TEST_F(AdminWindows, ARecordIsStoredThenItsEditorOpensAndTheHandlerWaitsForItToClose) {
  QStringList log;
  SetRecordEditorOpener(RecordEditor::Item, [&] {
    log << QStringLiteral("open %1 %2").arg(EditRecordNum).arg(Items(EditRecordNum).Name.trimmed());
    QWidget editor;
    // Runs while the editor is shown modally: it hands in an update renaming item 2, then hides
    // the editor to end the modal wait.
    platform::SetModalHook([&](QWidget&) {
      HandleServerMessage(M(QStringLiteral("updateitem|2|Otra|0|0|0|0|0|0|0|0|-1|0|0|0|0|0|0|0|0|0|d|0|0|0|0|0|")));
      log << QStringLiteral("update %1").arg(Items(2).Name.trimmed());
      editor.hide();
    });
    platform::ShowModal(editor);
    log << QStringLiteral("closed");
  });
  EditRecordNum = 3;
  OutgoingMessage record(u"edititem");
  record.addNumber(3);
  Item sword;
  sword.Name = QStringLiteral("Espada");
  AddItemFields(record, sword);
  HandleServerMessage(record.text().chopped(1));
  log << QStringLiteral("returned");
  EXPECT_EQ(log, (QStringList{QStringLiteral("open 3 Espada"), QStringLiteral("update Otra"),
                              QStringLiteral("closed"), QStringLiteral("returned")}));

  // Before any pick there is no record to edit: the record is stored and nothing opens.
  log.clear();
  EditRecordNum = 0;
  HandleServerMessage(record.text().chopped(1));
  // mid(1) of a one-row list is empty: after the clear nothing is logged, yet item 3 is still
  // stored.
  EXPECT_EQ(log, QStringList{QStringLiteral("returned")}.mid(1));
  EXPECT_EQ(Items(3).Name.trimmed(), QStringLiteral("Espada"));
  SetRecordEditorOpener(RecordEditor::Emoticon, [&] { log << QStringLiteral("emoticon"); });
  // Of the two identical messages, only the one handled with EditRecordNum 1 calls the emoticon
  // opener, giving a single "emoticon" entry.
  EditRecordNum = 5;  // emoticon 4, beyond MaxEmoticons
  HandleServerMessage(M(QStringLiteral("editemoticon|1|/baila|2|")));
  EditRecordNum = 1;  // emoticon 0
  HandleServerMessage(M(QStringLiteral("editemoticon|1|/baila|2|")));
  EXPECT_EQ(log, QStringList{QStringLiteral("emoticon")});
}

TEST_F(AdminWindows, AnUpdateOfTheNpcBeingEditedKeepsItsDropsAndOnlyThen) {
  // Two NPC slots, so record 1 lies inside the table.
  MaxNpcs = 2;
  Npcs.recreate(1, 2);
  OutgoingMessage record(u"editnpc");
  record.addNumber(1);
  Npc wolf;
  wolf.Name = QStringLiteral("Lobo");
  wolf.SpawnTime = 30;
  wolf.Drops(2) = NpcDrop{7, 1, 50};
  AddNpcFields(record, wolf);
  const QString update = M(QStringLiteral("updatenpc|1|Lobo gris|5|0|90|0|0|"));
  NpcDrop inEditor;
  // While NPC 1's editor is open, the update renames it but leaves drop 2 at {7, 1, 50}. Once the
  // editor has closed, the same update resets the drops; SpawnTime stays 30 in both cases.
  SetRecordEditorOpener(RecordEditor::Npc, [&] {
    HandleServerMessage(update);  // handled while the editor is open
    inEditor = Npcs(1).Drops(2);
  });
  EditRecordNum = 1;
  HandleServerMessage(record.text().chopped(1));
  EXPECT_EQ(inEditor, (NpcDrop{7, 1, 50}));
  EXPECT_EQ(Npcs(1).Name.trimmed(), QStringLiteral("Lobo gris"));
  HandleServerMessage(update);  // the editor has closed
  EXPECT_EQ(Npcs(1).Drops(2), NpcDrop{});
  EXPECT_EQ(Npcs(1).SpawnTime, 30);
}

// Each button is pressed one access level below its lowest and then at it. Below, nothing is sent
// and a single red refusal line appears; at the level, exactly its command is sent. For example,
// btnBan needs 3 and at 2 refuses with kAuth. The name "  Beto " is sent trimmed, and map "12abc"
// goes out as 12.
TEST_F(AdminWindows, ThePanelsButtonsAskForTheirAccessLevelWhenPressed) {
  frmadmin& panel = frmadmin::get();
  panel.show();
  panel.txtPlayer->setText(QStringLiteral("  Beto "));
  panel.txtSprite->setText(QStringLiteral("12"));
  panel.txtMap->setText(QStringLiteral("12abc"));
  const char kAuth[] = "You are not authorized to carry out that action";
  const char kAdmins[] = "Solo para Administradores";
  const struct {
    QPushButton* button;
    int level;  // the lowest access that may press it
    const char* refusal;
    const char* sent;
  } cases[] = {
      {panel.btnBan, 3, kAuth, "BANPLAYER Beto"},
      {panel.btnWarpMeTo, 2, kAdmins, "WARPMETO Beto"},
      {panel.btnKick, 1, kAdmins, "KICKPLAYER Beto"},
      {panel.btnSprite, 2, kAdmins, "SETSPRITE 12"},
      {panel.btnPlayerSprite, 2, kAuth, "SETPLAYERSPRITE Beto 12"},
      {panel.btnLOC, 2, kAdmins, "REQUESTLOCATION"},
      {panel.btnRespawn, 2, kAdmins, "MAPRESPAWN"},
      {panel.btnWarpto, 2, kAdmins, "WARPTO 12"},
      {panel.btnMapeditor, 2, kAdmins, "REQUESTEDITMAP"},
      {panel.btneditspell, 3, kAdmins, "REQUESTEDITSPELL"},
      {panel.btnedititem, 3, kAuth, "REQUESTEDITITEM"},
      {panel.btnEditShops, 3, kAdmins, "REQUESTEDITSHOP"},
      {panel.tnEditNPC, 3, kAdmins, "REQUESTEDITNPC"},
      {panel.tnEditArrow, 3, kAdmins, "REQUESTEDITARROW"},
      {panel.tnEditEmoticon, 3, kAdmins, "REQUESTEDITEMOTICON"},
  };
  for (const auto& c : cases) {
    SetPlayerAccess(1, c.level - 1);
    window().txtChat->setText(QString());
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{}) << c.sent;
    EXPECT_EQ(ChatLines(), QStringList{QString::fromUtf8(c.refusal)}) << c.sent;
    // Checks the refusal's color at one character of the chat text.
    EXPECT_EQ(window().txtChat->colorAt(2), RgbColor(255, 0, 0)) << c.sent;
    SetPlayerAccess(1, c.level);
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{QString::fromUtf8(c.sent)}) << c.sent;
  }
}

// Access must be a whole number after trimming: " 4 " is sent, while "12abc", "300" and "" send
// nothing. Map and sprite numbers are taken from their leading digits: "abc" gives 0, "2.5" gives
// 2 and "-7x" gives -7. "3000000000", above the signed 32-bit maximum 2147483647, sends nothing,
// and so do a player sprite of "256" or of blanks.
TEST_F(AdminWindows, NumbersInThePanelAreReadStrictlyOrByTheirLeadingNumber) {
  SetPlayerAccess(1, 5);
  frmadmin& panel = frmadmin::get();
  panel.show();
  panel.txtPlayer->setText(QStringLiteral("Beto"));
  const struct {
    QPushButton* button;
    platform::EditBox* box;
    const char* typed;
    QStringList sent;
  } cases[] = {
      {panel.btnSetAccess, panel.txtAccess, " 4 ", {QStringLiteral("SETACCESS Beto 4")}},
      {panel.btnSetAccess, panel.txtAccess, "12abc", {}},
      {panel.btnSetAccess, panel.txtAccess, "300", {}},
      {panel.btnSetAccess, panel.txtAccess, "", {}},
      {panel.btnWarpto, panel.txtMap, "12abc", {QStringLiteral("WARPTO 12")}},
      {panel.btnWarpto, panel.txtMap, "abc", {QStringLiteral("WARPTO 0")}},
      {panel.btnWarpto, panel.txtMap, "2.5", {QStringLiteral("WARPTO 2")}},
      {panel.btnWarpto, panel.txtMap, "3000000000", {}},
      {panel.btnSprite, panel.txtSprite, "-7x", {QStringLiteral("SETSPRITE -7")}},
      {panel.btnPlayerSprite, panel.txtSprite, "256", {}},
      {panel.btnPlayerSprite, panel.txtSprite, "  ", {}},
  };
  for (const auto& c : cases) {
    c.box->setText(QString::fromUtf8(c.typed));
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(Sent(), c.sent) << c.typed;
  }
  // A blank player name sends nothing and writes no chat line.
  panel.txtPlayer->setText(QStringLiteral(" "));
  panel.txtSprite->setText(QStringLiteral("5"));
  QTest::mouseClick(panel.btnPlayerSprite, Qt::LeftButton);
  EXPECT_EQ(Sent(), QStringList{});
  EXPECT_EQ(ChatLines(), QStringList{});
}

// btnclose only hides the panel, so the next F1 shows the same text. Closing the window unloads
// it, so the F1 after that builds a fresh panel with empty boxes.
TEST_F(AdminWindows, F1BringsThePanelUpCerrarKeepsItsBoxesAndItsCloseBoxEmptiesThem) {
  SetPlayerAccess(1, 1);
  window().show();
  Key(Qt::Key_F1);
  ASSERT_TRUE(frmadmin::isLoaded());
  frmadmin& panel = frmadmin::get();
  EXPECT_TRUE(panel.isVisible());
  panel.txtMap->setText(QStringLiteral("7"));
  QTest::mouseClick(panel.btnclose, Qt::LeftButton);
  EXPECT_FALSE(panel.isVisible());
  Key(Qt::Key_F1);
  EXPECT_EQ(frmadmin::get().txtMap->text(), QStringLiteral("7"));
  frmadmin::get().close();
  EXPECT_FALSE(frmadmin::isLoaded());
  Key(Qt::Key_F1);
  EXPECT_EQ(frmadmin::get().txtMap->text(), QString());
}

TEST_F(AdminWindows, TheMapReportListsEveryMapAndADoubleClickWarpsThere) {
  MaxMaps = 3;
  // With fewer names than MaxMaps the report is not loaded at all.
  HandleServerMessage(M(QStringLiteral("mapreport|Pueblo|Pradera|")));  // fewer names than maps
  EXPECT_FALSE(frmMapReport::isLoaded());
  // " Pueblo " is listed trimmed, and each row is numbered from 1.
  HandleServerMessage(M(QStringLiteral("mapreport| Pueblo |Pradera|Cueva|")));
  frmMapReport& report = frmMapReport::get();
  EXPECT_TRUE(report.isVisible());
  EXPECT_EQ(platform::Owner(report), &window());
  EXPECT_EQ(Rows(*report.lstIndex), (QStringList{QStringLiteral("1: Pueblo"), QStringLiteral("2: Pradera"),
                                                 QStringLiteral("3: Cueva")}));
  EXPECT_EQ(report.lstIndex->listIndex(), -1);
  QListWidget& list = *report.lstIndex;
  const QPoint third = list.visualItemRect(list.item(2)).center();
  // The single click comes first, so the WARPTO comes from the double click alone; the report
  // stays open afterwards.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, third);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, third);
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("WARPTO 3")});
  EXPECT_TRUE(report.isVisible());
}

// The report opens with no row chosen, and the list's taking the focus (its window activated, or Tab) chooses
// none either; Down then chooses the first row.
TEST_F(AdminWindows, TheMapReportOpensWithNoRowAndDownFromTheFocusedListChoosesTheFirst) {
  MaxMaps = 3;
  const struct {
    const char* what;
    Qt::FocusReason reason;
  } ways[] = {{"its window activated", Qt::ActiveWindowFocusReason}, {"Tab", Qt::TabFocusReason}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    HandleServerMessage(M(QStringLiteral("mapreport|Pueblo|Pradera|Cueva|")));
    frmMapReport& report = frmMapReport::get();
    platform::ListBox& list = *report.lstIndex;
    int clicks = 0;
    // Counts the list's click signal, to show that taking the focus chooses no row while Down
    // does.
    const QMetaObject::Connection counted = QObject::connect(&list, &platform::ListBox::click, [&] { ++clicks; });
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    // Activating the window already focuses the list; for Tab, the focus is cleared and taken
    // again with that reason.
    if (way.reason != Qt::ActiveWindowFocusReason) {
      list.clearFocus();
      list.setFocus(way.reason);
    }
    ASSERT_TRUE(list.hasFocus());
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.listIndex(), 0);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.listIndex(), 1);
    // Disconnected and unloaded with deferred deletes flushed, so the next round's get() builds a
    // fresh report.
    QObject::disconnect(counted);
    frmMapReport::Unload();
    platform::FlushDeferredDeletes();
  }
}

// Runs only when the screenshots variable names a folder, saving the picker, the panel and the
// report there as images.
TEST_F(AdminWindows, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Items(1).Name = QStringLiteral("Espada corta");
  Items(2).Name = QStringLiteral("Escudo de madera");
  Items(3).Name = QStringLiteral("Pocion roja");
  HandleServerMessage(M(QStringLiteral("itemeditor|")));
  EXPECT_TRUE(frmIndex::get().grab().save(target + QStringLiteral("/record-picker.png")));
  frmadmin::get().show();
  frmadmin::get().txtPlayer->setText(QStringLiteral("Beto"));
  EXPECT_TRUE(frmadmin::get().grab().save(target + QStringLiteral("/admin-panel.png")));
  MaxMaps = 3;
  HandleServerMessage(M(QStringLiteral("mapreport|Pueblo|Pradera|Cueva|")));
  EXPECT_TRUE(frmMapReport::get().grab().save(target + QStringLiteral("/map-report.png")));
}

}  // namespace
