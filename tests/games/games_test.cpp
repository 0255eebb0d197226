// The quest and game messages and their four windows: what the handlers store and refuse, the waits and their
// tokens, the casino's bet, and the windows driven with real mouse events.
#include "../gamewindow/gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "dispatch/gameservices.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmmineria.h"
#include "gamewindow/frmpesca.h"
#include "gamewindow/frmquest.h"
#include "oneread.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

// A message as the dispatcher receives it, written with "|" for the separator.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }

void Handle(const char* text) { HandleServerMessage(M(QString::fromUtf8(text))); }

// Reports whether any of the four game forms is loaded. The tests call it after each message to
// show that the message loaded no window, or that a closed window left none behind.
bool AnyGameWindowLoaded() {
  return frmQuest::isLoaded() || frmMineria::isLoaded() || frmCasino::isLoaded() || frmPesca::isLoaded();
}

// Reads the label's WindowText palette colour. The mining picks' green and silver hover states are
// checked through this colour.
QColor TextColour(const QWidget& label) { return label.palette().color(QPalette::WindowText); }

class Games : public GameWindowTest {
 protected:
  // Three quests are sized as 1..3, so quest numbers 0 and 4 fall outside the range. Items 1 to 4
  // get names so that captions built from item numbers can be compared, and the tokens and the
  // open quest start at zero so a test can see whether a handler stored one.
  void SetUp() override {
    GameWindowTest::SetUp();
    MaxQuests = 3;
    Quests.recreate(1, 3);
    PlayerQuestStates.recreate(1, 3);
    Items(1).Name = QStringLiteral("Pico de hierro");
    Items(2).Name = QStringLiteral("Trucha");
    Items(3).Name = QStringLiteral("Caña");
    Items(4).Name = QStringLiteral("Salmon");
    OpenQuestNum = MiningToken = FishingToken = 0;
  }

  // Both hooks are cleared before the base teardown, so a hook that captured one test's locals is
  // never called after that test has ended.
  void TearDown() override {
    platform::SetModalHook({});
    SetFishingRandomSource({});
    GameWindowTest::TearDown();
  }

  // Handles an opening message and runs `inside` while its window is shown; returns once it is closed. The
  // window is closed by the test if `inside` left it open.
  template <class Form>
  void Opened(const char* message, const std::function<void(Form&)>& inside) {
    // Set only inside the modal hook. It proves that handling the message reached a modal show at
    // all, and not merely a load.
    bool ran = false;
    platform::SetModalHook([&](QWidget& form) {
      // The hook removes itself before running `inside`, so a window shown again from within
      // `inside` is not handed to this same hook.
      platform::SetModalHook({});
      ran = true;
      auto* shown = qobject_cast<Form*>(&form);
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->isModal());
      inside(*shown);
      // Unloading inside the hook means the show has ended by the time Handle returns, which is
      // why isLoaded is checked to be false right after.
      Form::Unload();
    });
    Handle(message);
    EXPECT_TRUE(ran) << message << " showed no window";
    EXPECT_FALSE(Form::isLoaded());
  }

  void OpenMining(const std::function<void(frmMineria&)>& inside) {
    // The fields after the command pair an item with a level for each of the three picks: item 1
    // gives pick 0 the name "Pico de hierro", and pick 2 gets level 20.
    Opened<frmMineria>("abrirmineria|1|Nivel 5|2|10|3|20|", inside);
  }

  void OpenFishing(const std::function<void(frmPesca&)>& inside) {
    Opened<frmPesca>("abrirpesca|", [&](frmPesca& fishing) {
      // The opening of the fishing window must itself send "pesca1". Reading it here keeps it out
      // of the Sent() checks that `inside` makes later.
      EXPECT_EQ(Sent(), QStringList{QStringLiteral("pesca1")});
      inside(fishing);
    });
  }

  // Lets events run until `done` holds or `ms` have passed.
  static bool WaitUntil(const std::function<bool()>& done, int ms = 2000) {
    // Polls instead of sleeping once, because the game timers fire only while events are
    // processed. done() is read again at the end, so a condition met on the last pass still
    // counts.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
      platform::DoEvents();
      QTest::qWait(1);
    }
    return done();
  }
};

// --- Handlers ---------------------------------------------------------------------------------------------------

// The state is large, bold and italic: an upright stroke of its text leans right, its top standing right of its
// foot.
TEST_F(Games, TheQuestStateIsDrawnItalic) {
  // Only fetched through get(), never shown, so the label's font can be read. The form is unloaded
  // at the end of the test.
  const platform::Label& estado = *frmQuest::get().lblEstado;
  EXPECT_TRUE(estado.font().bold());
  EXPECT_GE(estado.font().pixelSize(), 18);
  // A single "l" is drawn on white. Any pixel that is not white, anti-aliased grey included,
  // counts as ink.
  QImage picture(60, 40, QImage::Format_RGB32);
  const QRgb background = qRgb(255, 255, 255);
  picture.fill(background);
  {
    QPainter painter(&picture);
    painter.setFont(estado.font());
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("l"));
  }
  // The middle of the stroke in each row it crosses.
  std::vector<double> middles;
  for (int y = 0; y < picture.height(); ++y) {
    int left = -1;
    int right = -1;
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != background) {
        // left keeps the first inked column of the row and right the last, so their mean is the
        // middle of the stroke in that row.
        left = left < 0 ? x : left;
        right = x;
      }
    }
    if (left >= 0) {
      middles.push_back((left + right) / 2.0);
    }
  }
  // Rows are pushed from top to bottom, so front() is the top of the stroke. At least ten rows
  // keep the slant from being read off a stroke too short to show it; the top must stand at least
  // 2 pixels right of the foot.
  ASSERT_GE(middles.size(), 10U);
  EXPECT_GE(middles.front() - middles.back(), 2.0);
  frmQuest::Unload();
}

TEST_F(Games, QuestUpdateStoresTheRecordAndTrimsOnlyTheStateTexts) {
  // The fields are the quest number, the name, the description, the points, the item required, the
  // reward item, the reward amount and four state texts. The spaces around the name and the
  // description must survive, while those around the state texts are trimmed.
  Handle("quest|update|2| Mina | Ve a la mina |5|1|2|30|  Hola  | Visto |Hecho |  Ya  |");
  const Quest& quest = std::as_const(Quests)(2);
  EXPECT_EQ(quest.Name, QStringLiteral(" Mina "));
  EXPECT_EQ(quest.Desc, QStringLiteral(" Ve a la mina "));
  EXPECT_EQ(quest.PointsReq, 5);
  EXPECT_EQ(quest.ItemReq, 1);
  EXPECT_EQ(quest.RewardItem, 2);
  EXPECT_EQ(quest.RewardAmount, 30);
  EXPECT_EQ(quest.StateText(1), QStringLiteral("Hola"));
  EXPECT_EQ(quest.StateText(2), QStringLiteral("Visto"));
  EXPECT_EQ(quest.StateText(3), QStringLiteral("Hecho"));
  EXPECT_EQ(quest.StateText(4), QStringLiteral("Ya"));

  // The quest number, then its state. A negative state is stored as it is.
  Handle("quest|playerinfo|3|-7|");
  EXPECT_EQ(std::as_const(PlayerQuestStates)(3), -7);
}

TEST_F(Games, MalformedOrMisnamedMessagesChangeNothing) {
  // Known values are set first, so that any store a refused message reaches shows up as a change.
  Quests(1).Name = QStringLiteral("Antes");
  PlayerQuestStates(1) = 4;
  MiningToken = 11;
  FishingToken = 12;
  // The field counts in the notes do not count the command name: "quest|playerinfo|1|" has the 2
  // fields "playerinfo" and "1". 2147483648 is one more than the largest 32-bit signed int, and
  // 32768 is one more than the largest 16-bit one.
  const char* cases[] = {
      "Quest|update|1|X|D|0|0|0|0|a|b|c|d|",          // names are exact
      "quest|Update|1|X|D|0|0|0|0|a|b|c|d|",          // sub-commands too
      "quest|update|1|X|D|0|0|0|0|a|b|c|",            // 11 fields
      "quest|update|0|X|D|0|0|0|0|a|b|c|d|",          // quest outside 1..MaxQuests
      "quest|update|4|X|D|0|0|0|0|a|b|c|d|",
      "quest|update|1|X|D|2147483648|0|0|0|a|b|c|d|",  // points beyond 32 bits
      "quest|playerinfo|1|",                           // 2 fields
      "quest|playerinfo|1|32768|",                     // state beyond 16 bits
      "quest|playerinfo|4|1|",
      "quest|abrir|1|Titulo|Desc|",                    // 4 fields
      "quest|abrir|0|Titulo|Desc|Estado|",
      "quest|abrir|9|Titulo|Desc|Estado|",
      "quest|Abrir|1|Titulo|Desc|Estado|",
      "quest|",
      "abrirmineria|1|5|2|10|3|",                      // 5 fields
      "abrirmineria|1|5|9|10|3|20|",                   // item outside Items
      "abrirmineria|0|5|2|10|3|20|",
      "Abrircasino|",
      "AbrirPesca|",
  };
  for (const char* message : cases) {
    Handle(message);
    EXPECT_EQ(std::as_const(Quests)(1).Name, QStringLiteral("Antes")) << message;
    // Quest 2 is never set up by this test, so it must still compare equal to a default Quest
    // after each case.
    EXPECT_EQ(std::as_const(Quests)(2), Quest{}) << message;
    EXPECT_EQ(std::as_const(PlayerQuestStates)(1), 4) << message;
    EXPECT_EQ(OpenQuestNum, 0) << message;
    EXPECT_FALSE(AnyGameWindowLoaded()) << message;
  }
  // None of the refused messages may send anything to the server either.
  EXPECT_EQ(Sent(), QStringList());
}

// A status, fill or wait message only acts on its open window: it does not load one, so the fishing window does
// not ask for its fish and no wait starts.
TEST_F(Games, GameMessagesWithNoWindowOpenLoadNone) {
  // The tokens are set so that a wait message that started a wait anyway would show up as a
  // changed token.
  MiningToken = 11;
  FishingToken = 12;
  const char* cases[] = {
      "mensajesmineria|Hola|",
      "mineria1|5|",
      "mensajescasino|Hola|",
      "pesca2|2|5|3|2|5|3|2|5|3|2|5|3|",
      "mensajespesca|Hola|",
      "pesca_acciones_generales|empezar|5|",
  };
  for (const char* message : cases) {
    Handle(message);
    EXPECT_FALSE(AnyGameWindowLoaded()) << message;
  }
  EXPECT_EQ(MiningToken, 11);
  EXPECT_EQ(FishingToken, 12);
  EXPECT_EQ(Sent(), QStringList());
}

// A world without quests: every quest message names none and is skipped; no quest window opens.
TEST_F(Games, AWorldWithoutQuestsOpensNoQuestWindow) {
  // The limits message with MaxQuests 0 is handled like one from the server. It empties both quest
  // arrays, so every quest number is out of range.
  GameLimits none = FixtureLimits();
  none.MaxQuests = 0;
  HandleServerMessage(MaxInfo(none));
  // Any window shown is a failure. It is hidden at once, so the test goes on instead of blocking
  // on it.
  platform::SetModalHook([](QWidget& form) {
    ADD_FAILURE() << "opened " << form.metaObject()->className();
    form.hide();
  });
  for (const char* message : {"quest|update|1|Lobos|Caza|0|0|0|0|a|b|c|d|", "quest|playerinfo|1|2|",
                              "quest|abrir|1|Lobos|Caza|a|"}) {
    Handle(message);
    EXPECT_FALSE(frmQuest::isLoaded()) << message;
  }
  EXPECT_EQ(OpenQuestNum, 0);
  EXPECT_EQ(Quests.size() + PlayerQuestStates.size(), 0u);
}

TEST_F(Games, TheQuestWindowShowsTheDescriptionsLineBreaksAndTheStateAsSent) {
  // Only the lowercase "[enter]" in the description becomes a line break, and "[ENTER]" stays as
  // text. The state text keeps even its lowercase "[enter]" as written.
  Opened<frmQuest>("quest|abrir|2|La mina|Uno[enter]Dos[ENTER]x[enter]Tres|Ve[enter]ya|", [](frmQuest& quest) {
    EXPECT_EQ(OpenQuestNum, 2);
    EXPECT_EQ(quest.lblTitulo->caption(), QStringLiteral("La mina"));
    EXPECT_EQ(quest.txtDescripcion->text().split(u'\n'),
              QStringList({QStringLiteral("Uno"), QStringLiteral("Dos[ENTER]x"), QStringLiteral("Tres")}));
    EXPECT_TRUE(quest.txtDescripcion->isReadOnly());
    EXPECT_EQ(quest.lblEstado->caption(), QStringLiteral("Ve[enter]ya"));
    EXPECT_EQ(quest.size(), QSize(316, 355));
    EXPECT_TRUE(quest.testAttribute(Qt::WA_TranslucentBackground));
    // The corners are outside the scroll: see-through; the page is not.
    const QImage look = quest.grab().toImage();
    // (1,340) lies in the bottom-left corner outside the scroll and must be fully transparent,
    // while (20,200) is on the page and must be opaque.
    EXPECT_EQ(qAlpha(look.pixel(1, 340)), 0);
    EXPECT_EQ(qAlpha(look.pixel(20, 200)), 255);
    QTest::mouseClick(quest.lblClose, Qt::LeftButton);
    EXPECT_FALSE(frmQuest::isLoaded());
  });
}

TEST_F(Games, FishColumnsWithAnEmptyFieldAreHiddenAndTheOthersFilled) {
  QImage fish(32, 32, QImage::Format_RGB32);
  fish.fill(Qt::blue);
  // The picture follows the column's index, not the fish item: FISH_2 fills Pez[2], and Pez[0]
  // finds no FISH_0.
  ASSERT_TRUE(fish.save(folder.file(QStringLiteral("GFX/FISH_2.bmp"))));  // found without regard to case
  OpenFishing([&](frmPesca& fishing) {
    // Four columns of three fields: the fish item, the amount required and the item required.
    // Column 0 (2,5,3) reads Trucha, 5, Caña. Column 1 has an empty amount and is hidden. Column 3
    // (2,15,1) reads 15 and "Pico de hierro". Names are padded to 20 characters.
    Handle("pesca2|2|5|3|4||3|4|10|3|2|15|1|");
    const QString trucha = QStringLiteral("Trucha").leftJustified(20);
    EXPECT_EQ(fishing.Nombre[0]->caption(), trucha);
    EXPECT_EQ(fishing.Requerido[0]->caption(), QStringLiteral("5"));
    EXPECT_EQ(fishing.itemRequerido[0]->caption(), QStringLiteral("Caña").leftJustified(20));
    EXPECT_EQ(fishing.Nombre[2]->caption(), QStringLiteral("Salmon").leftJustified(20));
    EXPECT_EQ(fishing.Requerido[3]->caption(), QStringLiteral("15"));
    EXPECT_EQ(fishing.itemRequerido[3]->caption(), QStringLiteral("Pico de hierro").leftJustified(20));
    for (QWidget* control : {static_cast<QWidget*>(fishing.Nombre[1]), static_cast<QWidget*>(fishing.Requerido[1]),
                             static_cast<QWidget*>(fishing.Pez[1]), static_cast<QWidget*>(fishing.itemRequerido[1])}) {
      EXPECT_TRUE(control->isHidden());
    }
    for (std::size_t s : {0u, 2u, 3u}) {
      EXPECT_FALSE(fishing.Nombre[s]->isHidden()) << s;
      EXPECT_FALSE(fishing.Pez[s]->isHidden()) << s;
    }
    EXPECT_TRUE(fishing.Pez[2]->hasPicture());
    EXPECT_FALSE(fishing.Pez[0]->hasPicture());  // no file: the box keeps what it showed

    // An item outside Items in a complete column refuses the message whole; an incomplete one is not read.
    Handle("pesca2|3|7|2|4|8|9|4|10|3|2|15|1|");
    EXPECT_EQ(fishing.Nombre[0]->caption(), trucha);
    // Here column 1 (9,8,) lacks a field, so its item 9 is never checked. Column 0 (3,7,2) is
    // applied and now reads Caña, while column 1 stays hidden.
    Handle("pesca2|3|7|2|9|8||4|10|3|2|15|1|");
    EXPECT_EQ(fishing.Nombre[0]->caption(), QStringLiteral("Caña").leftJustified(20));
    EXPECT_TRUE(fishing.Nombre[1]->isHidden());
    Handle("pesca2|3|7|2|");  // 3 fields
    EXPECT_EQ(fishing.Nombre[0]->caption(), QStringLiteral("Caña").leftJustified(20));
  });
}

// An opening message and what came with it in one read: the rest is handled while its window is open, in
// order, each once.
TEST_F(Games, MessagesInTheReadThatOpensAWindowAreHandledWhileItIsOpen) {
  // Each case pairs an opening with a follower that changes something visible. c.shown reads that
  // change while the window is open, and c.unload closes the window from inside the hook.
  const struct Case {
    const char* opening;
    const char* follower;  // %1: its number in the read
    QString (*shown)();    // what the followers change, read while the window is open
    const char* shownLast;  // what the last follower leaves there
    void (*unload)();
  } cases[] = {
      {"abrircasino|", "mensajescasino|Apuesta %1|", [] { return frmCasino::get().lblEstado->caption(); },
       "Apuesta %1", &frmCasino::Unload},
      {"abrirpesca|", "mensajespesca|Pez %1|", [] { return frmPesca::get().lblEstado->caption(); }, "Pez %1",
       &frmPesca::Unload},
      {"abrirmineria|1|Nivel 5|2|10|3|20|", "mensajesmineria|Roca %1|",
       [] { return frmMineria::get().lblEstado->caption(); }, "Roca %1", &frmMineria::Unload},
      {"quest|abrir|1|Mina|Ve a la mina|Nuevo|", "quest|playerinfo|1|%1|",
       [] { return QString::number(std::as_const(PlayerQuestStates)(1)); }, "%1", &frmQuest::Unload},
  };
  for (const Case& c : cases) {
    // Counts 2, 3 and 10 give 1, 2 and 9 followers. With 3, the read is the opening plus followers
    // 1 and 2, and the shown value must end as the one from follower 2.
    for (int count : {2, 3, 10}) {
      SCOPED_TRACE(std::string(c.opening) + " and " + std::to_string(count - 1));
      QStringList read{QString::fromUtf8(c.opening)};
      for (int i = 1; i < count; ++i) {
        read << QString::fromUtf8(c.follower).arg(i);
      }
      // Records the names of the handled messages. Comparing it inside the hook and again
      // afterwards shows that all followers ran before the show finished, each exactly once.
      const HandledMessages handled;
      QStringList inside;
      QString shown;
      bool modal = false;
      platform::SetModalHook([&](QWidget& form) {
        inside = handled.names();
        shown = c.shown();
        modal = form.isModal() && form.isVisible();
        c.unload();
      });
      // OneRead delivers the whole list in a single receive, so the followers arrive before the
      // opening's window is shown.
      ReceiveText(OneRead(read));
      platform::SetModalHook({});
      EXPECT_TRUE(modal);
      EXPECT_EQ(inside, Names(read));
      EXPECT_EQ(shown, QString::fromUtf8(c.shownLast).arg(count - 1));
      EXPECT_EQ(handled.names(), Names(read));
      EXPECT_FALSE(AnyGameWindowLoaded());
      // Deletes the unloaded forms before the next case, so a stale form cannot receive the next
      // case's messages.
      platform::FlushDeferredDeletes();
    }
  }
}

// --- Waits --------------------------------------------------------------------------------------------------------

TEST_F(Games, TheFishingWaitRunsFromTwoToTenThousandMilliseconds) {
  const struct {
    double r;
    int ms;
  } cases[] = {{0.0, 2}, {0.00005, 2}, {0.5, 5001}, {std::nextafter(1.0, 0.0), 10000}};
  for (const auto& c : cases) {
    EXPECT_EQ(FishingWaitMs(c.r), c.ms) << c.r;
  }
}

TEST_F(Games, MiningWaitsAreWholeSecondsFromTwoToSevenAndSendTheToken) {
  OpenMining([&](frmMineria& mining) {
    EXPECT_EQ(mining.lblEstado->caption(), QStringLiteral("Selecciona un pico para minar"));
    EXPECT_NEAR(mining.windowOpacity(), 150.0 / 255.0, 0.01);
    EXPECT_EQ(mining.lblPicoNombre[0]->caption(), QStringLiteral("Pico de hierro").leftJustified(20));
    EXPECT_EQ(mining.lblPicoNivel[2]->caption(), QStringLiteral("20"));
    std::set<int> seconds;
    // Over 300 draws, each of the six whole-second values from 2 to 7 is expected to appear at
    // least once.
    for (int i = 0; i < 300; ++i) {
      Handle("mineria1|41|");
      const int ms = mining.tmrTiempo->interval();
      EXPECT_EQ(ms % 1000, 0) << ms;
      seconds.insert(ms / 1000);
    }
    EXPECT_EQ(seconds, (std::set<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(mining.tmrTiempo->isRunning());
    EXPECT_EQ(mining.lblEstado->caption(), QStringLiteral("Comienzas a golpear las rocas con tu pico"));
    EXPECT_EQ(MiningToken, 41);

    // 4294967296 is 2^32, one past the largest unsigned 32-bit value. The earlier token 41 must
    // stay.
    Handle("mineria1|4294967296|");  // beyond 32 bits: refused
    EXPECT_EQ(MiningToken, 41);
    Handle("mensajesmineria|Encontraste oro|");
    EXPECT_EQ(mining.lblEstado->caption(), QStringLiteral("Encontraste oro"));

    // Firing the timer by hand ends the wait and sends the stored token as "mineria2 41".
    mining.tmrTiempo->fire();
    EXPECT_FALSE(mining.tmrTiempo->isRunning());
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("mineria2 41")});

    // Closing during a wait ends it: nothing is sent, also once the window is gone.
    Handle("mineria1|42|");
    // The QPointer shows whether the timer object still exists after the close, so that isRunning
    // is read only from a live timer.
    QPointer<platform::Timer> wait = mining.tmrTiempo;
    QTest::mouseClick(mining.lblCerrar, Qt::LeftButton);
    EXPECT_FALSE(frmMineria::isLoaded());
    ASSERT_TRUE(wait);
    EXPECT_FALSE(wait->isRunning());
  });
  platform::FlushDeferredDeletes();
  // After the deferred deletes have run, the second token 42 must never have been sent.
  EXPECT_EQ(Sent(), QStringList());
}

TEST_F(Games, TheFishingWaitSendsItsTokenOnceAndASecondStartReplacesIt) {
  double r = 0.0;
  // The random source is fixed, so the wait length is known. r = 0 gives a 2 ms wait, and
  // WaitUntil sees it end almost at once.
  SetFishingRandomSource([&] { return r; });
  OpenFishing([&](frmPesca& fishing) {
    EXPECT_NEAR(fishing.windowOpacity(), 150.0 / 255.0, 0.01);
    EXPECT_EQ(fishing.lblEstado->caption(), QStringLiteral("Clickea la imagen del pez que quieras pescar"));
    Handle("pesca_acciones_generales|empezar|77|");
    EXPECT_EQ(fishing.lblEstado->caption(), QStringLiteral("Pescando..."));
    EXPECT_EQ(FishingToken, 77);
    EXPECT_TRUE(WaitUntil([&] { return !fishing.tmrPesca->isRunning(); }));
    Sent();
    // The length 36 takes in the whole literal, including its zero bytes, which a plain C-string
    // constructor would stop at. This checks the exact frame that reached the server.
    EXPECT_TRUE(server.received().contains(QByteArray("pesca_acciones_generales\0pescar\00077\0\xED", 36)));

    r = 0.5;
    Handle("pesca_acciones_generales|empezar|1|");
    EXPECT_EQ(fishing.tmrPesca->interval(), 5001);
    r = 0.0;
    // The 2 ms start replaces the 5001 ms one begun for token 1. Only token 2 may be sent after
    // it.
    Handle("pesca_acciones_generales|empezar|2|");
    EXPECT_EQ(fishing.tmrPesca->interval(), 2);
    EXPECT_TRUE(WaitUntil([&] { return !fishing.tmrPesca->isRunning(); }));
    // Waits a little longer so that a send from the replaced wait would have had time to arrive.
    QTest::qWait(30);
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("pesca_acciones_generales pescar 2")});

    Handle("pesca_acciones_generales|pescar|3|");  // only "empezar" starts a wait
    // Neither "pescar" nor a 2^32 token starts a wait, so the timer stays stopped and the token
    // stays 2.
    Handle("pesca_acciones_generales|empezar|4294967296|");
    EXPECT_FALSE(fishing.tmrPesca->isRunning());
    EXPECT_EQ(FishingToken, 2);
    Handle("mensajespesca|Pescaste una trucha|");
    EXPECT_EQ(fishing.lblEstado->caption(), QStringLiteral("Pescaste una trucha"));

    Handle("pesca_acciones_generales|empezar|5|");
    // Label1 closes the fishing window while the wait for token 5 runs. The waits and the deferred
    // deletes that follow give any late send time to appear.
    QTest::mouseClick(fishing.Label1, Qt::LeftButton);
    EXPECT_FALSE(frmPesca::isLoaded());
  });
  QTest::qWait(30);
  platform::FlushDeferredDeletes();
  QTest::qWait(10);
  EXPECT_EQ(Sent(), QStringList());
}

// A second opening message while the window is open refreshes it and shows nothing again: showing it anew would
// hide it first, which stops the running wait, and its token would never go back.
TEST_F(Games, ASecondOpeningRefreshesTheOpenWindowAndItsWaitGoesOn) {
  int shownAgain = 0;
  // This installs a hook that would count a renewed show and close it, so a refresh that showed
  // the window again would be caught.
  const auto countShowsAgain = [&] {
    platform::SetModalHook([&](QWidget& form) {
      ++shownAgain;
      form.close();
    });
  };
  OpenMining([&](frmMineria& mining) {
    Handle("mineria1|41|");
    countShowsAgain();
    // The new fields replace the captions: item 2 gives pick 0 "Trucha", and pick 2 gets level 21.
    // The wait begun for token 41 must go on running.
    Handle("abrirmineria|2|Nivel 9|3|11|1|21|");
    platform::SetModalHook({});
    EXPECT_EQ(shownAgain, 0);
    ASSERT_TRUE(frmMineria::isLoaded());
    EXPECT_TRUE(mining.isVisible());
    EXPECT_TRUE(mining.isModal());
    EXPECT_EQ(mining.lblPicoNombre[0]->caption(), QStringLiteral("Trucha").leftJustified(20));
    EXPECT_EQ(mining.lblPicoNivel[2]->caption(), QStringLiteral("21"));
    ASSERT_TRUE(mining.tmrTiempo->isRunning());
    mining.tmrTiempo->fire();
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("mineria2 41")});
  });

  SetFishingRandomSource([] { return 0.5; });
  OpenFishing([&](frmPesca& fishing) {
    Handle("pesca_acciones_generales|empezar|77|");
    countShowsAgain();
    // A second "abrirpesca" must not send "pesca1" again. The fishing wait for 77 must survive.
    Handle("abrirpesca|");
    platform::SetModalHook({});
    EXPECT_EQ(shownAgain, 0);
    ASSERT_TRUE(frmPesca::isLoaded());
    EXPECT_TRUE(fishing.isVisible());
    EXPECT_EQ(Sent(), QStringList()) << "the fish are asked for once";
    ASSERT_TRUE(fishing.tmrPesca->isRunning());
    fishing.tmrPesca->fire();
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("pesca_acciones_generales pescar 77")});
  });
}

// --- Casino -------------------------------------------------------------------------------------------------------

TEST_F(Games, TheBetStepsNeverGoBelowTen) {
  const struct {
    // Each case opens a fresh window, so the bet starts at 10. "before" sets the bet up and "step"
    // is the checked click. "status" is empty where the click was allowed.
    std::vector<const char*> before;  // steps that set the bet up
    const char* step;
    const char* bet;
    const char* status;
  } cases[] = {
      {{}, "-10", "10 Dorados", "No puedes apostar menos de 10!"},
      {{"+1000"}, "-1000", "10 Dorados", ""},
      {{"+1000", "-10"}, "-1000", "1000 Dorados", "No puedes apostar menos de 10!"},
      {{"+100", "+100"}, "+100", "310 Dorados", ""},
      {{"+10"}, "-100", "20 Dorados", "No puedes apostar menos de 10!"},
  };
  for (const auto& c : cases) {
    Opened<frmCasino>("abrircasino|", [&](frmCasino& casino) {
      EXPECT_EQ(casino.lblCantidad->caption(), QStringLiteral("10 Dorados"));
      // Finds the button by its caption. If none matches, it records a failure and still returns a
      // button, so the click does not dereference null.
      const auto button = [&](const char* caption) {
        for (QPushButton* b : {casino.Command5, casino.Command1, casino.Command2, casino.Command3, casino.Command4,
                               casino.Command6}) {
          if (b->text() == QLatin1StringView(caption)) {
            return b;
          }
        }
        ADD_FAILURE() << caption;
        return casino.Command3;
      };
      for (const char* step : c.before) {
        QTest::mouseClick(button(step), Qt::LeftButton);
      }
      QTest::mouseClick(button(c.step), Qt::LeftButton);
      EXPECT_EQ(casino.lblCantidad->caption(), QLatin1StringView(c.bet)) << c.step;
      EXPECT_EQ(casino.lblEstado->caption(), QLatin1StringView(c.status)) << c.step;
      // The possible winnings shown are always twice the current bet.
      EXPECT_EQ(casino.lblComenta->caption(),
                QStringLiteral("Si ganas obtendras %1 dorados, y si pierdes perderas la cantidad apostada")
                    .arg(2 * casino.bet()));
    });
  }
}

TEST_F(Games, TheCasinoBetsTheAmountAndWaitsForItsCloseWhileTheServerAnswers) {
  Opened<frmCasino>("abrircasino|", [&](frmCasino& casino) {
    EXPECT_EQ(casino.size(), QSize(489, 229));
    EXPECT_EQ(casino.lblComenta->caption(),
              QStringLiteral("Si ganas obtendras 20 dorados, y si pierdes perderas la cantidad apostada"));
    for (int i = 0; i < 3; ++i) {
      // Command4 adds 100: three clicks take the opening 10 to 310, and the shown winnings to 620.
      QTest::mouseClick(casino.Command4, Qt::LeftButton);
    }
    EXPECT_EQ(casino.lblCantidad->caption(), QStringLiteral("310 Dorados"));
    EXPECT_TRUE(casino.lblComenta->caption().contains(QStringLiteral(" 620 dorados")));
    QTest::mouseClick(casino.btApostar, Qt::LeftButton);
    Sent();
    // The bet is sent as "casino1" with 310. The raw frame literal is 13 bytes with its zero bytes
    // included.
    EXPECT_TRUE(server.received().contains(QByteArray("casino1\000310\0\xED", 13)));
    Handle("mensajescasino|Ganaste 620 dorados|");
    EXPECT_EQ(casino.lblEstado->caption(), QStringLiteral("Ganaste 620 dorados"));
    // The server's answer changes only the status. The bet shown stays 310.
    EXPECT_EQ(casino.lblCantidad->caption(), QStringLiteral("310 Dorados"));
    QTest::mouseClick(casino.Label3, Qt::LeftButton);
  });
  // The next opening starts from the design state again.
  Opened<frmCasino>("abrircasino|", [](frmCasino& casino) {
    EXPECT_EQ(casino.lblCantidad->caption(), QStringLiteral("10 Dorados"));
    EXPECT_EQ(casino.lblEstado->caption(), QString());
  });
}

// --- Real mouse events --------------------------------------------------------------------------------------------

TEST_F(Games, PicksActWhenTheLeftButtonGoesDownAndTheHoveredPickTurnsGreen) {
  OpenMining([&](frmMineria& mining) {
    // Every pick's labels are green until the pointer first crosses the window.
    for (std::size_t k = 0; k < 3; ++k) {
      // Before any pointer movement, every pick label is green.
      EXPECT_EQ(TextColour(*mining.lblPicoNombre[k]), QColor(0, 255, 0)) << k;
      EXPECT_EQ(TextColour(*mining.lblPicoNivel[k]), QColor(0, 255, 0)) << k;
    }
    QTest::mousePress(mining.picPicoImagen[1], Qt::LeftButton);
    // A pick acts on the left button's press, before any release, by sending its index.
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("mineria1 1")});
    QTest::mouseRelease(mining.picPicoImagen[1], Qt::LeftButton);
    // The right button sends nothing, and the later Sent() check proves it.
    QTest::mousePress(mining.picPicoImagen[1], Qt::RightButton);
    QTest::mouseRelease(mining.picPicoImagen[1], Qt::RightButton);
    // The pick's name label acts just as its picture does.
    QTest::mousePress(mining.lblPicoNombre[2], Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("mineria1 2")});
    QTest::mouseRelease(mining.lblPicoNombre[2], Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList());

    const QColor green(0, 255, 0);
    const QColor silver(192, 192, 192);
    // Hovering a pick turns its own labels green and the other picks' labels silver. Moving onto
    // the window outside all picks makes every label silver.
    QTest::mouseMove(mining.picPico[2], QPoint(110, 100));
    EXPECT_EQ(TextColour(*mining.lblPicoNombre[2]), green);
    EXPECT_EQ(TextColour(*mining.lblPicoNivel[2]), green);
    EXPECT_EQ(TextColour(*mining.lblPicoNombre[0]), silver);
    QTest::mouseMove(mining.picPico[0], QPoint(3, 3));
    EXPECT_EQ(TextColour(*mining.lblPicoNombre[0]), green);
    EXPECT_EQ(TextColour(*mining.lblPicoNivel[2]), silver);
    QTest::mouseMove(&mining, QPoint(60, 20));
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(TextColour(*mining.lblPicoNombre[k]), silver) << k;
      EXPECT_EQ(TextColour(*mining.lblPicoNivel[k]), silver) << k;
    }
  });
}

TEST_F(Games, AFishIsAskedForOnlyWhileConnected) {
  OpenFishing([&](frmPesca& fishing) {
    QTest::mouseClick(fishing.Pez[3], Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("comienzapesca 3")});
    const qsizetype before = server.messages().size();
    // Once the socket is closed, a click on a fish must add nothing to what the server received,
    // even after 20 ms.
    CloseSocket();
    QTest::mouseClick(fishing.Pez[3], Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(server.messages().size(), before);
  });
}

// --- Screenshots --------------------------------------------------------------------------------------------------

TEST_F(Games, Screenshots) {
  // The screenshots are written only when this variable names a folder; otherwise the test is
  // skipped.
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  for (int i = 0; i < 4; ++i) {
    QImage picture(32, 32, QImage::Format_RGB32);
    // Lowercase pick and fish pictures for indices 0 to 3, each in its own colour.
    picture.fill(QColor(60 + 40 * i, 120, 200 - 30 * i));
    picture.save(folder.file(QStringLiteral("GFX/pico_%1.bmp").arg(i)));
    picture.save(folder.file(QStringLiteral("GFX/fish_%1.bmp").arg(i)));
  }
  // Grabbed as painted: the fishing and mining windows' opacity is the window system's, not the picture's.
  Opened<frmCasino>("abrircasino|", [&](frmCasino& casino) {
    // One +100 click makes the bet 110, matching the loss shown in the status.
    QTest::mouseClick(casino.Command4, Qt::LeftButton);
    Handle("mensajescasino|Perdiste 110 dorados|");
    EXPECT_TRUE(casino.grab().save(target + QStringLiteral("/casino.png")));
  });
  OpenFishing([&](frmPesca& fishing) {
    // Column 2 is empty and therefore hidden in the picture.
    Handle("pesca2|2|5|3|4|10|3||||2|15|1|");
    EXPECT_TRUE(fishing.grab().save(target + QStringLiteral("/fishing.png")));
  });
  OpenMining([&](frmMineria& mining) {
    EXPECT_TRUE(mining.grab().save(target + QStringLiteral("/mining-opened.png")));
    // Taken while pick 1 is hovered, so its labels show green.
    QTest::mouseMove(mining.picPico[1], QPoint(100, 100));
    EXPECT_TRUE(mining.grab().save(target + QStringLiteral("/mining.png")));
  });
  Opened<frmQuest>(
      "quest|abrir|1|La mina abandonada|Busca al minero perdido en la mina del norte.[enter][enter]Trae su pico "
      "de vuelta al pueblo.|Mision en curso|",
      [&](frmQuest& quest) { EXPECT_TRUE(quest.grab().save(target + QStringLiteral("/quest.png"))); });
}

}  // namespace
