/*
 * Tests the routing of server messages: the route table from ServerMessageRoutes,
 * MessageDispatcher's name lookup, the frmDebug log, and the whole path from a scripted server
 * through the game window's socket to the dispatcher. DebugLog resets the command line, unloads
 * the debug window and flushes deferred deletes after each test, and Lines reads the log back line
 * by line. QtMessages captures terminal output, so refused messages can be told apart from merely
 * logged ones.
 */
#include "dispatch/dispatcher.h"

#include "core/connection.h"
#include "core/fieldreader.h"
#include "core/framing.h"
#include "dispatch/frmdebug.h"
#include "dispatch/handlers.h"
#include "gamewindow/frmsolvane.h"
#include "platform/commandline.h"
#include "platform/eventpump.h"
#include "platform/movieplayer.h"
#include "qtmessages.h"
#include "scriptedserver.h"
#include "testfolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A message text written with "|" for the separator.
QString T(const char* text) { return QString::fromUtf8(text).replace(u'|', FieldSeparator); }

// The log starts empty for each test and the command line is the test's own.
class DebugLog : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetCommandLine(std::nullopt);
    frmDebug::Unload();
    // Flushing last makes the unloaded window really go before the next test looks for it.
    platform::FlushDeferredDeletes();
  }

  static QStringList Lines() {
    if (!frmDebug::isLoaded()) {
      return {};
    }
    QStringList lines = frmDebug::get().txtDebug->text().split(u'\n');
    // The log ends with a line break, so split leaves an empty last element.
    lines.removeLast();  // after the last line break
    return lines;
  }
};

// --- The names ----------------------------------------------------------------------------------------------------

TEST(ServerMessageRoutes, NameEveryMessageOnceWithAHandler) {
  const std::vector<MessageRoute>& routes = ServerMessageRoutes();
  // The table holds 114 routes, 13 of them matched exactly, and every name must be unique, lower
  // case and handled.
  ASSERT_EQ(routes.size(), 114u);
  std::set<QString> names;
  int exact = 0;
  for (const MessageRoute& route : routes) {
    EXPECT_TRUE(names.insert(route.name).second) << route.name.toStdString();
    EXPECT_EQ(route.name, route.name.toLower());
    EXPECT_NE(route.handler, nullptr);
    exact += route.match == NameMatch::Exact ? 1 : 0;
  }
  EXPECT_EQ(exact, 13);
  // The older names come first.
  for (std::size_t i = 0; i < routes.size(); ++i) {
    EXPECT_EQ(routes[i].match, i < 13 ? NameMatch::Exact : NameMatch::AnyCase) << i;
  }
}

// Exact names such as "mensaje", "kickear" and "quest" match only as written; "maxinfo" matches in
// any case. A trailing space or an empty name matches nothing.
TEST(MessageDispatcher, ComparesTheOlderNamesExactlyAndTheOthersInAnyCase) {
  const MessageDispatcher dispatcher(ServerMessageRoutes());
  const struct {
    const char* name;
    MessageHandler handler;
  } cases[] = {
      {"maxinfo", &HandleMaxInfo},
      {"MAXINFO", &HandleMaxInfo},
      {"MaxInfo", &HandleMaxInfo},
      {"mensaje", &HandleMensaje},
      {"Mensaje", nullptr},
      {"kickear", &HandleKickear},
      {"KICKEAR", nullptr},
      {"quest", &HandleQuest},
      {"Quest", nullptr},
      {"pesca_acciones_generales", &HandlePescaAccionesGenerales},
      {"PESCA2", nullptr},
      {"PlayerMove", &HandlePlayerMove},
      {"playerxy", &HandlePlayerXY},
      {"SayMsg", &HandleChatMessage},
      {"adminmsg", &HandleChatMessage},
      {"MAPMSG", &HandleChatMessage},
      {"mapmsg2", &HandleMapMsg2},
      {"mapreport", &HandleMapReport},
      {"needmap", nullptr},
      {"", nullptr},
      {"maxinfo ", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dispatcher.find(QString::fromLatin1(c.name)), c.handler) << c.name;
  }
}

// A handler of a test route: records what it read, refuses a count it cannot hold in 16 bits.
QStringList g_seen;
// The handler reads a text field, then a 16-bit number. The test expects ok() to be false for
// 40000 and -40000, so those messages are refused.
bool RecordingHandler(FieldReader& fields) {
  const QString text = fields.text();
  const std::int16_t count = fields.number16();
  if (!fields.ok()) {
    return false;
  }
  g_seen.append(fields.name() + u':' + text + u':' + QString::number(count));
  return true;
}

using Dispatching = DebugLog;

TEST_F(Dispatching, RunsTheHandlerWithTheFieldsAndLogsEveryMessageInOrderWithDebug) {
  // Blanks around the argument are allowed.
  platform::SetCommandLine(QStringLiteral("  -debug "));
  g_seen.clear();
  const MessageDispatcher dispatcher({{QStringLiteral("test"), NameMatch::AnyCase, &RecordingHandler}});
  const QtMessages terminal;
  dispatcher.dispatch(T("TEST|uno|7|"));
  dispatcher.dispatch(T("nadie|1|"));
  dispatcher.dispatch(T("test|dos|40000|"));
  dispatcher.dispatch(T("|x|"));
  dispatcher.dispatch(T("Test|cuatro|-40000|"));
  // Only the first message reaches the handler, recorded under its name as received. "nadie" and
  // the empty name have no route.
  EXPECT_EQ(g_seen, QStringList{"TEST:uno:7"});
  // The log holds the one line of every message; a refused one is told on the terminal only.
  EXPECT_EQ(Lines(), QStringList({
                         "((( Processed Packet TEST )))",
                         "((( Processed Packet nadie )))",
                         "((( Processed Packet test )))",
                         "((( Processed Packet  )))",
                         "((( Processed Packet Test )))",
                     }));
  EXPECT_EQ(terminal.lines.filter(QStringLiteral(" Packet ")),
            QStringList({"((( Rejected Packet test )))", "((( Rejected Packet Test )))"}));
  EXPECT_TRUE(frmDebug::get().isVisible());
  EXPECT_EQ(frmDebug::get().windowTitle(), QStringLiteral("Engine Debug"));
}

TEST_F(Dispatching, WritesNoLogUnlessTheCommandLineIsExactlyTheDebugArgument) {
  // The argument is case-sensitive and must stand alone.
  for (const char* commandLine : {"", "-DEBUG", "-debug otro", "/debug", "--debug"}) {
    platform::SetCommandLine(QString::fromLatin1(commandLine));
    HandleServerMessage(T("maxinfo|"));
    HandleServerMessage(T("unknown|"));
    EXPECT_FALSE(frmDebug::isLoaded()) << commandLine;
  }
}

TEST_F(Dispatching, AMovieShownWithoutItsPicturesIsNotedInTheDebugLogOnly) {
  InstallServerMessageHandler();
  // "-DEBUG" is not the argument, so the movie line loads no log.
  platform::SetCommandLine(QStringLiteral("-DEBUG"));
  platform::LogMovieLine(QStringLiteral("Movie a.swf not shown: Ruffle cannot read it"));
  EXPECT_FALSE(frmDebug::isLoaded());
  platform::SetCommandLine(QStringLiteral("-debug"));
  platform::LogMovieLine(QStringLiteral("Movie a.swf not shown: Ruffle cannot read it"));
  EXPECT_EQ(Lines(), QStringList{"Movie a.swf not shown: Ruffle cannot read it"});
  // Removes the handler and movie log that InstallServerMessageHandler set up, so they do not
  // reach later tests.
  SetServerMessageHandler({});
  platform::SetMovieLog(nullptr);
}

// --- The whole road: server, game window socket, receive buffer, dispatcher ---------------------------------------

TEST_F(Dispatching, MessagesFromTheServerReachTheDispatcherThroughTheGameWindowsSocket) {
  TestFolder folder;
  ScriptedServer server;
  server.writeClientSettings();
  platform::SetCommandLine(QStringLiteral("-debug"));
  frmSolvane::RegisterSocketHost();
  InstallServerMessageHandler();

  EXPECT_FALSE(frmSolvane::isLoaded());
  InitConnectionSettings();
  // The test expects InitConnectionSettings to load the game window hidden.
  ASSERT_TRUE(frmSolvane::isLoaded());  // touching the socket loads the window, hidden
  EXPECT_FALSE(frmSolvane::get().isVisible());
  ASSERT_TRUE(ConnectToServer());
  ASSERT_TRUE(server.waitForClient());

  const QtMessages terminal;
  // Three frames in one send, so the receive buffer must split them into separate messages.
  server.send(ScriptedServer::Frame("PlayerMove", {"2", "3"}) + ScriptedServer::Frame("Mensaje", {"x"}) +
              ScriptedServer::Frame("checkformap", {"1", "5"}));
  // Both routed messages are too short for their handlers and refused; "Mensaje" is no name of the table.
  ASSERT_TRUE(platform::WaitUntil(
      [&terminal] { return Lines().size() >= 3 && terminal.lines.filter(QStringLiteral(" Packet ")).size() >= 2; },
      3000));
  EXPECT_EQ(Lines(), QStringList({"((( Processed Packet PlayerMove )))", "((( Processed Packet Mensaje )))",
                                  "((( Processed Packet checkformap )))"}));
  EXPECT_EQ(terminal.lines.filter(QStringLiteral(" Packet ")),
            QStringList({"((( Rejected Packet PlayerMove )))", "((( Rejected Packet checkformap )))"}));

  // The socket is closed before its handler and host are removed. The window is then unloaded and
  // flushed so the next test starts without it.
  CloseSocket();
  SetServerMessageHandler({});
  SetSocketHost({});
  frmSolvane::Unload();
  platform::FlushDeferredDeletes();
}

}  // namespace
