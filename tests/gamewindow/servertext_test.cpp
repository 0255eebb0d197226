// Texts of the receive buffer's size from the server, one word without a blank, in every kind of control that
// shows server text: each box keeps what it holds, the others the start that a control lays out, so that one
// message never holds the game up for long.
#include "gamewindowfixture.h"
#include "screenshots.h"

#include "core/framing.h"
#include "core/messagebuffer.h"
#include "dispatch/dispatcher.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmquest.h"
#include "platform/eventpump.h"
#include "platform/showntext.h"
#include "platform/windowing.h"

namespace {

QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }

class ServerText : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    frmPlayerChat::RegisterServices();
    SetPlayerName(2, QStringLiteral("Bob"));
    window().show();
  }

  void TearDown() override {
    platform::SetModalHook({});
    frmPlayerChat::Unload();
    frmProblem::Unload();
    frmBank::Unload();
    frmQuest::Unload();
    platform::FlushDeferredDeletes();
    GameWindowTest::TearDown();
  }

  // A message of the buffer's size: the text fills what its name and other fields leave.
  static QString Huge(const QString& pattern) {
    QString message = M(pattern);
    const qsizetype room = MessageBuffer::kDefaultPendingLimit - (message.size() - 1);
    return message.replace(u'@', QString(room, u'x'));
  }

  static QString LastLine(const QString& text) { return text.mid(text.lastIndexOf(u'\n') + 1); }
};

TEST_F(ServerText, EachControlTakesAtMostWhatItShows) {
  const QString shown(platform::kShownTextLength, u'x');
  const struct {
    const char* message;
    std::function<QString()> control;
    QString expected;
  } cases[] = {
      {"profile|Bob|@|0|", [this] { return window().txtProfile->text(); }, QString(200, u'x')},
      {"profile|Bob|@|1|", [this] { return window().ProfileText->text(); }, QString(344, u'x')},
      {"profile|@|hola|1|", [this] { return window().playername1->caption(); }, shown},
      {"saymsg|@|15|", [this] { return LastLine(window().txtChat->text()); }, shown},
      {"sendchat|@|2|", [] { return LastLine(frmPlayerChat::get().txtChat->text()); },
       QStringLiteral("Bob> ") + shown.left(platform::kShownTextLength - 5)},
      {"mensaje|@|", [] { return frmProblem::get().lblMensaje->caption(); }, shown},
      {"bankmsg|@|", [] { return frmBank::get().lblMsg->caption(); }, shown},
      {"onlinelist|1|@|", [this] { return window().lstOnline->list(0); }, shown},
      {"quest|abrir|1|@|d|e|", [] { return frmQuest::get().lblTitulo->caption(); }, shown},
      {"quest|abrir|1|t|@|e|", [] { return frmQuest::get().txtDescripcion->text(); }, shown},
      {"quest|abrir|1|t|d|@|", [] { return frmQuest::get().lblEstado->caption(); }, shown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    HandleServerMessage(M(QStringLiteral("ppchatting|2|")));
    QString inside;
    platform::SetModalHook([&](QWidget& form) {
      inside = c.control();
      form.hide();
    });
    HandleServerMessage(Huge(QString::fromUtf8(c.message)));
    QCoreApplication::processEvents();
    const QString held = inside.isNull() ? c.control() : inside;
    EXPECT_EQ(held.size(), c.expected.size());
    EXPECT_TRUE(held == c.expected);
  }
}

// A box cuts at what it holds as it counts it: a line break is two characters, and a pair of surrogates that the
// limit would split is left out whole.
TEST_F(ServerText, TheProfileBoxesCutAtTheirLengthAsTheyCountIt) {
  const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  const struct {
    QString text;
    QString own;
  } cases[] = {
      {QString(199, u'a') + QStringLiteral("\r\nb"), QString(199, u'a')},
      {QString(198, u'a') + QStringLiteral("\r\nb"), QString(198, u'a') + u'\n'},
      {QString(199, u'a') + pair, QString(199, u'a')},
      {QString(198, u'a') + pair + u'b', QString(198, u'a') + pair},
  };
  for (const auto& c : cases) {
    HandleServerMessage(M(QStringLiteral("profile|Bob|") + c.text + QStringLiteral("|0|")));
    EXPECT_TRUE(window().txtProfile->text() == c.own) << window().txtProfile->text().size();
  }
}

TEST_F(ServerText, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  const QString word(200'000, u'w');
  HandleServerMessage(M(QStringLiteral("saymsg|Bob: hola|15|")));
  HandleServerMessage(M(QStringLiteral("saymsg|") + word + QStringLiteral("|12|")));
  HandleServerMessage(M(QStringLiteral("saymsg|Bob: que fue eso?|15|")));
  HandleServerMessage(M(QStringLiteral("profile|Bob|") + word + QStringLiteral("|1|")));
  platform::DoEvents();
  EXPECT_TRUE(window().grab().save(target + QStringLiteral("/long-texts.png")));
}

}  // namespace
