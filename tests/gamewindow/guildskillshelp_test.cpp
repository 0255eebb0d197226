// The guild panel and the guild-creation window, the skills panel with its information box, and the help window,
// driven with real clicks and keys on the game window; every request checked as the server received it.
#include "gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/textoutput.h"
#include "dispatch/dispatcher.h"
#include "frontend/guipictures.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"

#include <QDir>
#include <QTest>

#include <functional>

namespace {

// Writes a server message readably: each '|' becomes FieldSeparator, the same separator that
// Requests turns back into '|'.
QString M(const char* text) { return QString::fromUtf8(text).replace(u'|', FieldSeparator); }

// Sends a left click through QTest at the widget's centre, so the widget's own mouse handling runs
// as it would for a user.
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

// Every test here starts with the game window shown, so visibility checks and real clicks reach
// visible widgets.
class GuildSkillsHelp : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    window().show();
  }

  void TearDown() override {
    // The guild-creation and help windows and WebSiteText can be left loaded or set by a test.
    // They are reset before the base fixture tears down.
    frmGuild::Unload();
    frmHelp::Unload();
    WebSiteText.clear();
    GameWindowTest::TearDown();
  }

  // The messages the server received while `act` ran, each as sent before its terminator, separators shown as '|'.
  QStringList Requests(const std::function<void()>& act) {
    // Drains everything received so far, so `from` is the index of the first message that act will
    // produce.
    Sent();
    const qsizetype from = seen;
    act();
    // Sends a marker after act's messages and reads up to it. Sent leaves `seen` one past that
    // marker, so if act sent one message, seen is from + 2 and the slice takes exactly 1.
    Sent();
    QStringList raw = server.messages().mid(from, seen - from - 1);
    for (QString& message : raw) {
      // Turns separators back into '|' so the expected strings can be written as "NAME|field|".
      message.replace(FieldSeparator, QStringLiteral("|"));
    }
    return raw;
  }

  // The chat log's last line and its colour.
  QString LastChatLine() { return ChatLines().value(ChatLines().size() - 1); }
  std::uint32_t LastChatColour() {
    const QString text = window().txtChat->text();
    // Reads the colour of the character just after the last line break, which is the first
    // character of the last line.
    return window().txtChat->colorAt(static_cast<int>(text.lastIndexOf(u'\n')) + 1);
  }
};

// --- Guild panel -------------------------------------------------------------------------------------------------

using GuildPanel = GuildSkillsHelp;

// Each member button has a minimum rank: trainee 1, member 2, disown 3, change-access 4. At rank
// 2, for example, trainee and member send their requests, while disown and access send nothing and
// add one refusal line in ConsoleColors[12].
TEST_F(GuildPanel, EachMemberButtonAsksTheServerFromItsRankOnAndRefusesBelowIt) {
  const QString refusal = QStringLiteral("No tienes acceso suficiente para realizar esta accion!.");
  frmSolvane& w = window();
  // Label13 opens the guild panel that holds the name and rank boxes and the four buttons.
  Click(w.Label13);
  w.txtName->setText(QStringLiteral(" Bob "));
  w.txtAccess->setText(QStringLiteral("3"));
  struct Button {
    platform::Label* button;
    int rank;
    const char* request;
  };
  // The name field keeps its blanks, which shows the name box is sent exactly as typed.
  const Button buttons[] = {{w.cmdTrainee, 1, "GUILDTRAINEE| Bob |"},
                            {w.cmdMember, 2, "GUILDMEMBER| Bob |"},
                            {w.cmdDisown, 3, "GUILDDISOWN| Bob |"},
                            {w.cmdAccess, 4, "GUILDCHANGEACCESS| Bob |3|"}};
  for (int rank = 0; rank <= 4; ++rank) {
    SetPlayerGuildAccess(1, rank);
    for (const Button& b : buttons) {
      // The line count is taken before each click, so a refusal must add exactly one chat line and
      // a sent request must add none.
      const qsizetype lines = ChatLines().size();
      const QStringList sent = Requests([&] { Click(b.button); });
      if (rank >= b.rank) {
        EXPECT_EQ(sent, QStringList{QString::fromUtf8(b.request)}) << rank << " " << b.request;
        EXPECT_EQ(ChatLines().size(), lines) << rank << " " << b.request;
      } else {
        EXPECT_EQ(sent, QStringList{}) << rank << " " << b.request;
        ASSERT_EQ(ChatLines().size(), lines + 1) << rank << " " << b.request;
        EXPECT_EQ(LastChatLine(), refusal);
        EXPECT_EQ(LastChatColour(), ConsoleColors[12]);
      }
    }
  }
  // Neither box is trimmed or cleared; an empty rank goes as an empty field.
  EXPECT_EQ(w.txtName->text(), QStringLiteral(" Bob "));
  w.txtAccess->clear();
  // The cleared rank box still produces the field, which ends up empty between two separators.
  EXPECT_EQ(Requests([&] { Click(w.cmdAccess); }), QStringList{QStringLiteral("GUILDCHANGEACCESS| Bob ||")});

  // Leaving asks no rank.
  SetPlayerGuildAccess(1, 0);
  // Leaving sends GUILDLEAVE even at rank 0, where every member button refused.
  EXPECT_EQ(Requests([&] { Click(w.Command30); }), QStringList{QStringLiteral("GUILDLEAVE|")});
}

// The panel copies the guild name (trimmed) and the rank only when Label13 opens it. Events
// processed while it stays open change nothing. Closing it with Command2 and opening it again
// picks up the new values.
TEST_F(GuildPanel, TheLabelsAreFilledWhenThePanelOpensAndNotAfter) {
  frmSolvane& w = window();
  SetPlayerGuild(1, QStringLiteral("  Los Lobos  "));
  SetPlayerGuildAccess(1, 2);
  Click(w.Label13);
  ASSERT_TRUE(w.picGuildAdmin->isVisible());
  EXPECT_EQ(w.lblGuild->caption(), QStringLiteral("Los Lobos"));
  EXPECT_EQ(w.lblRank->caption(), QStringLiteral("2"));
  SetPlayerGuild(1, QStringLiteral("Otros"));
  SetPlayerGuildAccess(1, 4);
  // Processes pending events to show that no later refresh updates the captions.
  platform::DoEvents();
  EXPECT_EQ(w.lblGuild->caption(), QStringLiteral("Los Lobos"));
  EXPECT_EQ(w.lblRank->caption(), QStringLiteral("2"));
  Click(w.Command2);
  EXPECT_FALSE(w.picGuildAdmin->isVisible());
  Click(w.Label13);
  EXPECT_EQ(w.lblGuild->caption(), QStringLiteral("Otros"));
  EXPECT_EQ(w.lblRank->caption(), QStringLiteral("4"));

  // The heading of the guild's name puts the equipment panel away.
  Click(w.Label19);
  // Label19 is the equipment tab; the check below shows that Label21 hides that panel again.
  ASSERT_TRUE(w.picEquip->isVisible());
  Click(w.Label21);
  EXPECT_FALSE(w.picEquip->isVisible());
}

// The rank box rejects letters, a blank, signs and a point. Of "37" only the 3 is kept because the
// box holds one digit. Backspace still works and empties the box so a new digit fits.
TEST_F(GuildPanel, TheRankBoxTakesOneDigitAndBackspaceOnly) {
  frmSolvane& w = window();
  Click(w.Label13);
  w.txtAccess->setFocus();
  for (const char* typed : {"a", " ", "-", "+", "."}) {
    QTest::keyClicks(w.txtAccess, QString::fromLatin1(typed));
  }
  EXPECT_EQ(w.txtAccess->text(), QString());
  QTest::keyClicks(w.txtAccess, QStringLiteral("37"));
  EXPECT_EQ(w.txtAccess->text(), QStringLiteral("3"));
  QTest::keyClick(w.txtAccess, Qt::Key_Backspace);
  EXPECT_EQ(w.txtAccess->text(), QString());
  QTest::keyClicks(w.txtAccess, QStringLiteral("7"));
  EXPECT_EQ(w.txtAccess->text(), QStringLiteral("7"));
}

// --- Guild creation ----------------------------------------------------------------------------------------------

QImage Filled(QColor colour) {
  // A solid image of one colour; only its centre pixel (200, 200) is read back, to tell which file
  // the window drew.
  QImage image(401, 400, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// F4 with access 1 opens guild creation. Command1 sends both boxes untouched, even when they are
// empty, and the window stays open with its text. picCancel and the window manager's close both
// unload the window.
TEST_F(GuildPanel, CrearSendsBothTextsAsTypedAndStaysOpenRegresarAndCloseUnload) {
  SetPlayerAccess(1, 1);
  Key(Qt::Key_F4);
  ASSERT_TRUE(frmGuild::isLoaded());
  frmGuild& guild = frmGuild::get();
  // Empty boxes still produce a MAKEGUILD message, with both fields empty.
  EXPECT_EQ(Requests([&] { Click(guild.Command1); }), QStringList{QStringLiteral("MAKEGUILD|||")});
  QTest::keyClicks(guild.txtName, QStringLiteral("Ana "));
  QTest::keyClicks(guild.txtGuild, QStringLiteral(" Los Lobos"));
  EXPECT_EQ(Requests([&] { Click(guild.Command1); }), QStringList{QStringLiteral("MAKEGUILD|Ana | Los Lobos|")});
  ASSERT_TRUE(frmGuild::isLoaded());
  EXPECT_TRUE(guild.isVisible());
  EXPECT_EQ(guild.txtName->text(), QStringLiteral("Ana "));
  EXPECT_EQ(guild.txtGuild->text(), QStringLiteral(" Los Lobos"));

  Click(guild.picCancel);
  EXPECT_FALSE(frmGuild::isLoaded());
  // Runs the deletion of the unloaded window before F4 loads a new one.
  platform::FlushDeferredDeletes();
  // A new opening starts empty; the window manager's close unloads it too.
  Key(Qt::Key_F4);
  ASSERT_TRUE(frmGuild::isLoaded());
  EXPECT_EQ(frmGuild::get().txtName->text(), QString());
  frmGuild::get().close();
  EXPECT_FALSE(frmGuild::isLoaded());
}

// With only Clanes.jpg present the window is red. With CreateGuild.jpg and CreateGuild.png added
// it is blue, so the later file is drawn over the earlier ones. Clanes.jpg also appears among the
// registered GUI pictures.
TEST_F(GuildPanel, TheCreationWindowWearsClanesThenCreateGuildInItsOrder) {
  QDir(folder.path()).mkpath(QStringLiteral("GUI"));
  Filled(Qt::red).save(folder.file(QStringLiteral("GUI/Clanes.jpg")));
  // The window is loaded here through get(), with no F4 and no access check.
  EXPECT_GT(QColor(frmGuild::get().picture().pixel(200, 200)).red(), 200);
  frmGuild::Unload();
  platform::FlushDeferredDeletes();
  Filled(Qt::green).save(folder.file(QStringLiteral("GUI/CreateGuild.jpg")));
  Filled(Qt::blue).save(folder.file(QStringLiteral("GUI/CreateGuild.png")));
  EXPECT_GT(QColor(frmGuild::get().picture().pixel(200, 200)).blue(), 200);
  bool registered = false;
  for (const GuiPicture& picture : RegisteredGuiPictures()) {
    // The registry keeps the path with a backslash separator, so the comparison uses one.
    registered = registered || picture.file == QStringLiteral("GUI\\Clanes.jpg");
  }
  EXPECT_TRUE(registered);
}

// --- Skills ------------------------------------------------------------------------------------------------------

class SkillsPanel : public GuildSkillsHelp {
 protected:
  // Each skills test starts with three skill slots, indexes 1 to 3, in both tables, and with the
  // skills tab opened.
  void SetUp() override {
    GuildSkillsHelp::SetUp();
    MaxSkills = 3;
    Skills.recreate(1, 3);
    PlayerSkills.recreate(1, 3);
    // lblSkills is the tab that shows picSkills.
    Click(window().lblSkills);
  }

  // Formats each row as "name level tag", where the tag is the skill's index. For example,
  // "Mineria 4 3" is skill 3 at level 4.
  QStringList Rows() {
    QStringList rows;
    const platform::ListView& list = *window().lvSkills;
    for (int row = 0; row < list.rowCount(); ++row) {
      rows << QStringLiteral("%1 %2 %3").arg(list.rowText(row), list.subItem(row)).arg(list.tag(row));
    }
    return rows;
  }

  // The click goes to the viewport at the row's rectangle centre, because that is the widget that
  // receives the list's mouse events.
  void DoubleClickRow(int row) {
    platform::ListView& list = *window().lvSkills;
    const QRect place = list.visualItemRect(list.topLevelItem(row));
    // A double click both selects the row and opens the information box, as the next test checks.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  }
};

// Only named skills get rows, in index order. Names are trimmed, so "  Pesca  " shows as Pesca.
// FindSkillRow returns the 1-based row of a skill, or 0 when it has none: skill 1 gives 1, skill 3
// gives 2, and the unnamed skill 2 gives 0.
TEST_F(SkillsPanel, TheListHasTheNamedSkillsAndFollowsTheLevels) {
  frmSolvane& w = window();
  ASSERT_TRUE(w.picSkills->isVisible());
  EXPECT_EQ(w.lvSkills->headerItem()->text(0), QStringLiteral("Skill"));
  EXPECT_EQ(w.lvSkills->headerItem()->text(1), QStringLiteral("Nivel"));
  EXPECT_EQ(w.lvSkills->columnWidth(0), 113);
  EXPECT_EQ(w.lvSkills->columnWidth(1), 53);
  // The level for skill 3 arrives before the skill has a name, yet the row shows level 4 once the
  // skill is named.
  HandleServerMessage(M("updateplayerskill|3|4|0|"));
  HandleServerMessage(M("updateskill|1|  Pesca  |Peces|50|10|"));
  HandleServerMessage(M("updateskill|3|Mineria|Rocas|50|10|"));
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Pesca 0 1"), QStringLiteral("Mineria 4 3")}));
  EXPECT_EQ(w.FindSkillRow(1), 1);
  EXPECT_EQ(w.FindSkillRow(3), 2);
  EXPECT_EQ(w.FindSkillRow(2), 0);

  HandleServerMessage(M("updateplayerskill|3|7|0|"));
  // Skill 2 has no row, so its level update changes no visible row.
  HandleServerMessage(M("updateplayerskill|2|9|0|"));
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("Pesca 0 1"), QStringLiteral("Mineria 7 3")}));
  // A skill that loses its name loses its row at the next rebuild.
  HandleServerMessage(M("updateskill|1| |x|1|1|"));
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("Mineria 7 3")});
}

// The status reads "exp / level * range (percent%)". The percentage is rounded to the nearest
// value, with halves going to the even neighbour: 1/8 = 12.5 gives 12 and 3/8 = 37.5 gives 38. The
// green bar is that percentage of the grey bar's width, and "[][]" in the description becomes a
// line break.
TEST_F(SkillsPanel, TheInfoBoxShowsLevelDescriptionProgressAndTheMaximum) {
  frmSolvane& w = window();
  Skills(2).Name = QStringLiteral("Herreria");
  Skills(2).Desc = QStringLiteral("Forja armas[][]y escudos");
  w.FillSkillsListView();
  ASSERT_EQ(w.lvSkills->rowCount(), 1);
  w.lvSkills->selectRow(0);
  // The grey bar's width stands for 100 percent; every expected green width is scaled from it.
  const int full = w.shpSkillEmpty->width();
  struct Case {
    std::int32_t range, maxLevel, level, exp;
    const char* status;  // "" for the maximum
    int greenWidth;
  };
  // Some cases worth noting. Level 0 gives a bound of 0 and shows 0%. Level 3 at range
  // 2,000,000,000 gives 6,000,000,000, which does not fit in 32 bits yet still prints in full.
  // Negative experience prints -50% but draws a zero-width bar. MaxLevel 0 with level 0 already
  // counts as the maximum.
  const Case cases[] = {
      {50, 10, 0, 0, "0 / 0(0%)", 0},
      {50, 10, 2, 25, "25 / 100(25%)", full / 4},
      {3, 10, 1, 1, "1 / 3(33%)", static_cast<int>(std::nearbyint(full * 0.33))},
      {8, 10, 1, 1, "1 / 8(12%)", static_cast<int>(std::nearbyint(full * 0.12))},
      {8, 10, 1, 3, "3 / 8(38%)", static_cast<int>(std::nearbyint(full * 0.38))},
      {8, 5, 5, 3, "", -1},
      {10, 10, 1, 30, "30 / 10(300%)", full * 3},  // bars again after the maximum, the green one longer
      {8, 0, 0, 0, "", -1},
      {2'000'000'000, 10, 3, 2'000'000'000, "2000000000 / 6000000000(33%)",
       static_cast<int>(std::nearbyint(full * 0.33))},
      {10, 10, 1, -5, "-5 / 10(-50%)", 0},
  };
  // Each case clicks lblSkillInfo again, so the box is refilled from the tables as they stand at
  // that moment.
  for (const Case& c : cases) {
    Skills(2).ExpRange = c.range;
    Skills(2).MaxLevel = c.maxLevel;
    PlayerSkills(2).Level = c.level;
    PlayerSkills(2).Exp = c.exp;
    Click(w.lblSkillInfo);
    ASSERT_TRUE(w.picSkillInfo->isVisible()) << c.status;
    EXPECT_EQ(w.lblSkillName->caption(), QStringLiteral("Herreria - Nivel %1").arg(c.level));
    EXPECT_EQ(w.lblSkillDesc->caption(), QStringLiteral("Forja armas\ny escudos"));
    // A negative greenWidth marks the cases where the level has reached MaxLevel; there the bars
    // are hidden and the status is the maximum message.
    const bool atMaximum = c.greenWidth < 0;
    EXPECT_EQ(w.lblSkillStatus->caption(),
              atMaximum ? QStringLiteral("Alcanzado el nivel máximo") : QString::fromUtf8(c.status));
    EXPECT_EQ(w.shpSkillEmpty->isVisible(), !atMaximum) << c.status;
    EXPECT_EQ(w.shpSkillFull->isVisible(), !atMaximum) << c.status;
    if (!atMaximum) {
      EXPECT_EQ(w.shpSkillFull->width(), c.greenWidth) << c.status;
      // The green bar is always drawn from the grey bar's left edge.
      EXPECT_EQ(w.shpSkillFull->x(), w.shpSkillEmpty->x());
    }
  }
  // Label1 closes the information box.
  Click(w.Label1);
  EXPECT_FALSE(w.picSkillInfo->isVisible());
}

// The Info button needs a selected row; the focus alone only sets a current row. An open box
// follows updateplayerskill for its skill. A list rebuild drops the selection, and a selection
// past the shrunken tables leaves the box as it was.
TEST_F(SkillsPanel, InfoNeedsASelectedRowAndTheBoxFollowsTheServer) {
  frmSolvane& w = window();
  HandleServerMessage(M("updateskill|1|Pesca|Peces|50|10|"));
  HandleServerMessage(M("updateskill|3|Mineria|Rocas|50|10|"));
  // The focus makes a current row, not a selected one.
  w.lvSkills->setFocus();
  platform::DoEvents();
  Click(w.lblSkillInfo);
  EXPECT_FALSE(w.picSkillInfo->isVisible());

  DoubleClickRow(1);
  EXPECT_EQ(w.lvSkills->selectedRow(), 1);
  ASSERT_TRUE(w.picSkillInfo->isVisible());
  EXPECT_EQ(w.lblSkillName->caption(), QStringLiteral("Mineria - Nivel 0"));
  // Level 2 at range 50 gives a bound of 100, so 50 experience is 50%.
  HandleServerMessage(M("updateplayerskill|3|2|50|"));
  EXPECT_EQ(w.lblSkillName->caption(), QStringLiteral("Mineria - Nivel 2"));
  EXPECT_EQ(w.lblSkillStatus->caption(), QStringLiteral("50 / 100(50%)"));

  // A rebuild drops the selection; after the table shrank, the selected row's skill shows nothing new.
  HandleServerMessage(M("updateskill|1|Pesca|Peces|50|10|"));
  Click(w.lblSkillInfo);
  EXPECT_EQ(w.lblSkillName->caption(), QStringLiteral("Mineria - Nivel 2"));
  w.lvSkills->selectRow(1);
  Skills.recreate(1, 1);
  PlayerSkills.recreate(1, 1);
  // Row 1 is skill 3, but the tables now hold only index 1, so the box keeps its earlier captions.
  Click(w.lblSkillInfo);
  EXPECT_EQ(w.lblSkillName->caption(), QStringLiteral("Mineria - Nivel 2"));
  EXPECT_EQ(w.lblSkillStatus->caption(), QStringLiteral("50 / 100(50%)"));
}

// A world without skills: the skill messages name none and are skipped, the list stays empty, and a row left from
// the world before shows no box.
TEST_F(SkillsPanel, AWorldWithoutSkillsKeepsTheListEmptyAndShowsNoBox) {
  frmSolvane& w = window();
  HandleServerMessage(M("updateskill|1|Pesca|Peces|50|10|"));
  ASSERT_EQ(Rows(), QStringList{QStringLiteral("Pesca 0 1")});
  GameLimits none = FixtureLimits();
  none.MaxSkills = 0;
  // The limits message sets MaxSkills to 0; the row from the earlier world is still in the list
  // when it is double-clicked.
  HandleServerMessage(MaxInfo(none));
  DoubleClickRow(0);
  Click(w.lblSkillInfo);
  EXPECT_FALSE(w.picSkillInfo->isVisible());

  // Rebuilding now gives an empty list, the skill messages that follow add no rows, and both
  // tables end up with no entries.
  w.FillSkillsListView();
  HandleServerMessage(M("updateskill|1|Pesca|Peces|50|10|"));
  HandleServerMessage(M("updateplayerskill|1|4|30|"));
  EXPECT_EQ(Rows(), QStringList());
  Click(w.lblSkillInfo);
  EXPECT_FALSE(w.picSkillInfo->isVisible());
  EXPECT_EQ(Skills.size() + PlayerSkills.size(), 0u);
}

// --- Help --------------------------------------------------------------------------------------------------------

class Help : public GuildSkillsHelp {
 protected:
  frmHelp& help() { return frmHelp::get(); }

  // Splits a page on line breaks; every page here starts with a line break, so entry 0 is empty.
  static QStringList Lines(const platform::RichTextBox& page) { return page.text().split(u'\n'); }

  // The colour a page's line (counted from 1, after the leading empty line) was written in: that of the line break
  // written before it, which blank lines have too.
  static std::uint32_t LineColour(const platform::RichTextBox& page, int line) {
    const QStringList lines = Lines(page);
    int at = 0;
    for (int i = 0; i < line; ++i) {
      at += static_cast<int>(lines.at(i).size()) + 1;
    }
    return page.colorAt(at - 1);
  }

  // The page a person sees: the one under the middle of the pages' place.
  QWidget* FrontPage() {
    // childAt returns the innermost widget at that point, which lies inside the page, so its
    // parent is taken as the page.
    QWidget* under = help().childAt(240, 180);
    return under != nullptr ? under->parentWidget() : nullptr;
  }
};

// The colour of the pages' body text, as opposed to their headings.
constexpr std::uint32_t kPaleCyan = RgbColor(192, 255, 255);

// Opening help disables the game window. Headings are in ConsoleColors[10] and body lines in pale
// cyan. Every opening rewrites the pages, so reopening keeps 18 lines and shows the current
// WebSiteText.
TEST_F(Help, EveryOpeningWritesThePagesAnewInTheirColours) {
  OpenHelp();
  ASSERT_TRUE(help().isVisible());
  EXPECT_FALSE(platform::IsWindowEnabled(window()));
  const QStringList basics = Lines(*help().lstBasics);
  ASSERT_EQ(basics.size(), 18);
  EXPECT_EQ(basics.at(0), QString());
  EXPECT_EQ(basics.at(1), QStringLiteral(":: Controles basicos ::"));
  EXPECT_EQ(LineColour(*help().lstBasics, 1), ConsoleColors[10]);
  EXPECT_EQ(LineColour(*help().lstBasics, 2), kPaleCyan);
  EXPECT_TRUE(basics.at(12).startsWith(QStringLiteral("Arriba del cuadro donde escribes")));
  EXPECT_TRUE(basics.at(15).startsWith(QStringLiteral("Te colocas en frente del NPC o vendedor y se te abrirá")));
  // With WebSiteText empty, the site's place is left blank between the two spaces.
  EXPECT_EQ(basics.at(17), QStringLiteral(":: Para mas informacion visita  ::"));
  EXPECT_EQ(LineColour(*help().lstBasics, 17), ConsoleColors[10]);

  const QStringList chat = Lines(*help().lstChat);
  ASSERT_EQ(chat.size(), 17);
  EXPECT_EQ(chat.at(12), QStringLiteral(":: Chat Privado ::"));
  EXPECT_EQ(LineColour(*help().lstChat, 12), ConsoleColors[10]);
  EXPECT_EQ(LineColour(*help().lstChat, 11), kPaleCyan);  // a blank line in the text colour
  const QStringList rules = Lines(*help().lstGuildParty);
  ASSERT_EQ(rules.size(), 18);
  EXPECT_EQ(rules.at(1), QStringLiteral(":: Reglas del juego ::"));
  EXPECT_EQ(rules.at(7), rules.at(17));

  // Closed and opened again with a web site: nothing doubled, the new text in place.
  Click(help().Label5);
  EXPECT_FALSE(help().isVisible());
  EXPECT_TRUE(platform::IsWindowEnabled(window()));
  WebSiteText = QStringLiteral("www.ejemplo.com");
  OpenHelp();
  EXPECT_EQ(Lines(*help().lstBasics).size(), 18);
  EXPECT_EQ(Lines(*help().lstBasics).at(17), QStringLiteral(":: Para mas informacion visita www.ejemplo.com ::"));
}

// The admin page refuses at access 0. Above that it gains one "Proximamente" line per access
// level, up to four, so levels 4 and 5 read the same.
TEST_F(Help, TheAdministratorsPageFollowsTheAccessLevel) {
  const QString heading = QStringLiteral(":: Informacion para Administradores ::");
  const QString soon = QStringLiteral("Proximamente");
  const QStringList expected[] = {
      {QString(), heading, QStringLiteral("solo usuarios administradores pueden visitar esta seccion!")},
      {QString(), heading, soon},
      {QString(), heading, soon, soon},
      {QString(), heading, soon, soon, soon},
      {QString(), heading, soon, soon, soon, soon},
      {QString(), heading, soon, soon, soon, soon},
  };
  for (int access = 0; access <= 5; ++access) {
    SetPlayerAccess(1, access);
    OpenHelp();
    // Each access level is checked on a fresh opening, because the pages are written when help
    // opens.
    EXPECT_EQ(Lines(*help().lstAdmin), expected[access]) << access;
    EXPECT_EQ(LineColour(*help().lstAdmin, 2), kPaleCyan) << access;
    // Closes help before the next level, so the game window is enabled again for the next opening.
    Click(help().Label5);
  }
}

// Help first opens on the chat page. Each tab label brings its own page to the front. Closing from
// the window manager only hides the window, and reopening keeps the last tab in front with its
// text written anew.
TEST_F(Help, ThePageInFrontStaysAcrossOpeningsAndAClosingGivesTheGameWindowBack) {
  OpenHelp();
  EXPECT_EQ(FrontPage(), help().lstChat);
  const std::pair<platform::Label*, platform::RichTextBox*> tabs[] = {{help().Label1, help().lstBasics},
                                                                      {help().Label4, help().lstAdmin},
                                                                      {help().Label2, help().lstChat},
                                                                      {help().Label3, help().lstGuildParty}};
  for (const auto& [tab, page] : tabs) {
    Click(tab);
    EXPECT_EQ(FrontPage(), page) << tab->caption().toStdString();
  }
  // The window manager's close is "Cerrar".
  help().close();
  EXPECT_FALSE(help().isVisible());
  ASSERT_TRUE(frmHelp::isLoaded());
  EXPECT_TRUE(platform::IsWindowEnabled(window()));
  // The ayuda control on the game window opens help again and disables the game window.
  Click(window().ayuda);
  ASSERT_TRUE(help().isVisible());
  EXPECT_FALSE(platform::IsWindowEnabled(window()));
  EXPECT_EQ(FrontPage(), help().lstGuildParty);
  EXPECT_EQ(Lines(*help().lstGuildParty).size(), 18);
  EXPECT_TRUE(help().lstBasics->isReadOnly());

  // A click on the "Basico" page hands the keyboard to the window itself.
  Click(help().Label1);
  help().activateWindow();
  // Clicking the read-only basics page leaves the focus on the help window itself rather than on
  // the page.
  Click(help().lstBasics->viewport());
  EXPECT_EQ(QApplication::focusWidget(), &help());
}

// With AMBERFALL_SCREENSHOTS naming a folder, saves the guild panel, the guild-creation window, the skills panel
// with its information box, and the help window.
TEST_F(GuildSkillsHelp, Screenshots) {
  // Runs only when the environment variable names a folder; otherwise the test is skipped.
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  frmSolvane& w = window();
  SetPlayerGuild(1, QStringLiteral("Los Lobos"));
  SetPlayerGuildAccess(1, 3);
  // Opens the guild panel with filled boxes for the first picture; the skills are loaded now but
  // their panel is shown later.
  Click(w.Label13);
  w.txtName->setText(QStringLiteral("Brannik"));
  w.txtAccess->setText(QStringLiteral("2"));
  MaxSkills = 3;
  Skills.recreate(1, 3);
  PlayerSkills.recreate(1, 3);
  HandleServerMessage(M("updateskill|1|Pesca|Sacar peces del agua.[][]Cuanto mas nivel, mejores peces.|50|10|"));
  HandleServerMessage(M("updateskill|2|Mineria|Picar rocas en las minas.|40|10|"));
  HandleServerMessage(M("updateskill|3|Herreria|Forjar armas y escudos.|60|10|"));
  HandleServerMessage(M("updateplayerskill|1|3|90|"));
  HandleServerMessage(M("updateplayerskill|2|1|10|"));
  platform::DoEvents();
  EXPECT_TRUE(w.grab().save(target + QStringLiteral("/guild-panel.png")));
  // Closes the guild panel, then shows the skills tab with the first row's information box open.
  Click(w.Command2);
  Click(w.lblSkills);
  w.lvSkills->selectRow(0);
  Click(w.lblSkillInfo);
  platform::DoEvents();
  EXPECT_TRUE(w.grab().save(target + QStringLiteral("/skills.png")));

  // Access 1 lets F4 open guild creation.
  SetPlayerAccess(1, 1);
  Key(Qt::Key_F4);
  frmGuild& guild = frmGuild::get();
  guild.txtName->setText(QStringLiteral("Brannik"));
  guild.txtGuild->setText(QStringLiteral("Los Lobos"));
  EXPECT_TRUE(guild.grab().save(target + QStringLiteral("/guild-creation.png")));
  // Unloads guild creation before help opens, so only help is captured next.
  frmGuild::Unload();

  WebSiteText = QStringLiteral("www.ejemplo.com");
  OpenHelp();
  EXPECT_TRUE(frmHelp::get().grab().save(target + QStringLiteral("/help.png")));
  // Label1 brings the basics page to the front for the second help picture.
  Click(frmHelp::get().Label1);
  EXPECT_TRUE(frmHelp::get().grab().save(target + QStringLiteral("/help-basics.png")));
}

}  // namespace
