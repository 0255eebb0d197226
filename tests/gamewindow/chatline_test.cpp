// What a line typed into the game window's chat input becomes once Enter ends it.
#include "gamewindow/chatline.h"

#include "gamewindowfixture.h"

#include "core/settings.h"
#include "gamewindow/frmbugandsuggest.h"
#include "platform/audio.h"
#include "platform/tickcount.h"
#include "platform/windowing.h"
#include "world/frameloop.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

#include <functional>

namespace {

// Stands in for the sound device and records the bare file name of each sound it is asked to play,
// with no directory, so tests can compare against names such as "salir.wav". Stopping a sound does
// nothing.
class FakeSound : public platform::SoundPlayer {
 public:
  void playSound(const QString& path) override { played << QFileInfo(path).fileName(); }
  void stopSound() override {}
  // Sounds in the order they were played. It stays empty when nothing played, which the inventory
  // test relies on.
  QStringList played;
};

// Adds two helpers to the game window fixture: one sends a line through the real Enter handling,
// and one reads the tail of the chat box.
class ChatLineTest : public GameWindowTest {
 protected:
  // Types the line into the chat input and presses Enter on the game window; returns what the server received
  // (name and fields joined by blanks), and checks that the chat input did not keep the Enter.
  QStringList Enter(const QString& line) {
    // The text is set directly rather than typed, so no per-key handling runs before Enter.
    window().txtMyTextBox->setText(line);
    // Mirrors what real typing leaves in ChatLine, so that a line entered here and a line typed
    // key by key reach the Enter handling in the same state.
    ChatLine = line;  // as the keys that typed it left it
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Enter goes to the game window itself, not to the focused input. TypeAt below covers the path
    // through the input.
    QApplication::sendEvent(&window(), &enter);
    // Enter must clear both the visible text and ChatLine. The line is added to the failure
    // message so the failing case can be seen.
    EXPECT_TRUE(window().txtMyTextBox->text().isEmpty()) << qPrintable(line);
    EXPECT_TRUE(ChatLine.isEmpty()) << qPrintable(line);
    // Enter on a blank line also asks to pick up an item, the world's rule and not the chat line's.
    QStringList sent = Sent();
    // Every "mapgetitem" entry is dropped, which is why blank lines in the tables expect an empty
    // list.
    sent.removeAll(QStringLiteral("mapgetitem"));
    return sent;
  }

  // Splits the chat box on newlines and joins the last `count` lines with '|', so several lines
  // compare as one string. For example, count 2 over "a\nb\nc" gives "b|c".
  QString LastChatLines(int count) {
    const QStringList lines = frmSolvane::get().txtChat->text().split(u'\n');
    return lines.mid(lines.size() - count).join(u'|');
  }
};

// Each case pairs a typed line with every message the server should receive, and an empty list
// means nothing is sent. Blank lines, including "' ", send nothing, and whisper names and texts
// keep their blanks as typed.
TEST_F(ChatLineTest, EachKindOfLineGoesOutAsItsMessage) {
  // With emoticon 2's command set to "/wave", the line " /wave " is trimmed, matches it, and goes
  // out as checkemoticons 2. "/WAVE" does not match because case differs, so it falls through to
  // checkcommands.
  Emoticons(2).Command = QStringLiteral("/wave");
  const struct {
    const char* line;
    QStringList sent;
  } cases[] = {
      {"hola a todos", {QStringLiteral("saymsg hola a todos")}},
      {"", {}},
      {"   ", {}},
      {"'a todos", {QStringLiteral("broadcastmsg a todos")}},
      {"' ", {}},
      {"%clan", {QStringLiteral("guildmsg clan")}},
      {"-baila", {QStringLiteral("emotemsg baila")}},
      {"!Beto hola tu", {QStringLiteral("playermsg Beto hola tu")}},
      {"!Beto  ", {QStringLiteral("playermsg Beto  ")}},
      {"! hola", {QStringLiteral("playermsg  hola")}},
      {" /wave ", {QStringLiteral("checkemoticons 2")}},
      {"/WAVE", {QStringLiteral("checkcommands /WAVE")}},
      {"/", {QStringLiteral("checkcommands /")}},
      {"/guardar ya", {QStringLiteral("checkcommands /guardar ya")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Enter(QString::fromUtf8(c.line)), c.sent) << c.line;
  }
}

// "!Beto" and "!Beto " each send nothing and add the usage line, which is why the last two chat
// lines are identical. By contrast, "!Beto  " in the table above is sent.
TEST_F(ChatLineTest, AWhisperWithoutATextShowsHowToWriteIt) {
  EXPECT_EQ(Enter(QStringLiteral("!Beto")), QStringList{});
  EXPECT_EQ(Enter(QStringLiteral("!Beto ")), QStringList{});
  EXPECT_EQ(LastChatLines(2),
            QStringLiteral("Usar: !Nombre del jugador mensaje|Usar: !Nombre del jugador mensaje"));
}

TEST_F(ChatLineTest, FacingASignReadsItInsteadOfSendingTheLine) {
  // Tile (2,1) becomes a sign with one blank line between two padded ones.
  Tile& sign = MapRecords(1).Tiles(2, 1);
  sign.Type = TILE_TYPE_SIGN;
  sign.Text1 = QStringLiteral("  Bienvenido  ");
  sign.Text2 = QStringLiteral("   ");
  sign.Text3 = QStringLiteral("a Ambar");
  Players(1).Dir = DIR_UP;
  // Facing up, the line is not sent. The sign is read instead: its lines are trimmed, the blank
  // one is skipped, and a header line comes first, which makes three chat lines.
  EXPECT_EQ(Enter(QStringLiteral("hola")), QStringList{});
  EXPECT_EQ(LastChatLines(3), QStringLiteral("The Sign Reads:|Bienvenido|a Ambar"));
  // Turned away from the sign, the same line goes out as speech.
  Players(1).Dir = DIR_LEFT;
  EXPECT_EQ(Enter(QStringLiteral("hola")), QStringList{QStringLiteral("saymsg hola")});
}

// A key sent to the game window finds ChatLine still holding the input's text from before that
// key, so pressing "a" after "hol" leaves "hol".
TEST_F(ChatLineTest, EveryKeyKeepsTheLineAsTypedBeforeIt) {
  frmSolvane& window = frmSolvane::get();
  window.txtMyTextBox->setText(QStringLiteral("hol"));
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&window, &a);
  EXPECT_EQ(ChatLine, QStringLiteral("hol"));
}

// Keys as the keyboard sends them: to the chat input, which has the focus.
void TypeAt(QWidget& input, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // A press and then a release, both sent to the input, in the same order a keyboard produces
  // them.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&input, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(&input, &release);
}

TEST_F(ChatLineTest, AnEnterThatEndsATypedLinePicksNothingUpHoweverShortTheLine) {
  // The manual clock is advanced before each case, so every case runs at a later tick than the one
  // before it.
  platform::ManualTickSource clock(100000);
  QWidget& input = *window().txtMyTextBox;
  // Maps each lowercase letter to Qt::Key_A plus its offset and maps ' ' to Key_Space. For
  // example, 'd' gives Key_A + 3, which is Key_D. Only lowercase letters and blanks are handled.
  const auto typeLetters = [&input](const char* letters) {
    for (const char* c = letters; *c != 0; ++c) {
      TypeAt(input, *c == ' ' ? Qt::Key_Space : static_cast<Qt::Key>(Qt::Key_A + (*c - 'a')), QString(QChar(*c)));
    }
  };
  // Sent() is not filtered here, unlike in Enter(). So the empty case must show the pick-up
  // request, and every typed line, even a lone letter or a leading blank, must not produce one.
  const struct {
    const char* what;
    std::function<void()> type;
    QStringList sent;
  } cases[] = {
      {"nothing typed", [] {}, {QStringLiteral("mapgetitem")}},
      {"one letter", [&] { typeLetters("a"); }, {QStringLiteral("saymsg a")}},
      {"a blank and a letter", [&] { typeLetters(" b"); }, {QStringLiteral("saymsg  b")}},
      {"a word", [&] { typeLetters("hola"); }, {QStringLiteral("saymsg hola")}},
      {"pasted into the empty line",
       [&] {
         // A Ctrl+V paste into the empty input counts as typed text, so Enter sends the pasted
         // word instead of picking up.
         QGuiApplication::clipboard()->setText(QStringLiteral("pegado"));
         TypeAt(input, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
       },
       {QStringLiteral("saymsg pegado")}},
  };
  for (const auto& c : cases) {
    clock.advance(1000);
    c.type();
    // Here Enter reaches the game through the focused input, not through the window as in Enter().
    TypeAt(input, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Sent(), c.sent) << c.what;
    EXPECT_TRUE(window().txtMyTextBox->text().isEmpty()) << c.what;
  }
}

// The command table: each line typed at an access level, with what the server receives and the lines the chat box
// gains. Players 1 "Ana" (the own one) and 2 "Bob" are online.
TEST_F(ChatLineTest, EachCommandAtItsLevelSendsItsRequestOrShowsItsNotice) {
  // Bob is made player 2, and HighPlayerIndex 2 brings him within reach of name lookups.
  // FramesPerSecond 42 is what "/fps" must show.
  SetPlayerName(2, QStringLiteral("Bob"));
  HighPlayerIndex = 2;
  FramesPerSecond = 42;
  const struct {
    int access;
    const char* line;
    QStringList sent;
    // Defaults to empty, so only cases that add chat lines need to list them.
    QStringList shown = {};
  } cases[] = {
      // Level 0, any case, prefixes.
      {0, "/online", {"WHOSONLINE"}},
      {0, "/OnLine", {"WHOSONLINE"}},
      {0, "/onlineahora", {"WHOSONLINE"}},
      {0, "/fps", {}, {"FPS: 42"}},
      {0, "/estadisticas", {"getstats"}},
      {0, "/nochat", {"dchat"}},
      {0, "/sichat", {"achat"}},
      {0, "/comerciar", {}, {"Usar: /comerciar Nombre del jugador aqui"}},
      {0, "/comerciar ", {}, {"Usar: /comerciar Nombre del jugador aqui"}},
      {0, "/comerciar Bob", {"PPTRADE Bob"}},
      {0, "/sicomerciar", {"ATRADE"}},
      {0, "/nocomerciar", {"DTRADE"}},
      // Above the player's level: the server hears the line, speech keeps its first character.
      {0, "/kick Bob", {"checkcommands /kick Bob"}},
      {0, "\"hola", {"saymsg \"hola"}},
      {0, "=hola", {"saymsg =hola"}},
      {1, "/loc", {"checkcommands /loc"}},
      // Level 1.
      {1, "\"hola a todos", {"globalmsg hola a todos"}},
      {1, "\"  ", {}},
      {1, "=admins", {"adminmsg admins"}},
      {1, "=", {}},
      {1, "/silenciar Bob", {"SILENCIAR Bob"}},
      {1, "/habilitar Bob", {"HABILITAR Bob"}},
      {1, "/info Bob", {"playerinforequest  Bob"}},
      {1, "/info", {"playerinforequest "}},
      {1, "/weather 2", {"weather 2"}},
      {1, "/weather  3 ", {"weather 3"}},
      {1, "/weather 2.5", {"weather 2.5"}},  // as typed, not rounded
      {1, "/weather  1.50 ", {"weather 1.5"}},
      {1, "/weather -0.25", {"weather -0.25"}},
      {1, "/weather 1e1", {"weather 10"}},
      {1, "/weather RAIN", {"weather 1"}},
      {1, "/weather snow", {"weather 2"}},
      {1, "/weather Thunder", {"weather 3"}},
      {1, "/weather none", {"weather 0"}},
      {1, "/weather niebla", {"weather 0"}},
      {1, "/weather", {}},
      {1, "/weather 99999999999", {}},
      {1, "/kick", {}},
      {1, "/kick ", {}},
      {1, "/KICK Bob", {"KICKPLAYER Bob"}},
      // Level 2.
      {2, "/loc", {"REQUESTLOCATION"}},
      {2, "/mapeditor", {"REQUESTEDITMAP"}},
      {2, "/mapreport", {"mapreport"}},
      {2, "/setsprite 12", {"SETSPRITE 12"}},
      {2, "/setsprite 2.5", {"SETSPRITE 2"}},
      {2, "/setsprite abc", {"SETSPRITE 0"}},
      {2, "/setsprite", {}},
      {2, "/setsprite 99999999999", {}},
      {2, "/setplayersprite Bob 7", {"SETPLAYERSPRITE Bob 7"}},
      {2, "/setplayersprite Bob", {}},
      {2, "/setplayersprite Bob ", {}},
      {2, "/setplayersprite  7", {}},
      {2, "/setplayersprite Bob 256", {}},
      {2, "/setplayersprite", {}},
      {2, "/respawn", {"MAPRESPAWN"}},
      {2, "/RESPAWN", {"checkcommands /RESPAWN"}},
      {2, "/motd Bienvenidos", {"SETMOTD Bienvenidos"}},
      {2, "/motd", {}},
      {2, "/motd    ", {}},
      {2, "/banlist", {"BANLIST"}},
      // Asking for the ban list in another case must not ban a player "IST".
      {2, "/BANLIST", {"checkcommands /BANLIST"}},
      {2, "/BanList Bob", {"checkcommands /BanList Bob"}},
      {2, "/ban Bob", {"BANPLAYER Bob"}},
      {2, "/BAN Bob", {"BANPLAYER Bob"}},
      {2, "/ban", {}},
      {2, "/ban ", {}},
      {2, "/edititem", {"checkcommands /edititem"}},
      // Level 3.
      {3, "/skilleditor", {"REQUESTEDITSKILL"}},
      {3, "/edititem", {"REQUESTEDITITEM"}},
      {3, "/EDITITEM", {"checkcommands /EDITITEM"}},
      {3, "/editemoticon", {"REQUESTEDITEMOTICON"}},
      {3, "/editarrow", {"REQUESTEDITARROW"}},
      {3, "/editnpc", {"REQUESTEDITNPC"}},
      {3, "/editshop", {"REQUESTEDITSHOP"}},
      {3, " /EDITSPELL ", {"REQUESTEDITSPELL"}},
      {3, "/editspell 2", {"checkcommands /editspell 2"}},
      {3, "/setaccess 3 Bob", {"checkcommands /setaccess 3 Bob"}},
      // Level 4.
      {4, "/setaccess 3 Bob", {"SETACCESS Bob 3"}},
      {4, "/setaccess x Bob", {"SETACCESS Bob 0"}},
      {4, "/setaccess 3", {}},
      {4, "/destroybanlist", {"BANDESTROY"}},
      {5, "/ban Bob", {"BANPLAYER Bob"}},
      // The mass warp: trimmed pieces as typed, at most four.
      {1, "/warpmasivo bob, ana", {"WARPTOME bob", "WARPTOME ana"}},
      {1, "/warpmasivo  Bo , An ", {"WARPTOME Bo", "WARPTOME An"}},
      {1, "/warpmasivo Bob,,Ana", {"WARPTOME Bob", "WARPTOME ", "WARPTOME Ana"}},
      {1, "/warpmasivo Bob, Zed", {"WARPTOME Bob"}, {"Zed: El jugador no está online"}},
      {1, "/warpmasivo a,b,a,b", {"WARPTOME a", "WARPTOME b", "WARPTOME a", "WARPTOME b"}},
      {1,
       "/warpmasivo a,b,a,b,a",
       {"WARPTOME a", "WARPTOME b", "WARPTOME a", "WARPTOME b"},
       {"Solo puedes transportar 4 jugadores a la vez"}},
      {1, "/warpmasivo", {}},
  };
  for (const auto& c : cases) {
    // The access level is set for each case, so the cases need not be ordered by level.
    SetPlayerAccess(1, c.access);
    // Taking the count beforehand lets the check compare only the chat lines this case added.
    const qsizetype before = ChatLines().size();
    EXPECT_EQ(Enter(QString::fromUtf8(c.line)), c.sent) << c.access << " " << c.line;
    EXPECT_EQ(ChatLines().mid(before), c.shown) << c.access << " " << c.line;
  }
}

// Each spelling must open the report window with the matching kind, and Enter sends nothing
// itself.
TEST_F(ChatLineTest, BugAndSuggestionOpenTheReportWindowInAnyCase) {
  const struct {
    const char* line;
    QString kind;
  } cases[] = {
      {"/bug", QStringLiteral("BUG")},
      {"/BUG", QStringLiteral("BUG")},
      {"/bugs", QStringLiteral("BUG")},
      {"/Sugerencia", QStringLiteral("SUGERENCIA")},
  };
  for (const auto& c : cases) {
    QString opened;
    // The hook records the report's pAccion and closes the window, letting the modal call and
    // Enter return.
    platform::SetModalHook([&](QWidget& form) {
      if (auto* report = qobject_cast<frmBugAndSuggest*>(&form)) {
        opened = report->pAccion;
        report->close();
      }
    });
    EXPECT_EQ(Enter(QString::fromUtf8(c.line)), QStringList{}) << c.line;
    // Cleared after each case so later modal windows are not intercepted.
    platform::SetModalHook({});
    EXPECT_EQ(opened, c.kind) << c.line;
  }
}

// Each command flips DayNight between 0 and 1 and sends the new value, whatever case it is typed
// in.
TEST_F(ChatLineTest, DayNightFlipsAndTellsTheServer) {
  SetPlayerAccess(1, 1);
  DayNight = 0;
  EXPECT_EQ(Enter(QStringLiteral("/daynight")), QStringList{QStringLiteral("GmTime 1")});
  EXPECT_EQ(DayNight, 1);
  EXPECT_EQ(Enter(QStringLiteral("/DAYNIGHT")), QStringList{QStringLiteral("GmTime 0")});
  EXPECT_EQ(DayNight, 0);
}

TEST_F(ChatLineTest, InventarioShowsTheInventoryInPlaceOfTheOtherPanelsWithoutTheTabsSound) {
  FakeSound sound;
  // The user's Sound switch is saved here and restored at the end, and the fake device is
  // installed so plays can be counted.
  const bool soundWasOn = ConfigSwitchOn(QStringLiteral("Sound"));
  SetConfigSwitch(QStringLiteral("Sound"), true);
  platform::SetSoundDevice(&sound);
  window().show();
  // For each panel in turn, "/inventario" shows picInv3 and hides that panel. Hiding picInv3 again
  // makes every round start from the same state.
  for (platform::PictureBox* shown : {window().picEquip, window().picPlayerSpells, window().picWhosOnline,
                                      window().picSkills}) {
    shown->show();
    EXPECT_EQ(Enter(QStringLiteral("/inventario")), QStringList{});
    EXPECT_TRUE(window().picInv3->isVisible());
    EXPECT_FALSE(shown->isVisible());
    window().picInv3->hide();
  }
  // No sound was played across all four rounds.
  EXPECT_EQ(sound.played, QStringList{});
  // Clicking the tab does play its sound, which shows that the device and switch are active and
  // the empty list above is meaningful.
  emit window().Label7->click();  // the tab itself is heard
  EXPECT_EQ(sound.played, QStringList{QStringLiteral("salir.wav")});
  platform::SetSoundDevice(nullptr);
  SetConfigSwitch(QStringLiteral("Sound"), soundWasOn);
}

// Player 2 is "Anabel " with a trailing blank, and player 1 is "Ana". The prefix is trimmed and
// compared without case, and 0 means no match. "" matches player 1 first, while "Anabela" is
// longer than any name and matches none.
TEST_F(ChatLineTest, FindOnlinePlayerByPrefixTakesTheFirstOnlineNameThatBeginsWithIt) {
  SetPlayerName(2, QStringLiteral("Anabel "));
  HighPlayerIndex = 2;
  const struct {
    const char* prefix;
    std::int32_t found;
  } cases[] = {{"ana", 1}, {" ANAB ", 2}, {"anabel", 2}, {"", 1}, {"Anabela", 0}, {"Luis", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindOnlinePlayerByPrefix(QString::fromUtf8(c.prefix)), c.found) << c.prefix;
  }
  // An empty name counts as offline, so the search moves on to player 2.
  SetPlayerName(1, QString());  // offline
  EXPECT_EQ(FindOnlinePlayerByPrefix(QStringLiteral("ana")), 2);
  // Players above HighPlayerIndex are not searched.
  HighPlayerIndex = 1;
  EXPECT_EQ(FindOnlinePlayerByPrefix(QStringLiteral("ana")), 0);  // beyond the highest index in use
}

}  // namespace
