// The profile panel, the players online and the options panel, driven with real events on the game window; every
// byte they send checked on the server's side.
#include "gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/helpers.h"
#include "core/sound.h"
#include "dispatch/dispatcher.h"
#include "platform/audio.h"
#include "platform/eventpump.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// Lets messages be written with | between fields, each | replaced by FieldSeparator.
QString M(const char* text) { return QString::fromUtf8(text).replace(u'|', FieldSeparator); }

// Where a check box takes a click whatever its caption: its tick.
const QPoint kBoxTick(7, 9);

class StatusPanels : public GameWindowTest {
 protected:
  void TearDown() override {
    // The line-count test changes the count; putting it back to 6 lets every test start from the 6
    // asserted there.
    ScreenTextLineCount = 6;
    GameWindowTest::TearDown();
  }

  // The bytes the server received from the next message on, once the marker after them has arrived.
  QByteArray BytesOf(const std::function<void()>& act) {
    // The first Sent() settles earlier traffic, so from marks where this act's bytes begin.
    Sent();
    const qsizetype from = server.received().size();
    act();
    // Waits for the act's bytes, which the marker follows.
    Sent();
    QByteArray bytes = server.received().mid(from);
    // Cuts the trailing marker, whose 8 bytes include the embedded zero, so only the act's bytes
    // remain.
    bytes.chop(QByteArray("marker\0\xED", 8).size());
    return bytes;
  }

  void Click(QWidget* w, QPoint at = {}) {
    // A null point means the centre, so a click at exactly (0,0) cannot be asked for.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
  }

  // A mouse event on the options panel, at a place of the panel, with the buttons held.
  void OnOptions(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget& panel = *window().picOptions;
    // The global position comes from the panel's own mapping, so handlers that read global
    // coordinates see the same point.
    QMouseEvent event(type, at, panel.mapToGlobal(at), button, held, Qt::NoModifier);
    // Delivered at once, so the panel's position can be checked right after each call.
    QApplication::sendEvent(&panel, &event);
  }
};

TEST_F(StatusPanels, SavingTheProfileSendsItTrimmedWithItsBreaksAsCrLfAndClosesThePanel) {
  window().show();
  HandleServerMessage(M("profile|Ana||0|"));
  ASSERT_TRUE(window().txtProfile->isVisible());
  window().txtProfile->setFocus();
  QTest::keyClicks(window().txtProfile, QStringLiteral("  hola  "));
  // The typed "  hola  " is sent trimmed: 12 + 1 + 4 + 1 = 18 bytes.
  EXPECT_EQ(BytesOf([&] { Click(window().Label16); }), QByteArray("writeprofile\0hola\xED", 18));
  // Saving also closes the profile panel.
  EXPECT_FALSE(window().Picture17->isVisible());

  // A profile of two lines comes back as it came.
  HandleServerMessage(M("profile|Ana|uno\r\ndos|0|"));
  // The \r\n arrives as a single break, so the box holds two blocks; the break goes back out as
  // \r\n, 22 bytes.
  EXPECT_EQ(window().txtProfile->document()->blockCount(), 2);
  EXPECT_EQ(BytesOf([&] { Click(window().Label16); }), QByteArray("writeprofile\0uno\r\ndos\xED", 22));

  // Only the blanks at the ends go: breaks there, and tabs, are the player's text.
  HandleServerMessage(M("profile|Ana||0|"));
  window().txtProfile->setText(QStringLiteral("  \n\tuno\ndos \n  "));
  // Only the blanks at the two ends are trimmed; the inner \n become \r\n, giving 13 + 14 + 1 = 28
  // bytes.
  EXPECT_EQ(BytesOf([&] { Click(window().Label16); }), QByteArray("writeprofile\0\r\n\tuno\r\ndos \r\n\xED", 28));

  // A typed break, which leaves the chat line alone, and the typing limit of 200.
  HandleServerMessage(M("profile|Ana||0|"));
  window().txtMyTextBox->setText(QStringLiteral("a medias"));
  window().txtProfile->setFocus();
  QTest::keyClicks(window().txtProfile, QStringLiteral("a"));
  // Return in the profile box sends nothing and does not submit the half-typed chat line.
  EXPECT_EQ(BytesOf([&] { QTest::keyClick(window().txtProfile, Qt::Key_Return); }), QByteArray());
  EXPECT_EQ(window().txtMyTextBox->text(), QStringLiteral("a medias"));
  QTest::keyClicks(window().txtProfile, QString(205, u'b'));
  // The break counts two toward the limit of 200: 1 + 2 + 197 = 200, so 8 of the 205 b's are
  // dropped.
  EXPECT_EQ(window().txtProfile->text(), QStringLiteral("a\n") + QString(197, u'b'));
  EXPECT_EQ(BytesOf([&] { Click(window().Label16); }),
            QByteArray("writeprofile\0a\r\n", 16) + QByteArray(197, 'b') + QByteArray("\xED"));

  // The close label sends nothing.
  HandleServerMessage(M("profile|Luis|Soy Luis|1|"));
  // Label17 closes the panel without sending anything.
  EXPECT_EQ(BytesOf([&] { Click(window().Label17); }), QByteArray());
  EXPECT_FALSE(window().Picture17->isVisible());
}

TEST_F(StatusPanels, ADoubleClickOnThePlayersOnlineAsksToChatWithTheChosenOneOrNobody) {
  window().show();
  emit window().lblWhosOnline->click();
  // Clicking the heading asks the server for the list.
  EXPECT_EQ(Sent(), QStringList{QStringLiteral("ONLINELIST")});
  HandleServerMessage(M("onlinelist|2|  Ana |1|Luis|2|"));
  platform::ListBox& list = *window().lstOnline;
  ASSERT_TRUE(list.isVisible());
  // No row is chosen, so a double-click below the last name sends an empty name: 10 + 1 + 1 + 1 =
  // 13 bytes.
  ASSERT_EQ(list.listIndex(), -1);
  const QPoint below(40, 120);  // under the last name
  EXPECT_EQ(BytesOf([&] { QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, below); }),
            QByteArray("playerchat\0\0\xED", 13));

  const QPoint ana = list.visualItemRect(list.item(0)).center();
  EXPECT_EQ(BytesOf([&] { QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, ana); }),
            QByteArray("playerchat\0Ana\0\xED", 16));
  // The padded "  Ana " is sent and read as Ana, without its blanks.
  EXPECT_EQ(list.text(), QStringLiteral("Ana"));
  // A right-button double-click sends nothing.
  EXPECT_EQ(BytesOf([&] { QTest::mouseDClick(list.viewport(), Qt::RightButton, Qt::NoModifier, ana); }),
            QByteArray());
}

TEST_F(StatusPanels, TheHeadingOfThePlayersOptionsAsksForTheStatistics) {
  window().show();
  emit window().Label2->click();
  ASSERT_TRUE(window().Label6->isVisible());
  EXPECT_EQ(window().Label6->caption(), QStringLiteral("Opciones del Jugador"));
  // Clicking the heading asks for the statistics: 8 + 1 + 1 = 10 bytes.
  EXPECT_EQ(BytesOf([&] { Click(window().Label6); }), QByteArray("getstats\0\xED", 10));
}

TEST_F(StatusPanels, EachOptionBoxWritesItsKeyWhenClicked) {
  window().show();
  window().ShowOptionsPanel();
  // Member pointers let one loop reach every box; captions repeat, with Puntos de Daño and Barra
  // HP each used twice, so only the key tells boxes apart.
  const struct {
    platform::CheckBox* frmSolvane::*box;
    const char* caption;
    const char* key;
  } cases[] = {
      {&frmSolvane::chkplayername, "Nombre", "PlayerName"},
      {&frmSolvane::chkplayerdamage, "Puntos de Daño", "PlayerDamage"},
      {&frmSolvane::chkplayerbar, "Barra HP", "PlayerBar"},
      {&frmSolvane::chknpcname, "Nombres", "NPCName"},
      {&frmSolvane::chknpcdamage, "Puntos de Daño", "NPCDamage"},
      {&frmSolvane::chknpcbar, "Barra HP", "NpcBar"},
      {&frmSolvane::chkmusic, "Musica", "Music"},
      {&frmSolvane::chksound, "Sonidos", "Sound"},
      {&frmSolvane::chkbubblebar, "Burbuja de Texto", "SpeechBubbles"},
      {&frmSolvane::chkAutoScroll, "Auto Scroll en el chat", "AutoScroll"},
  };
  const auto value = [](const char* key) {
    return ReadIni(QStringLiteral("CONFIG"), QString::fromUtf8(key), QStringLiteral("\\config.ini"));
  };
  for (const auto& c : cases) {
    platform::CheckBox& box = *(window().*c.box);
    EXPECT_EQ(box.text(), QString::fromUtf8(c.caption)) << c.key;
    ASSERT_TRUE(box.isVisible()) << c.key;
    Click(&box, kBoxTick);
    // The first click must untick the box and write 0 under its own key.
    EXPECT_EQ(box.value(), 0) << c.key;
    EXPECT_EQ(value(c.key), QStringLiteral("0")) << c.key;
    for (const auto& other : cases) {
      if (other.key != c.key) {  // one box, one key
        // No other key may read 0, so a box that writes a neighbour's key is caught.
        EXPECT_NE(value(other.key), QStringLiteral("0")) << c.key << " wrote " << other.key;
      }
    }
    // The second click ticks the box again, so the next case sees no 0 left behind.
    Click(&box, kBoxTick);
    EXPECT_EQ(value(c.key), QStringLiteral("1")) << c.key;
  }
}

// Records each call to the music device, keeping only the file name from opened paths.
// musicStopped always answers false, so the code sees the current song as still playing.
class FakeMusic final : public platform::MusicPlayer {
 public:
  void closeAll() override { calls << QStringLiteral("close"); }
  bool openSequence(const QString& path) override {
    calls << QStringLiteral("open ") + path.section(u'/', -1);
    return true;
  }
  void playMusic() override { calls << QStringLiteral("play"); }
  bool musicStopped() override { return false; }
  void playMusicFromStart() override { calls << QStringLiteral("restart"); }
  QStringList calls;
};

TEST_F(StatusPanels, TheMusicBoxPlaysTheOwnMapsSongOnlyWithACharacterAndNeverRestartsIt) {
  FakeMusic music;
  // Installs the fake; it is removed at the end so it cannot outlive the test.
  platform::SetMusicDevice(&music);
  folder.write(QStringLiteral("Music/tema.mid"), "MThd");
  // The map's song name carries blanks, and CurrentMusic later holds it trimmed.
  MapRecords(1).MusicFile = QStringLiteral(" tema.mid ");
  window().show();
  window().ShowOptionsPanel();
  platform::CheckBox& box = *window().chkmusic;

  LocalPlayerIndex = 0;  // no character yet: the key is written, nothing plays or stops
  Click(&box, kBoxTick);
  Click(&box, kBoxTick);
  EXPECT_EQ(music.calls, QStringList{});

  LocalPlayerIndex = 1;
  Click(&box, kBoxTick);  // off: silence at once
  Click(&box, kBoxTick);  // on again: the song from its beginning
  // Off closes the music; on closes again, then opens and plays the song, and no restart is
  // called.
  EXPECT_EQ(music.calls, (QStringList{QStringLiteral("close"), QStringLiteral("close"), QStringLiteral("open tema.mid"),
                                      QStringLiteral("play")}));
  EXPECT_EQ(CurrentMusic, QStringLiteral("tema.mid"));

  // Ticked while the map's song plays: it goes on.
  music.calls.clear();
  {
    // The blocker lets the box be set to unticked without reacting, so the following click is a
    // plain tick while the map's song is current.
    const QSignalBlocker quiet(&box);
    box.setValue(0);
  }
  Click(&box, kBoxTick);
  EXPECT_EQ(box.value(), 1);
  EXPECT_EQ(music.calls, QStringList{});
  // Stops the music and uninstalls the fake before it goes out of scope.
  StopBackgroundMusic();
  platform::SetMusicDevice(nullptr);
}

TEST_F(StatusPanels, TheLineCountEmptiesBothListsAtTheNewLength) {
  window().show();
  window().ShowOptionsPanel();
  platform::ScrollBar& bar = *window().scrlBltText;
  // The bar runs from 4 to 20 and starts at the count of 6.
  EXPECT_EQ(bar.min(), 4);
  EXPECT_EQ(bar.max(), 20);
  EXPECT_EQ(bar.value(), 6);
  EXPECT_EQ(window().lblLines->caption(), QStringLiteral("Lineas de texto guardadas: 6"));
  const auto fill = [] {
    // Fills every line of both tables, so emptiness found afterwards can only come from the
    // resize.
    for (Table<ScreenTextLine>* lines : {&ScreenTextLeft, &ScreenTextRight}) {
      for (ScreenTextLine& line : *lines) {
        line.Text = QStringLiteral("Hola");
        line.Active = 1;
      }
    }
  };
  const auto empty = [](const Table<ScreenTextLine>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const ScreenTextLine& l) { return l.Text.isEmpty() && l.Active == 0; });
  };
  fill();
  bar.setFocus();
  // Two steps left from 6 reach 4, the minimum; both tables are resized to 4 and the label
  // follows.
  QTest::keyClick(&bar, Qt::Key_Left);
  QTest::keyClick(&bar, Qt::Key_Left);
  EXPECT_EQ(ScreenTextLineCount, 4);
  EXPECT_EQ(ScreenTextLeft.size(), 4u);
  EXPECT_EQ(ScreenTextRight.size(), 4u);
  EXPECT_EQ(window().lblLines->caption(), QStringLiteral("Lineas de texto guardadas: 4"));
  QTest::keyClick(&bar, Qt::Key_Left);  // at the end already
  EXPECT_EQ(ScreenTextLineCount, 4);
  fill();
  QTest::keyClick(&bar, Qt::Key_Right);
  QTest::keyClick(&bar, Qt::Key_Right);
  EXPECT_EQ(ScreenTextLineCount, 6);
  // After the resize, tables still start at index 1.
  EXPECT_EQ(ScreenTextLeft.first(), 1);
  EXPECT_EQ(ScreenTextLeft.size(), 6u);
  EXPECT_TRUE(empty(ScreenTextLeft));
  EXPECT_TRUE(empty(ScreenTextRight));
  // Setting the value directly, without a key, resizes the tables and relabels as well.
  bar.setValue(20);
  EXPECT_EQ(window().lblLines->caption(), QStringLiteral("Lineas de texto guardadas: 20"));
  EXPECT_EQ(ScreenTextRight.size(), 20u);
}

TEST_F(StatusPanels, TheOptionsPanelFollowsALeftDragOnePixelForEachAndNoOtherButton) {
  window().show();
  window().ShowOptionsPanel();
  platform::PictureBox& panel = *window().picOptions;
  const QPoint start = panel.pos();
  const QPoint grip(70, 360);  // the panel itself, below the line count, beside no control

  // A drag with the right button must leave the panel where it was.
  OnOptions(QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
  OnOptions(QEvent::MouseMove, grip + QPoint(-30, 12), Qt::NoButton, Qt::RightButton);
  OnOptions(QEvent::MouseButtonRelease, grip + QPoint(-30, 12), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(panel.pos(), start);

  OnOptions(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
  OnOptions(QEvent::MouseMove, grip + QPoint(-30, 12), Qt::NoButton, Qt::LeftButton);
  // A left drag moves the panel by the pointer's offset, one pixel for each pixel.
  EXPECT_EQ(panel.pos(), start + QPoint(-30, 12));
  // The panel has moved under the pointer, which now stands at the grip again.
  OnOptions(QEvent::MouseMove, grip + QPoint(-5, 0), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(panel.pos(), start + QPoint(-30, 12));  // two buttons are not the left alone
  // Measured from the grip again, a further -5 brings the total to (-35, 12).
  OnOptions(QEvent::MouseMove, grip + QPoint(-5, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(panel.pos(), start + QPoint(-35, 12));
  OnOptions(QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
  // After release, a move with no button held leaves the panel in place.
  OnOptions(QEvent::MouseMove, grip + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(panel.pos(), start + QPoint(-35, 12));

  // Command1 hides the panel and sends nothing.
  EXPECT_EQ(BytesOf([&] { Click(window().Command1); }), QByteArray());
  EXPECT_FALSE(panel.isVisible());
}

// With AMBERFALL_SCREENSHOTS naming a folder, saves the filled status area, the own profile, the players online
// and the options panel.
TEST_F(StatusPanels, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  // A class, points and an equipped item, so the status area shows filled values.
  Classes.recreate(0, 1);
  Classes(1).Name = QStringLiteral("Guerrero");
  SetPlayerClass(1, 1);
  Items(1).AddStr = 4;
  SetPlayerInvItemNum(1, 1, 1);
  SetPlayerWeaponSlot(1, 1);
  for (const char* message :
       {"playerhp|120|84|", "playermp|60|51|", "playersp|80|23|", "playerpoints|2|",
        "playerstatspacket|18|11|9|14|6|1500|620|7|", "onlinelist|3|Ana|1|Luis|2|Bruno el Viajero|3|",
        "profile|Ana|Guerrera del norte.\r\nBusco clan para explorar las minas.|0|"}) {
    HandleServerMessage(M(message));
  }
  window().show();
  emit window().lblWhosOnline->click();
  window().lstOnline->setListIndex(1);
  window().Picture17->hide();
  for (platform::Label* plus : {window().AddStr, window().AddDef, window().AddMagi, window().AddSpeed,
                                window().AddSuerte}) {
    plus->show();  // as the frame loop shows them while there are points to spend
  }
  platform::DoEvents();
  // One grab of the window is cropped twice: the status column from y 16, and the players-online
  // area from y 332.
  const QImage whole = window().grab().toImage();
  EXPECT_TRUE(whole.copy(0, 16, 192, 584).save(target + QStringLiteral("/status-area.png")));
  EXPECT_TRUE(whole.copy(0, 332, 192, 192).save(target + QStringLiteral("/players-online.png")));
  window().Picture17->show();
  window().ShowOptionsPanel();
  platform::DoEvents();
  EXPECT_TRUE(window().Picture17->grab().save(target + QStringLiteral("/profile.png")));
  EXPECT_TRUE(window().picOptions->grab().save(target + QStringLiteral("/options.png")));
}

}  // namespace
