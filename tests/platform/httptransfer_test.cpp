/*
 * Drives HttpTransfer against a local HttpFixture server the way the updater does: execute starts
 * a GET, WaitUntil pumps events until stillExecuting turns false, and getChunk then drains the
 * body in bounded pieces. The fixture records every stateChanged value in order, so each test can
 * check that a transfer ends with exactly one state, icResponseCompleted or icError, and never
 * both. The cases cover headers, exact bodies, error pages, redirect limits and schemes, refused
 * addresses, idle timeouts, early disconnects, a body size bound, cancellation, handlers that pump
 * events, and requests issued back to back.
 */
#include "platform/httptransfer.h"

#include "platform/eventpump.h"

#include "httpfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QTcpServer>

namespace {

using platform::HttpTransfer;

// Builds a body that does not repeat every 256 bytes, so a lost, repeated or shifted piece shows
// in a comparison: the i / 256 term moves each 256-byte block by one, e.g. i = 300 gives (2100 +
// 1) & 0xFF = 53.
QByteArray Bytes(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  }
  return bytes;
}

// Each test gets a fresh server and a fresh transfer; states holds the transfer's state changes in
// the order they arrived.
class Transfer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transfer itself is the connection's context, so the lambda is dropped together with it.
    QObject::connect(&http, &HttpTransfer::stateChanged, &http, [this](int state) { states.append(state); });
    // Five seconds is far above what a local server needs, yet keeps a broken test from hanging;
    // tests that want a timeout lower the idle one themselves.
    http.setConnectTimeout(5000);
    http.setIdleTimeout(5000);
  }

  // Starts a GET and waits for its end as the updater does.
  bool run(const QString& url) {
    // A refused address starts no request, so there is nothing to wait for.
    if (!http.execute(url)) {
      return false;
    }
    // False only when the transfer is still running after ten seconds.
    return platform::WaitUntil([this] { return !http.stillExecuting(); }, 10000);
  }

  // The rest of the body, read as the updater reads it; every piece is checked against `max`.
  QByteArray body(qsizetype max = 1024) {
    QByteArray all;
    // getChunk gives an empty piece once the body is used up, which ends the loop.
    for (QByteArray piece = http.getChunk(max); !piece.isEmpty(); piece = http.getChunk(max)) {
      EXPECT_LE(piece.size(), max);
      all += piece;
    }
    return all;
  }

  HttpFixture server;
  HttpTransfer http;
  QList<int> states;
};

TEST_F(Transfer, GetsAFileWithItsHeadersAndItsBodyInPiecesOfAtMost1024Bytes) {
  const QByteArray file = Bytes(5000);
  server.serve("/files/tiles0.bmp", file, 200, "OK", {"Content-Type: image/bmp"});
  // Starts true so the check below proves the handler ran and saw the transfer already finished.
  bool executingInHandler = true;
  // Connected after SetUp's handler, so it runs once the state has been recorded.
  QObject::connect(&http, &HttpTransfer::stateChanged, &http, [&] { executingInHandler = http.stillExecuting(); });

  ASSERT_TRUE(http.execute(server.url("/files/tiles0.bmp")));
  // execute returns before any response; the transfer only advances in the events WaitUntil pumps.
  EXPECT_TRUE(http.stillExecuting());
  ASSERT_TRUE(platform::WaitUntil([this] { return !http.stillExecuting(); }, 10000));

  EXPECT_EQ(states, QList<int>{HttpTransfer::icResponseCompleted});
  EXPECT_FALSE(executingInHandler);
  EXPECT_EQ(http.statusCode(), 200);
  EXPECT_TRUE(http.isComplete());
  EXPECT_TRUE(http.succeeded());
  EXPECT_EQ(http.errorText(), "");
  const QString headers = http.responseHeaders();
  EXPECT_TRUE(headers.startsWith("HTTP/1.1 200 OK\r\n")) << headers.toStdString();
  EXPECT_TRUE(headers.contains("\r\nContent-Length: 5000\r\n")) << headers.toStdString();
  EXPECT_TRUE(headers.endsWith("\r\n"));
  // Header lookup ignores case, and an absent header gives an empty string rather than a failure.
  EXPECT_EQ(http.responseHeader("Content-length"), "5000");
  EXPECT_EQ(http.responseHeader("CONTENT-TYPE"), "image/bmp");
  EXPECT_EQ(http.responseHeader("X-Missing"), "");

  // One piece of 100 bytes first, then body() reads the other 4900 in pieces of at most 1024;
  // together they must be the file byte for byte.
  EXPECT_EQ(http.getChunk(100).size(), 100);
  EXPECT_EQ(QByteArray(file.first(100)) + body(), file);
  EXPECT_TRUE(http.getChunk().isEmpty());
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_TRUE(server.requests().at(0).startsWith("GET /files/tiles0.bmp HTTP/1.1\r\n"));
}

TEST_F(Transfer, TheBodyIsExactlyTheBytesTheServerSent) {
  const QByteArray packed = Bytes(3000);
  // Qt unpacks a compressed body only when it asked for compression itself; the file must stay as served.
  server.serve("/compressed", packed, 200, "OK", {"Content-Encoding: gzip"});
  server.serveUntilClose("/unsized", packed);
  server.serve("/empty", "");
  const struct {
    const char* path;
    QByteArray expected;
  } cases[] = {{"/compressed", packed}, {"/unsized", packed}, {"/empty", {}}};
  for (const auto& c : cases) {
    // The same transfer serves every case, so states is cleared to judge only this request.
    states.clear();
    ASSERT_TRUE(run(server.url(c.path))) << c.path;
    EXPECT_EQ(states, QList<int>{HttpTransfer::icResponseCompleted}) << c.path;
    EXPECT_TRUE(http.succeeded()) << c.path;
    EXPECT_EQ(body(), c.expected) << c.path;
  }
}

// /missing.txt is never served; the table expects the fixture to answer it with a 404 page.
TEST_F(Transfer, AnErrorPageIsACompletedResponseButNoSuccess) {
  server.serve("/gone", "<html>gone</html>", 500, "Internal Server Error");
  server.serve("/secret", "<html>no</html>", 403, "Forbidden");
  const struct {
    const char* path;
    int status;
    const char* statusLine;
    QByteArray page;
  } cases[] = {
      {"/missing.txt", 404, "HTTP/1.1 404 Not Found\r\n", "<html>not here</html>"},
      {"/gone", 500, "HTTP/1.1 500 Internal Server Error\r\n", "<html>gone</html>"},
      {"/secret", 403, "HTTP/1.1 403 Forbidden\r\n", "<html>no</html>"},
  };
  for (const auto& c : cases) {
    states.clear();
    ASSERT_TRUE(run(server.url(c.path))) << c.path;
    EXPECT_EQ(states, QList<int>{HttpTransfer::icResponseCompleted}) << c.path;
    EXPECT_EQ(http.statusCode(), c.status) << c.path;
    EXPECT_TRUE(http.responseHeaders().startsWith(c.statusLine)) << c.path;
    EXPECT_TRUE(http.isComplete()) << c.path;
    // Completion means a whole response arrived; success also depends on its status, so an error
    // page is complete but not successful.
    EXPECT_FALSE(http.succeeded()) << c.path;
    EXPECT_EQ(body(), c.page) << c.path;
  }
}

TEST_F(Transfer, FollowsRedirectsToWebAddressesOnlyAndAtMostSoManyHops) {
  // Two hops allowed: /twice goes to /relative and then /new.ini, which is exactly two.
  http.setMaxRedirects(2);
  server.serve("/new.ini", "[ServerInfo]");
  server.redirect("/relative", "/new.ini");
  server.redirect("/absolute", server.url("/new.ini").toLatin1(), 301);
  server.redirect("/twice", "/relative", 307);
  server.redirect("/loop", "/loop");
  server.redirect("/file", "file:///etc/passwd");
  server.redirect("/ftp", "ftp://127.0.0.1/new.ini");
  server.redirect("/data", "data:text/plain,hi");
  const struct {
    const char* path;
    bool followed;
  } cases[] = {
      {"/relative", true}, {"/absolute", true}, {"/twice", true},
      {"/loop", false},    {"/file", false},    {"/ftp", false}, {"/data", false},
  };
  for (const auto& c : cases) {
    states.clear();
    ASSERT_TRUE(run(server.url(c.path))) << c.path;
    if (c.followed) {
      EXPECT_EQ(states, QList<int>{HttpTransfer::icResponseCompleted}) << c.path;
      EXPECT_TRUE(http.succeeded()) << c.path;
      EXPECT_EQ(body(), "[ServerInfo]") << c.path;
    } else {
      // A refused redirect ends in icError with nothing to read, not in a completed response
      // carrying the redirect.
      EXPECT_EQ(states, QList<int>{HttpTransfer::icError}) << c.path;
      EXPECT_FALSE(http.isComplete()) << c.path;
      EXPECT_TRUE(body().isEmpty()) << c.path;
      EXPECT_FALSE(http.errorText().isEmpty()) << c.path;
    }
  }
  // The loop was asked once and then twice more, never a fourth time.
  const auto& asked = server.requests();
  // The first request plus the two hops allowed makes three; the third redirect is refused rather
  // than followed.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [](const QByteArray& r) { return r.startsWith("GET /loop "); }),
            3);
}

TEST_F(Transfer, RefusesEveryAddressButHttpAndHttps) {
  // Schemes other than http and https, an address with no scheme, one with no host, and empty or
  // blank text.
  const QString refused[] = {
      "file:///etc/passwd", QStringLiteral("ftp://127.0.0.1:%1/x").arg(server.port()), "data:text/plain,hi",
      "javascript:alert(1)", "gopher://127.0.0.1/", "127.0.0.1/UpdaterServ.ini", "http://", "", "   ",
  };
  for (const QString& url : refused) {
    states.clear();
    EXPECT_FALSE(http.execute(url)) << url.toStdString();
    EXPECT_FALSE(http.stillExecuting()) << url.toStdString();
    EXPECT_FALSE(http.errorText().isEmpty()) << url.toStdString();
    // Pumping events proves no state is emitted later from a queued event either.
    platform::DoEvents();
    EXPECT_TRUE(states.isEmpty()) << url.toStdString();
    EXPECT_EQ(http.statusCode(), 0);
  }
  // Not one of the refused addresses reached the server.
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Transfer, ASilentServerRunsIntoTheIdleTimeout) {
  // 150 ms of silence is enough to end a transfer in this test.
  http.setIdleTimeout(150);
  server.stall("/stalled", Bytes(1000), 10);
  server.ignore("/silent");
  const struct {
    const char* path;
    int status;  // what arrived before the silence
  } cases[] = {{"/stalled", 200}, {"/silent", 0}};
  for (const auto& c : cases) {
    states.clear();
    ASSERT_TRUE(run(server.url(c.path))) << c.path;
    EXPECT_EQ(states, QList<int>{HttpTransfer::icError}) << c.path;
    EXPECT_EQ(http.statusCode(), c.status) << c.path;
    EXPECT_FALSE(http.isComplete()) << c.path;
    EXPECT_FALSE(http.succeeded()) << c.path;
    // After an error no body is handed out, even when bytes had already arrived.
    EXPECT_TRUE(http.getChunk().isEmpty()) << c.path;
  }
}

TEST_F(Transfer, AConnectionThatEndsEarlyIsNoCompleteResponse) {
  server.dropMidBody("/cut.rar", Bytes(2000), 700);
  server.dropMidBody("/cut404", Bytes(2000), 700, 404, "Not Found");
  server.hangUp("/hangup");
  QTcpServer closed;
  // Port 0 lets the system pick a free port; closing the server right after leaves an address
  // where nothing listens, so the connection is refused.
  closed.listen(QHostAddress::LocalHost, 0);
  const QString nobodyListens = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
  closed.close();
  const struct {
    QString url;
    int status;
  } cases[] = {
      {server.url("/cut.rar"), 200},
      {server.url("/cut404"), 404},
      {server.url("/hangup"), 0},
      {nobodyListens, 0},
  };
  for (const auto& c : cases) {
    states.clear();
    ASSERT_TRUE(run(c.url)) << c.url.toStdString();
    EXPECT_EQ(states, QList<int>{HttpTransfer::icError}) << c.url.toStdString();
    EXPECT_EQ(http.statusCode(), c.status) << c.url.toStdString();
    EXPECT_FALSE(http.isComplete()) << c.url.toStdString();
    // A cut-off body is not handed out, whatever the status that came before it.
    EXPECT_TRUE(http.getChunk().isEmpty()) << c.url.toStdString();
  }
}

TEST_F(Transfer, ABodyAboveTheBoundIsRefused) {
  // The bound is inclusive: /fits sends exactly 1000 bytes and completes, while both 5000-byte
  // bodies fail, whether or not their size is announced up front.
  http.setMaxBodySize(1000);
  server.serve("/announced", Bytes(5000));
  server.serveUntilClose("/unannounced", Bytes(5000));
  server.serve("/fits", Bytes(1000));
  const struct {
    const char* path;
    int state;
  } cases[] = {
      {"/announced", HttpTransfer::icError},
      {"/unannounced", HttpTransfer::icError},
      {"/fits", HttpTransfer::icResponseCompleted},
  };
  for (const auto& c : cases) {
    states.clear();
    ASSERT_TRUE(run(server.url(c.path))) << c.path;
    EXPECT_EQ(states, QList<int>{c.state}) << c.path;
    // A refused body gives nothing at all, not its first 1000 bytes.
    EXPECT_EQ(body().size(), c.state == HttpTransfer::icError ? 0 : 1000) << c.path;
  }
}

TEST_F(Transfer, CancelAndANewRequestEndTheOldOneWithoutAState) {
  server.stall("/stalled", Bytes(1000), 10);
  server.serve("/next", "next");

  ASSERT_TRUE(http.execute(server.url("/stalled")));
  // Waiting for the status makes cancel interrupt a response in progress, not one that has yet to
  // start.
  ASSERT_TRUE(platform::WaitUntil([this] { return http.statusCode() == 200; }, 10000));
  http.cancel();
  EXPECT_FALSE(http.stillExecuting());
  // Cancel clears what had arrived, so nothing of the old response remains to be read.
  EXPECT_EQ(http.statusCode(), 0);
  EXPECT_EQ(http.responseHeaders(), "");

  ASSERT_TRUE(http.execute(server.url("/stalled")));
  ASSERT_TRUE(platform::WaitUntil([this] { return http.statusCode() == 200; }, 10000));
  // A new request while /stalled still runs replaces it; states is never cleared, so the single
  // completed state also shows that neither the cancel nor the replacement emitted one.
  ASSERT_TRUE(run(server.url("/next")));
  EXPECT_EQ(states, QList<int>{HttpTransfer::icResponseCompleted});
  EXPECT_EQ(body(), "next");
}

TEST_F(Transfer, AHandlerMayLetEventsRunWhileItReadsTheBody) {
  // The updater's handler pumps events after every piece; a wait for the end of the transfer that runs in
  // one of those events must not hang on the handler beneath it.
  const QByteArray file = Bytes(4000);
  server.serve("/file", file);
  QByteArray written;
  bool nestedWaitEnded = false;
  QObject::connect(&http, &HttpTransfer::stateChanged, &http, [&](int state) {
    if (state != HttpTransfer::icResponseCompleted) {
      return;
    }
    // The handler runs with stillExecuting already false, so this nested wait returns at once
    // instead of waiting on the handler beneath it.
    nestedWaitEnded = platform::WaitUntil([this] { return !http.stillExecuting(); }, 1000);
    for (QByteArray piece = http.getChunk(1024); !piece.isEmpty(); piece = http.getChunk(1024)) {
      written += piece;
      // Events run between pieces, as in the updater, and must not disturb the reading that
      // remains.
      platform::DoEvents();
    }
  });
  ASSERT_TRUE(run(server.url("/file")));
  EXPECT_TRUE(nestedWaitEnded);
  EXPECT_EQ(written, file);
}

}  // namespace

namespace {

// A plain function can be a Qt message handler but a capturing lambda cannot, so the messages go
// to a global list.
QStringList qtMessages;
void CollectQtMessage(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& message) {
  qtMessages << message;
}

// Requests that follow one another with no events between (movie addresses in one read of the socket), those
// before to a port that refuses them: each ends the one before without a word of Qt's on the terminal (aborting
// them made Qt warn that a reply's error "must only be called once").
TEST_F(Transfer, RequestsRightAfterOneAnotherEndTheOnesBeforeQuietly) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString refused = QStringLiteral("http://127.0.0.1:%1/x.swf").arg(closed.serverPort());
  closed.close();
  server.serve("/b.swf", "second");
  qtMessages.clear();
  const QtMessageHandler before = qInstallMessageHandler(&CollectQtMessage);
  // Forty rounds repeat the race between ended replies and new requests often enough to bring out
  // a warning.
  for (int round = 0; round < 40; ++round) {
    states.clear();
    for (int i = 0; i < 3; ++i) {
      // Three requests with no events between them; each one ends the one before it.
      ASSERT_TRUE(http.execute(refused));
    }
    ASSERT_TRUE(run(server.url("/b.swf")));
    // Only the request waited for reports a state; none of the refused ones that were replaced
    // does.
    EXPECT_EQ(states, QList<int>{HttpTransfer::icResponseCompleted});
    EXPECT_EQ(body(), "second");
  }
  // What Qt still had to say of the requests ended comes with their replies' end, before this state.
  http.execute(refused);
  ASSERT_TRUE(platform::WaitUntil([this] { return !http.stillExecuting(); }, 10000));
  // The previous handler is restored before the check, so later tests log as usual.
  qInstallMessageHandler(before);
  EXPECT_TRUE(qtMessages.isEmpty()) << qtMessages.join(u'\n').toStdString();
}

}  // namespace
