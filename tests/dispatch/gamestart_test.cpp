/*
 * Drives the client's start-up messages: logging in through a scripted server over the socket, the
 * plain and alert answers that switch the login panels, the class tables, the "maxinfo" limits
 * that size every table, and the small control messages. The fixture is itself the
 * HandlerServices, so starting the frame loop only counts and runs an optional hook, and notices
 * are collected rather than shown. Message boxes are recorded and answered with OK. Tests either
 * call the dispatcher directly with text built by M, Message and the field helpers, or let
 * ScriptedServer answer what the client sends, then wait on the shared globals the handlers set.
 */
#include "core/connection.h"
#include "core/framing.h"
#include "core/mapcache.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handlerservices.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/loginmenu.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/frmspritechange.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/shutdown.h"
#include "dispatch/handlers.h"
#include "core/fieldreader.h"
#include "core/outgoingmessage.h"
#include "core/recordlayouts.h"
#include "gameclient.h"
#include "qtmessages.h"
#include "scriptedserver.h"
#include "testfolder.h"
#include "world/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include <QGuiApplication>

namespace {

// A message as the dispatcher receives it, written with "|" for the separator.
QString M(const char* text) { return QString::fromUtf8(text).replace(u'|', FieldSeparator); }

// The 14 fields of an acceptable "maxinfo", by position: title, players, items 20, NPCs 5, shops
// 3, spells 4, maps 6, map items 8, map X, map Y, then 2, quests 3, skills 2, and the web text.
// The title and web text are padded so tests can see them trimmed.
QStringList MaxInfoFields(const char* players = "10", const char* mapX = "11", const char* mapY = "9") {
  return {QStringLiteral("  Mundo Ámbar  "), QString::fromUtf8(players), "20", "5", "3", "4", "6", "8",
          QString::fromUtf8(mapX), QString::fromUtf8(mapY), "2", "3", "2", QStringLiteral(" web ")};
}

// Each field is followed by a separator, the last one included: ("a", {"x"}) gives "a", separator,
// "x", separator, the same shape M produces from a trailing "|".
QString Message(const QString& name, const QStringList& fields) {
  QString text = name + FieldSeparator;
  for (const QString& f : fields) {
    text += f + FieldSeparator;
  }
  return text;
}

// The 16 fields of a class as "classdata" and "classesdata" carry it.
QStringList ClassFields(const char* name, int hp, int locked) {
  // Hit points sit at index 2 and the locked flag at index 10. Index 15 is read as StartY, which
  // is why the login test expects 15 and why a value of 256 there refuses the class.
  return {QString::fromUtf8(name), "desc", QString::number(hp), "2", "3", "4", "5", "6", "7", "8",
          QString::number(locked), "11", "12", "13", "14", "15"};
}

// The fixture both runs the tests and stands in for the services the handlers call, so the frame
// loop and notices stay inside the test.
class GameStart : public ::testing::Test, public HandlerServices {
 protected:
  // Message boxes are recorded and answered with OK so no dialog blocks. The scripted server's
  // client settings are written before the connection settings are initialised.
  void SetUp() override {
    folder.addGameData();
    SetHandlerServices(this);
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& r) {
      boxes.append(r);
      return int{platform::vbOK};
    });
    server.writeClientSettings();
    InitConnectionSettings();
  }

  // Clears the title and the in-game flag the handlers set, so the next test starts outside the
  // game with no caption.
  void TearDown() override {
    SetHandlerServices(nullptr);
    platform::SetMsgBoxResponder({});
    GameTitle.clear();
    IsInGame = false;
  }

  // Counting instead of looping lets a test wait on loopsStarted, and onLoop checks the state at
  // the moment the game starts.
  void runFrameLoop() override {
    ++loopsStarted;
    if (onLoop) {
      onLoop();
    }
  }
  void showNotice(const QString& text) override { notices.append(text); }

  TestFolder folder;
  GameClient client;
  ScriptedServer server;
  QList<platform::MsgBoxRequest> boxes;
  QStringList notices;
  int loopsStarted = 0;
  std::function<void()> onLoop;
};

// The script answers the client's login with three character slots of name, class and level: one
// filled, one empty, one whose name is only blanks. It answers character use with several frames
// in a single write.
TEST_F(GameStart, FromLoginToARunningFrameLoopThroughTheSocket) {
  server.setScript([this](const QStringList& f) {
    if (f[0] == u"logination") {
      server.sendMessage("allchars", {"Ana", "Guerrero", "7", "", "", "0", "   ", "", "0"});
    } else if (f[0] == u"usagakarim") {
      server.send(ScriptedServer::Frame("loginok", {"3"}) + ScriptedServer::Frame("maxinfo", MaxInfoFields()) +
                  ScriptedServer::Frame("classesdata", QStringList{"1"} + ClassFields("Guerrero", 30, 0) +
                                                           ClassFields("Mago", 20, 1)) +
                  ScriptedServer::Frame("highindex", {"4"}));
      // "ingame" in a write of its own, once the rest has been handled.
      platform::WaitUntil([] { return HighPlayerIndex == 4; }, 3000);
      // Sent only after the highindex frame has been handled, so "ingame" finds the limits,
      // classes and index already stored.
      server.sendMessage("ingame");
    }
  });
  // Runs when the loop starts, so it proves the game window is up and the login window gone by
  // then.
  onLoop = [] {
    EXPECT_TRUE(IsInGame);
    EXPECT_TRUE(frmSolvane::get().isVisible());
    EXPECT_FALSE(frmSendGetData::get().isVisible());
  };

  frmSendGetData& login = frmSendGetData::get();
  login.txtName->setText("Viajero");
  login.txtPassword->setText("secreto");
  emit login.picConnect->click();
  // Both slots without a name read as the empty-slot text. The first entry is selected and
  // Picture4 is the panel shown.
  ASSERT_TRUE(platform::WaitUntil([&] { return login.lstChars->listCount() == 3; }, 3000));
  EXPECT_EQ(login.lstChars->list(0), QStringLiteral("Ana nivel 7 Guerrero"));
  EXPECT_EQ(login.lstChars->list(1), kEmptySlot);
  EXPECT_EQ(login.lstChars->list(2), kEmptySlot);  // a name of blanks
  EXPECT_EQ(login.lstChars->listIndex(), 0);
  EXPECT_TRUE(login.Picture4->isVisibleTo(&login));
  EXPECT_FALSE(login.Picture2->isVisibleTo(&login));

  emit login.picUseChar->click();
  ASSERT_TRUE(platform::WaitUntil([&] { return loopsStarted == 1; }, 5000));
  // The message at index 1 follows the login: character slot 1, with an empty last field from the
  // trailing separator.
  EXPECT_EQ(server.fields(1), (QStringList{"usagakarim", "1", ""}));
  EXPECT_EQ(LocalPlayerIndex, 3);
  EXPECT_EQ(GameTitle, QStringLiteral("Mundo Ámbar"));
  EXPECT_EQ(WebSiteText, QStringLiteral("web"));
  EXPECT_EQ(MaxPlayers, 10);
  EXPECT_EQ(MaxMapX, 11);
  // Six map records come from the maps field. The classesdata count "1" is the highest index, so
  // classes 0 and 1 arrive and Classes(1) is "Mago".
  EXPECT_EQ(MapRecords.last(), 6);
  EXPECT_EQ(MaxClasses, 1);
  EXPECT_EQ(Classes(1).Name.trimmed(), QStringLiteral("Mago"));
  EXPECT_EQ(Classes(1).Locked, 1);
  EXPECT_EQ(Classes(1).StartY, 15);
  EXPECT_EQ(HighPlayerIndex, 4);
  EXPECT_EQ(platform::ApplicationTitle(), QStringLiteral("Mundo Ámbar"));
  // The game's title is the program's name, and no display name is set, which the platform would append to every
  // window's caption ("Actualizador — Mundo Ámbar"): unset, the display name follows the program's name.
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Mundo Ámbar"));
  QCoreApplication::setApplicationName(QStringLiteral("otro"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("otro"));
}

TEST_F(GameStart, PlainMessagesShowTheScreenTheirCodeNames) {
  const struct {
    const char* code;
    platform::PictureBox* (*panel)();
  } cases[] = {
      {"2", [] { return frmSendGetData::get().Picture5; }},
      {"3", [] { return frmSendGetData::get().Picture2; }},
      {"4", []() -> platform::PictureBox* { return &frmNewChar::get(); }},
      {"5", [] { return frmSendGetData::get().Picture4; }},
  };
  // Each panel is hidden after its check so the next code starts from a clean window.
  for (const auto& c : cases) {
    HandleServerMessage(Message("plainmsg", {"Nombre en uso", QString::fromUtf8(c.code)}));
    platform::PictureBox* shown = c.panel();
    EXPECT_TRUE(shown->isVisibleTo(shown->window()) || shown->isVisible()) << c.code;
    shown->hide();
  }
  HandleServerMessage(Message("plainmsg", {"Solo el mensaje", "7"}));
  // Five boxes for five messages: every plainmsg raises a box, including those that also show a
  // panel, and code 7 only raises the box.
  ASSERT_EQ(boxes.size(), 5);
  EXPECT_EQ(boxes.last().prompt, QStringLiteral("Solo el mensaje"));
  EXPECT_EQ(boxes.last().title, QString());  // no "maxinfo" yet: an empty caption
  EXPECT_FALSE(frmSendGetData::get().Picture2->isVisibleTo(&frmSendGetData::get()));
}

// The panels share the middle of the login window: whichever screen was shown before, an answer that names a
// panel leaves that one alone in sight, as reaching it by its own button does.
TEST_F(GameStart, AnAnswerThatNamesAPanelShowsItAlone) {
  // Every answer is tried with each of the six panels as the one visible before it, 4 × 6 runs.
  frmSendGetData& login = frmSendGetData::get();
  const std::array<platform::PictureBox*, 6> panels = {login.Picture1, login.Picture2, login.Picture3,
                                                       login.Picture4, login.Picture5, login.Picture6};
  const struct {
    const char* message;
    const char* code;
    platform::PictureBox* shown;
  } answers[] = {
      {"alertmsg", nullptr, login.Picture2},
      {"plainmsg", "2", login.Picture5},
      {"plainmsg", "3", login.Picture2},
      {"plainmsg", "5", login.Picture4},
  };
  for (const auto& answer : answers) {
    for (platform::PictureBox* before : panels) {
      for (platform::PictureBox* panel : panels) {
        panel->setVisible(panel == before);
      }
      // An alert carries only its text, while a plain message adds the panel code.
      QStringList fields = {QStringLiteral("Cuenta bloqueada")};
      if (answer.code != nullptr) {
        fields << QString::fromUtf8(answer.code);
      }
      HandleServerMessage(Message(answer.message, fields));
      for (platform::PictureBox* panel : panels) {
        EXPECT_EQ(panel->isVisibleTo(&login), panel == answer.shown)
            << answer.message << " " << (answer.code ? answer.code : "") << " after "
            << before->objectName().toStdString() << ": " << panel->objectName().toStdString();
      }
    }
  }
}

TEST_F(GameStart, AnAlertHidesTheGameWindowAndShowsTheLoginPanel) {
  // The trimmed title from "maxinfo" becomes the caption of the alert's box.
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));
  frmSolvane::get().show();
  HandleServerMessage(Message("alertmsg", {"Cuenta bloqueada"}));
  EXPECT_FALSE(frmSolvane::get().isVisible());
  EXPECT_TRUE(frmSendGetData::get().Picture2->isVisibleTo(&frmSendGetData::get()));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].prompt, QStringLiteral("Cuenta bloqueada"));
  EXPECT_EQ(boxes[0].title, QStringLiteral("Mundo Ámbar"));
}

TEST_F(GameStart, NewCharacterClassesListTheUnlockedOnesAndShowTheChosenOne) {
  // The first field "2" is the highest index, so three classes of 13 fields each follow, without
  // the start fields that "classdata" carries.
  QStringList fields = {"2"};
  const struct {
    const char* name;
    int hp;
    int locked;
  } classes[] = {{"Secreta", 99, 1}, {"Guerrero", 30, 0}, {"Mago", 20, 0}};
  for (const auto& c : classes) {
    fields << QString::fromUtf8(c.name) << "desc" << QString::number(c.hp) << "2" << "3" << "4" << "5" << "6"
           << "7" << "8" << "9" << "10" << QString::number(c.locked);
  }
  HandleServerMessage(Message("newcharclasses", fields));
  frmNewChar& form = frmNewChar::get();
  // The locked "Secreta" is left out of the list, so list entry 0 is class 1, "Guerrero", and its
  // 30 hit points are shown rather than the 99 of class 0.
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(form.cmbClass->listCount(), 2);
  EXPECT_EQ(form.cmbClass->list(0), QStringLiteral("Guerrero"));
  EXPECT_EQ(form.cmbClass->listIndex(), 0);
  EXPECT_EQ(form.lblHP->caption(), QStringLiteral("30"));  // the class of the entry, not class 0
  // MaleSprite takes the 11th field, 9. StartMap stays 0 because this message carries no start
  // position.
  EXPECT_EQ(Classes(1).MaleSprite, 9);
  EXPECT_EQ(Classes(1).StartMap, 0);
  EXPECT_EQ(frmSendGetData::get().lblStatus->caption(), QStringLiteral("Datos cargados correctamente"));

  // One field short: refused whole, the table stays.
  fields.removeLast();
  HandleServerMessage(Message("newcharclasses", fields));
  EXPECT_EQ(Classes(2).Name.trimmed(), QStringLiteral("Mago"));
  EXPECT_EQ(MaxClasses, 2);
}

TEST_F(GameStart, ClassDataChangesOneClassAndClassesDataReplacesTheTable) {
  // The count "2" makes indexes 0 to 2, and the single classdata then replaces only index 1.
  HandleServerMessage(Message("classesdata", QStringList{"2"} + ClassFields("A", 1, 0) + ClassFields("B", 2, 0) +
                                                 ClassFields("C", 3, 0)));
  HandleServerMessage(Message("classdata", QStringList{"1"} + ClassFields("Nueva", 50, 1)));
  EXPECT_EQ(Classes(0).Name.trimmed(), QStringLiteral("A"));
  EXPECT_EQ(Classes(1).Name.trimmed(), QStringLiteral("Nueva"));
  EXPECT_EQ(Classes(1).HP, 50);
  EXPECT_EQ(Classes(2).HP, 3);
  // 3 lies above the last index 2, and -1 and 255 are outside it too, so each is refused and the
  // table keeps its bounds and contents.
  for (const char* bad : {"3", "-1", "255"}) {
    HandleServerMessage(Message("classdata", QStringList{QString::fromUtf8(bad)} + ClassFields("X", 9, 0)));
  }
  EXPECT_EQ(Classes.last(), 2);
  EXPECT_EQ(Classes(2).Name.trimmed(), QStringLiteral("C"));
  // A start position that is no byte refuses the class.
  QStringList wide = ClassFields("Ancha", 1, 0);
  wide[15] = "256";
  HandleServerMessage(Message("classdata", QStringList{"0"} + wide));
  EXPECT_EQ(Classes(0).Name.trimmed(), QStringLiteral("A"));
}

// The fields of "maxinfo" with field `field` (1 for the title) set to `value`.
QStringList MaxInfoWith(std::initializer_list<std::pair<int, const char*>> changes) {
  // Field numbers count from 1, so {{3, "0"}} sets the items count to zero.
  QStringList fields = MaxInfoFields();
  for (const auto& [field, value] : changes) {
    fields[field - 1] = QString::fromUtf8(value);
  }
  return fields;
}

// A refused "maxinfo" changes no table, and says why in one line to whoever runs the program from a terminal:
// before the game nothing else would tell why the client goes no further.
TEST_F(GameStart, MaxInfoWithUnusableLimitsChangesNothingAndSaysWhyInOneLine) {
  // An accepted baseline of 10 players and width 11, plus a named item. A refused message that
  // still recreated the tables would lose the name or change these sizes.
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));
  Items(2).Name = QStringLiteral("Espada");
  const struct {
    const char* what;
    QStringList fields;
    const char* says;
  } cases[] = {
      {"negative players", MaxInfoFields("-1"), "MaxPlayers -1 is not a whole number from 1 to 5000"},
      {"players that round to none", MaxInfoFields("0.4"), "MaxPlayers 0 is not a whole number from 1 to 5000"},
      {"players that round beyond the cap", MaxInfoFields("5000.5001"),
       "MaxPlayers 5001 is not a whole number from 1 to 5000"},
      {"huge players", MaxInfoFields("1e12"), "MaxPlayers \"1e12\" does not fit its width"},
      {"no players", MaxInfoFields("0"), "MaxPlayers 0 is not a whole number from 1 to 5000"},
      {"no items", MaxInfoWith({{3, "0"}}), "MaxItems 0 is not a whole number from 1 to 50000"},
      {"no NPCs", MaxInfoWith({{4, "0"}}), "MaxNpcs 0 is not a whole number from 1 to 50000"},
      {"no maps", MaxInfoWith({{7, "0"}}), "MaxMaps 0 is not a whole number from 1 to 20000"},
      {"negative skills", MaxInfoWith({{13, "-1"}}), "MaxSkills -1 is not a whole number from 0 to 10000"},
      {"map wider than a byte", MaxInfoFields("10", "256"), "MaxMapX 256 is not a whole number from 0 to 255"},
      {"fractional map", MaxInfoFields("10", "11", "8.5"), "MaxMapY 8.5 is not a whole number from 0 to 255"},
      {"endless map", MaxInfoFields("10", "1e999"), "MaxMapX \"1e999\" does not fit its width"},
      {"too short", MaxInfoFields().mid(0, 13), "it has 13 of its 14 fields"},
      {"no fields", {}, "it has 0 of its 14 fields"},
  };
  for (const auto& c : cases) {
    // A fresh capture per case, so the filter sees only the lines this message produced.
    QtMessages terminal;
    HandleServerMessage(Message("maxinfo", c.fields));
    EXPECT_EQ(MaxPlayers, 10) << c.what;
    EXPECT_EQ(MaxMapX, 11) << c.what;
    EXPECT_EQ(Items(2).Name.trimmed(), QStringLiteral("Espada")) << c.what;
    EXPECT_EQ(terminal.lines.filter(u"maxinfo"),
              QStringList{QStringLiteral("limits of \"maxinfo\" refused, the tables keep their sizes: ") +
                          QString::fromUtf8(c.says)})
        << c.what;
  }
  // An accepted "maxinfo" writes nothing about itself.
  QtMessages terminal;
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));
  EXPECT_EQ(terminal.lines.filter(u"maxinfo"), QStringList());
}

// A world without shops, spells, items on its maps, quests or skills: its limits are taken, its map is asked for
// and the game starts, from a program that has had no limits yet.
TEST_F(GameStart, AWorldWithoutShopsSpellsMapItemsQuestsOrSkillsStarts) {
  // A real socket connection is opened, and the test waits for the server to see it before any
  // frames are sent.
  ASSERT_TRUE(ConnectToServer());
  ASSERT_TRUE(server.waitForClient());
  server.setScript([this](const QStringList& f) {
    if (f[0] == u"needmap") {
      server.sendMessage("ingame");
    }
  });
  const struct {
    const char* what;
    std::vector<int> empty;  // the fields announced as 0
  } cases[] = {
      {"no shops", {5}}, {"no spells", {6}}, {"no map items", {8}},
      {"no quests", {12}}, {"no skills", {13}}, {"none of the five", {5, 6, 8, 12, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Default limits and tables are restored each case, so every case starts from a program with
    // no limits yet.
    StoreLimits(GameLimits{});
    RecreateTables();
    loopsStarted = 0;
    QStringList fields = MaxInfoFields();
    for (const int f : c.empty) {
      fields[f - 1] = QStringLiteral("0");
    }
    // Recording the count first makes fields(before) the first message the client sends after
    // these frames.
    const qsizetype before = server.messages().size();
    server.send(ScriptedServer::Frame("loginok", {"3"}) + ScriptedServer::Frame("maxinfo", fields) +
                ScriptedServer::Frame("checkformap", {"1", "0"}));
    ASSERT_TRUE(platform::WaitUntil([this] { return loopsStarted == 1; }, 5000));
    EXPECT_EQ(server.fields(before), (QStringList{"needmap", "yes", ""}));
    EXPECT_TRUE(IsInGame);
    EXPECT_EQ(MapRecords.last(), 6);
    // A field set to 0 gives an empty table; otherwise the table holds that many records, e.g.
    // shops 3, quests 3 and skills 2.
    const std::pair<int, std::size_t> sizes[] = {
        {5, Shops.size()}, {6, Spells.size()}, {8, MapItems.size()}, {12, Quests.size()}, {13, Skills.size()}};
    for (const auto& [field, size] : sizes) {
      EXPECT_EQ(size, std::find(c.empty.begin(), c.empty.end(), field) != c.empty.end()
                          ? 0u
                          : static_cast<std::size_t>(fields[field - 1].toInt()))
          << "field " << field;
    }
    // Without this reset the next case's "ingame" would arrive while already in game and start no
    // loop.
    IsInGame = false;
  }
}

// In such a world every message that names a shop, spell, map item slot, quest or skill names one outside its
// table and is skipped whole; the tables stay empty.
TEST_F(GameStart, MessagesIntoAnEmptyTableAreSkippedWhole) {
  // The first message gives each table records, so the second shows that zero counts empty tables
  // that had contents.
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));  // a table of each first
  HandleServerMessage(Message("maxinfo", MaxInfoWith({{5, "0"}, {6, "0"}, {8, "0"}, {12, "0"}, {13, "0"}})));
  LocalPlayerIndex = 3;
  OutgoingMessage shop(u"editshop");
  shop.addNumber(1);
  AddShopFields(shop, Shop{});
  OutgoingMessage spell(u"editspell");
  spell.addNumber(1);
  AddSpellFields(spell, Spell{});
  EditRecordNum = 1;
  const struct {
    // Each handler is called directly and returns false when it skips the message.
    bool (*handler)(FieldReader&);
    QString message;
  } cases[] = {
      {&HandleUpdateSkill, M("updateskill|1|Pesca|Sacar peces|10|99|")},
      {&HandleUpdatePlayerSkill, M("updateplayerskill|1|4|30|")},
      {&HandleQuest, M("quest|update|1|Lobos|Caza|0|0|0|0|a|b|c|d|")},
      {&HandleQuest, M("quest|playerinfo|1|2|")},
      {&HandleQuest, M("quest|abrir|1|Lobos|Caza|a|")},
      {&HandleUpdateShop, M("updateshop|1|Tienda|")},
      {&HandleEditShop, shop.text().chopped(1)},
      {&HandleUpdateSpell, M("updatespell|1|Fuego|")},
      {&HandleEditSpell, spell.text().chopped(1)},
      {&HandleSpellAnim, M("spellanim|1|2|100|3|3|0|1|")},
      {&HandleSpells, M("spells|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|")},
      {&HandleSpawnItem, M("spawnitem|1|1|1|0|2|2|")},
  };
  for (const auto& c : cases) {
    FieldReader fields(c.message);
    EXPECT_FALSE(c.handler(fields)) << c.message.left(40).toStdString();
  }
  FieldReader noItems(M("mapitemdata|"));
  // An empty list is accepted: zero entries for zero slots.
  EXPECT_TRUE(HandleMapItemData(noItems));  // the whole list of no slots
  EXPECT_EQ(Shops.size() + Spells.size() + MapItems.size() + IncomingMapItems.size() + Quests.size() +
                PlayerQuestStates.size() + Skills.size() + PlayerSkills.size(),
            0u);
  EXPECT_EQ(OpenQuestNum, 0);
  for (std::int64_t slot = 1; slot <= kKnownSpellSlots; ++slot) {
    EXPECT_EQ(Players(3).KnownSpells(slot), 0);
  }
}

// The counts are whole numbers by the field rule: the nearest, halves to the even one.
TEST_F(GameStart, MaxInfoCountsWithAFractionReadAsTheNearestWholeNumber) {
  // Rounding goes to the nearest, halves to even: "2.5" gives 2, "3.5" gives 4, "4999.5" gives
  // 5000. Trailing text is ignored ("9.6abc" gives 10), and exponents are read ("1e1" gives 10).
  const struct {
    const char* players;
    std::int32_t read;
  } cases[] = {{"10.4", 10}, {"2.5", 2}, {"3.5", 4}, {"9.6abc", 10}, {"1e1", 10}, {"0.5001", 1}, {"4999.5", 5000}};
  for (const auto& c : cases) {
    QStringList fields = MaxInfoFields(c.players);
    fields[2] = QStringLiteral("20.5");  // items
    HandleServerMessage(Message("maxinfo", fields));
    EXPECT_EQ(MaxPlayers, c.read) << c.players;
    // The player and item tables end at the rounded count itself.
    EXPECT_EQ(Players.last(), c.read) << c.players;
    EXPECT_EQ(MaxItems, 20) << c.players;
    EXPECT_EQ(Items.last(), 20) << c.players;
  }
}

TEST_F(GameStart, MaxInfoEmptiesTheTablesAndBringsCachedMapsBack) {
  // Map 2 is saved to the cache with revision 7. The second "maxinfo" clears the player table but
  // brings the cached map record back.
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));
  MapRecords(2).Name = QStringLiteral("Pradera");
  MapRecords(2).Revision = 7;
  SaveMapToCache(2);
  SetPlayerName(1, "Ana");
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));
  EXPECT_EQ(GetPlayerName(1), QString());
  EXPECT_EQ(MapRecords(2).Name.trimmed(), QStringLiteral("Pradera"));
  EXPECT_EQ(GetCachedMapRevision(2), 7);
  // A cleared player holds -1 as its emoticon.
  EXPECT_EQ(Players(1).EmoticonNum, -1);
}

TEST_F(GameStart, ASecondInGameDoesNotStartASecondLoop) {
  // An "ingame" sent from inside the loop arrives while already in game and must not start a
  // nested loop.
  onLoop = [] { HandleServerMessage(M("ingame|")); };
  HandleServerMessage(M("ingame|"));
  EXPECT_EQ(loopsStarted, 1);
}

TEST_F(GameStart, SmallMessages) {
  HandleServerMessage(Message("maxinfo", MaxInfoFields()));
  HandleServerMessage(M("highindex|4|"));
  EXPECT_EQ(HighPlayerIndex, 4);
  // 11 lies above the MaxPlayers of 10 from "maxinfo", so the earlier index stays.
  HandleServerMessage(M("highindex|11|"));  // above MaxPlayers
  EXPECT_EQ(HighPlayerIndex, 4);

  HandleServerMessage(M("mensaje|Servidor reiniciando|"));
  HandleServerMessage(M("Mensaje|no|"));  // compared exactly
  EXPECT_EQ(notices, QStringList{QStringLiteral("Servidor reiniciando")});

  // Neither an updater of another kind nor a name in another case loads the login window.
  HandleServerMessage(M("updater|other|http://x|1|1|1|"));
  HandleServerMessage(M("Updater|server|http://x|1|1|1|"));
  EXPECT_FALSE(frmSendGetData::isLoaded());  // neither started the client

  HandleServerMessage(M("loginok|2|"));
  EXPECT_EQ(LocalPlayerIndex, 2);
  EXPECT_EQ(frmSendGetData::get().lblStatus->caption(), QStringLiteral("Cargando datos del juego..."));
}

TEST_F(GameStart, KickearEndsTheProgram) {
  // Only the exact lower-case name ends the program. The upper-case one is ignored without
  // throwing.
  EXPECT_THROW(HandleServerMessage(M("kickear|")), ProgramEnded);
  EXPECT_NO_THROW(HandleServerMessage(M("KICKEAR|")));
}

}  // namespace
