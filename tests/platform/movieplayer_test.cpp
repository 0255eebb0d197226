// The movie player on movie files built here: the header read as its signature says, and the clock that runs the
// frames on the program's tick.
#include "moviefiles.h"
#include "platform/movieplayer.h"
#include "platform/tickcount.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>

#include <cstdlib>
#include <functional>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using moviefiles::Lzma;
using moviefiles::Plain;
using moviefiles::Zlib;

TEST(MovieHeader, HeadersReadAsTheirSignatureSays) {
  const struct {
    const char* name;
    QByteArray file;
    std::optional<double> rate;
    int frames;
  } cases[] = {
      {"plain", Plain(24 << 8, 100), 24.0, 100},
      {"zlib", Zlib((30 << 8) | 128, 7), 30.5, 7},
      {"lzma", Lzma(12 << 8, 300), 12.0, 300},
      {"rate 0", Plain(0, 5), 0.0, 5},
      {"truncated", Plain(24 << 8, 100).left(14), std::nullopt, 0},
      {"truncated zlib", Zlib(24 << 8, 100).left(10), std::nullopt, 0},
      {"bad signature", QByteArray("XWS") + Plain(24 << 8, 100).mid(3), std::nullopt, 0},
      {"empty", QByteArray(), std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const std::optional<platform::MovieHeader> header = platform::ReadMovieHeader(c.file);
    ASSERT_EQ(header.has_value(), c.rate.has_value()) << c.name;
    if (header) {
      EXPECT_EQ(header->frameRate, *c.rate) << c.name;
      EXPECT_EQ(header->frameCount, c.frames) << c.name;
    }
  }
}

TEST(MoviePlayer, TheClockRunsOnTheTickAndHoldsAtTheLastFrame) {
  platform::ManualTickSource clock(5000);
  QTemporaryDir dir;
  const struct {
    QByteArray file;
    std::uint32_t after;
    int frame;
  } cases[] = {
      {Plain(24 << 8, 100), 500, 12}, {Plain(24 << 8, 100), 60000, 99}, {Plain(0, 100), 1000, 12},
      {Plain(24 << 8, 1), 5000, 0},   {QByteArray("junk"), 5000, 0},
  };
  for (const auto& c : cases) {
    QFile file(dir.filePath(QStringLiteral("m.swf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.file);
    file.close();
    platform::MoviePlayer player;
    player.loadMovie(0, file.fileName());
    player.play();
    clock.advance(c.after);
    EXPECT_EQ(player.currentFrame(), c.frame) << c.after;
    player.stop();
    clock.advance(10000);
    EXPECT_EQ(player.currentFrame(), c.frame);
    player.setFrameNum(0);
    EXPECT_EQ(player.currentFrame(), 0);
  }
}

}  // namespace

namespace {

using moviefiles::ActionScript3;
using moviefiles::Background;
using moviefiles::DoAction;
using moviefiles::Movie;
using moviefiles::ReadTag;
using moviefiles::StopAction;
using moviefiles::Tag;
using moviefiles::Tags;

constexpr int kShowFrame = 1;
constexpr int kDoAction = 12;

// The actions of a frame report: push the report's text, trace it, end.
QByteArray Report(int frame) {
  const QByteArray text = QByteArray(platform::kFrameReportPrefix) + QByteArray::number(frame);
  QByteArray actions("\x96", 1);
  actions.append(static_cast<char>(text.size() + 2)).append('\0').append('\0');
  return actions + text + QByteArray("\0\x26\0", 3);
}

std::uint32_t Le32At(const QByteArray& b, int at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    v = v << 8 | static_cast<std::uint8_t>(b.at(at + i));
  }
  return v;
}

// The tags as "code:body" lines, a frame report as "report N" and a frame's end as "frame".
QStringList Described(const QList<ReadTag>& tags) {
  QStringList lines;
  for (const ReadTag& tag : tags) {
    if (tag.code == kShowFrame) {
      lines << QStringLiteral("frame");
      continue;
    }
    bool report = false;
    for (int frame = 1; frame < 100 && !report; ++frame) {
      if (tag.code == kDoAction && tag.body == Report(frame)) {
        lines << QStringLiteral("report %1").arg(frame);
        report = true;
      }
    }
    if (!report) {
      lines << QStringLiteral("%1:%2").arg(tag.code).arg(QString::fromLatin1(tag.body.toHex()));
    }
  }
  return lines;
}

TEST(FrameReports, EachFrameOfAnActionScript2MovieStartsWithItsReportHoweverItIsPacked) {
  const QByteArray big(200, 'x');  // a tag in the long form
  const QList<QByteArray> frames = {Background(1, 2, 3) + DoAction(StopAction()), Tag(777, big), {}};
  const QByteArray plain = Movie(24 << 8, frames);
  const QString stop = QStringLiteral("12:%1").arg(QString::fromLatin1(DoAction(StopAction()).mid(2).toHex()));
  const QStringList expected = {QStringLiteral("report 1"),
                                QStringLiteral("9:010203"),
                                stop,
                                QStringLiteral("frame"),
                                QStringLiteral("report 2"),
                                QStringLiteral("777:") + QString::fromLatin1(big.toHex()),
                                QStringLiteral("frame"),
                                QStringLiteral("report 3"),
                                QStringLiteral("frame"),
                                QStringLiteral("0:")};
  for (const char* signature : {"FWS", "CWS", "ZWS"}) {
    const QByteArray movie = Movie(24 << 8, frames, {}, signature, signature[0] == 'Z' ? 13 : 8);
    const std::optional<QByteArray> reporting = platform::WithFrameReports(movie);
    ASSERT_TRUE(reporting) << signature;
    // Uncompressed, its version and its stage, rate and count kept, its length what it is.
    EXPECT_EQ(reporting->left(3), QByteArray("FWS")) << signature;
    EXPECT_EQ(reporting->at(3), movie.at(3)) << signature;
    EXPECT_EQ(Le32At(*reporting, 4), static_cast<std::uint32_t>(reporting->size())) << signature;
    EXPECT_EQ(reporting->mid(8, 13), plain.mid(8, 13)) << signature;
    EXPECT_EQ(Described(Tags(*reporting)), expected) << signature;
    const std::optional<platform::MovieHeader> header = platform::ReadMovieHeader(*reporting);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frameCount, 3);
  }
}

TEST(FrameReports, TheFileAttributesStayFirstAndAStartFrameJumpsAfterTheFirstFramesOwnScripts) {
  const QByteArray attributes = Tag(69, QByteArray("\x01\0\0\0", 4));  // no ActionScript 3
  const QByteArray movie = Movie(12 << 8, {DoAction(StopAction()), {}, {}}, attributes);
  const std::optional<QByteArray> reporting = platform::WithFrameReports(movie, 2);
  ASSERT_TRUE(reporting);
  const QList<ReadTag> tags = Tags(*reporting);
  ASSERT_GE(tags.size(), 5);
  EXPECT_EQ(tags[0].code, 69);
  EXPECT_EQ(tags[0].body, attributes.mid(2));
  EXPECT_EQ(tags[1].body, Report(1));
  EXPECT_EQ(tags[2].body, DoAction(StopAction()).mid(2));
  EXPECT_EQ(tags[3].code, kDoAction);
  EXPECT_EQ(tags[3].body, QByteArray("\x81\x02\x00\x02\x00\x06\x00", 7));  // gotoAndPlay of frame 2 (from 0)
  EXPECT_EQ(tags[4].code, kShowFrame);
  // Without a start frame, no jump.
  EXPECT_EQ(Tags(*platform::WithFrameReports(movie)).size(), tags.size() - 1);
}

TEST(FrameReports, MoviesWhoseFramesCannotBeReportedAreLeftToTheClock) {
  const QByteArray good = Movie(12 << 8, {{}, {}});
  // The second frame's tag announces more than the file holds (short and long form).
  const QByteArray runsPast = Movie(12 << 8, {{}, Tag(777, QByteArray(10, 'x'))}).chopped(4 + 7);
  const QByteArray longTagPast = Movie(12 << 8, {{}, Tag(777, QByteArray(100, 'x'))}).chopped(4 + 60);
  QByteArray brokenZlib = Movie(12 << 8, {{}, {}}, {}, "CWS");
  brokenZlib[10] = static_cast<char>(brokenZlib[10] ^ 0x55);
  QByteArray huge = good;
  huge.replace(4, 4, moviefiles::Le32(300u << 20));
  const struct {
    const char* name;
    QByteArray movie;
  } cases[] = {
      {"ActionScript 3", Movie(24 << 8, {{}, {}}, ActionScript3(), "FWS", 10)},
      {"ActionScript 3 packed", Movie(24 << 8, {{}, {}}, ActionScript3(), "ZWS", 13)},
      {"no frames", Movie(24 << 8, {})},
      {"a tag past the end", runsPast},
      {"a long tag past the end", longTagPast},
      {"broken zlib", brokenZlib},
      {"above 256 MiB", huge},
      {"not a movie", QByteArray("GIF89a and more bytes")},
      {"header only", good.left(12)},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(platform::WithFrameReports(c.movie)) << c.name;
  }
  EXPECT_TRUE(platform::WithFrameReports(good));
}

// A movie of more frame ends than its header can count would gain a report for each (a few bytes of frame ends
// packed into kilobytes become gigabytes): it is left to the clock, and the walk ends there.
TEST(FrameReports, AMovieWhoseReportsWouldPassTheBoundIsLeftToTheClock) {
  for (const char* signature : {"FWS", "CWS", "ZWS"}) {
    SCOPED_TRACE(signature);
    const QList<QByteArray> most(0xFFFF);
    const std::optional<QByteArray> counted = platform::WithFrameReports(Movie(12 << 8, most, {}, signature, 13));
    ASSERT_TRUE(counted);
    EXPECT_EQ(Tags(*counted).size(), 2 * 0xFFFF + 1);
    const QList<QByteArray> more(0xFFFF + 1);
    EXPECT_FALSE(platform::WithFrameReports(Movie(12 << 8, more, {}, signature, 13)));
  }
}

// `movie` stating `length` as its unpacked length.
QByteArray Claiming(QByteArray movie, std::uint32_t length) {
  movie.replace(4, 4, moviefiles::Le32(length));
  return movie;
}

// An LZMA movie whose properties state the dictionary `size`.
QByteArray WithDictionary(QByteArray movie, std::uint32_t size) {
  movie.replace(12 + 1, 4, moviefiles::Le32(size));
  return movie;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Limits this process's address space to what it holds now and `allowance` bytes more.
void AllowOnly(std::uint64_t allowance) {
  QFile statm(QStringLiteral("/proc/self/statm"));
  std::uint64_t pages = 0;
  if (statm.open(QIODevice::ReadOnly)) {
    pages = statm.readAll().split(' ').value(0).toULongLong();
  }
  const auto limit = static_cast<rlim_t>(pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) + allowance);
  const rlimit bound{limit, limit};
  setrlimit(RLIMIT_AS, &bound);
}

// A movie's stated length and dictionary choose no memory: the header and the reports of movies that state the
// limit and large dictionaries are read by a process that may take only half the limit more, and a dictionary above
// what any movie needs is refused.
TEST(FrameReports, TheMemoryTakenFollowsTheDataNotWhatTheFileStates) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "the address sanitizer's own reservations need no address-space limit";
  }
  const QByteArray zws = Movie(12 << 8, {{}, {}, {}}, {}, "ZWS", 13);
  const QByteArray cws = Movie(12 << 8, {{}, {}, {}}, {}, "CWS", 10);
  const auto claimed = static_cast<std::uint32_t>(platform::kMaxReportedBytes - 1);
  const struct {
    const char* what;
    std::function<bool()> read;
  } cases[] = {
      {"the header of an LZMA movie of a 200 MiB dictionary",
       [&] { return platform::ReadMovieHeader(WithDictionary(zws, 200u << 20)).has_value(); }},
      {"the reports of an LZMA movie of a 200 MiB dictionary that states the limit",
       [&] { return platform::WithFrameReports(Claiming(WithDictionary(zws, 200u << 20), claimed)).has_value(); }},
      {"the reports of a zlib movie that states the limit",
       [&] { return platform::WithFrameReports(Claiming(cws, claimed)).has_value(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          AllowOnly(static_cast<std::uint64_t>(platform::kMaxReportedBytes / 2));
          std::_Exit(c.read() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
  EXPECT_FALSE(platform::ReadMovieHeader(WithDictionary(zws, 0xFFFFFFFFu)));
  EXPECT_FALSE(platform::WithFrameReports(WithDictionary(zws, 0xFFFFFFFFu)));
  EXPECT_TRUE(platform::ReadMovieHeader(WithDictionary(zws, 256u << 20)));
}

// A screen that shows nothing and tells what the test makes it tell.
class FakeScreen final : public platform::MovieScreen {
 public:
  using MovieScreen::MovieScreen;
  void showMovie(const platform::PreparedMovie& movie, bool /*playing*/) override {
    ++shown;
    given = movie;
  }
  void setPlaying(bool /*playing*/) override {}
  void goToFrame(int frame, bool /*playing*/) override { wentTo << frame; }
  int shown = 0;
  platform::PreparedMovie given;
  QList<int> wentTo;
};

// The movie is rewritten off the program's thread: the screen gets it once that is done.
bool WaitGiven(const FakeScreen& screen, int times = 1) {
  return QTest::qWaitFor([&] { return screen.shown >= times; }, 30'000);
}

// A 48-frame movie at 12 a second in `dir`, shown on fake screens.
QString FakeScreenMovie(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("m.swf"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(Plain(12 << 8, 48));
  }
  platform::SetMovieScreenFactory([](QWidget* parent) -> platform::MovieScreen* { return new FakeScreen(parent); });
  return path;
}

TEST(MoviePlayer, AMovieThatReportsItsFramesIsAtItsOwnFrameAndTheOthersAtTheClocks) {
  platform::ManualTickSource clock(5000);
  QTemporaryDir dir;
  const QString path = FakeScreenMovie(dir);
  QWidget place;
  for (const bool reports : {true, false}) {
    platform::MoviePlayer player;
    auto* screen = static_cast<FakeScreen*>(player.attachScreen(&place));
    ASSERT_NE(screen, nullptr);
    player.loadMovie(0, path);
    player.play();
    ASSERT_TRUE(WaitGiven(*screen));
    ASSERT_EQ(screen->shown, 1);
    emit screen->started(48, 12, reports);
    EXPECT_EQ(player.followsMovie(), reports);
    clock.advance(2000);
    EXPECT_EQ(player.currentFrame(), reports ? 0 : 24) << reports;
    emit screen->frameReached(0);
    clock.advance(60'000);  // far past the header's 4 seconds
    EXPECT_EQ(player.currentFrame(), reports ? 0 : 47) << reports;
    emit screen->frameReached(5);
    EXPECT_EQ(player.currentFrame(), reports ? 5 : 47) << reports;
    emit screen->frameReached(900);
    EXPECT_EQ(player.currentFrame(), 47) << reports;
    // Another frame takes the movie's picture there when it reports its frames; frame 0 takes any back.
    player.setFrameNum(20);
    EXPECT_EQ(player.currentFrame(), 20) << reports;
    player.setFrameNum(0);
    EXPECT_EQ(screen->wentTo, reports ? QList<int>({20, 0}) : QList<int>({0})) << reports;
    // A report of the movie before is not one of the next.
    player.loadMovie(0, path);
    emit screen->frameReached(30);
    EXPECT_FALSE(player.followsMovie());
    EXPECT_EQ(player.currentFrame(), 0);
    delete screen;
  }
  platform::SetMovieScreenFactory(nullptr);
}

// A movie that should report its frames and says nothing at all (its scripts never ran) is not left at frame 0
// for good: after a silence the clock counts it from its start, until it speaks.
TEST(MoviePlayer, AReportingMovieThatStaysSilentIsCountedByTheClock) {
  platform::ManualTickSource clock(5000);
  QTemporaryDir dir;
  const QString path = FakeScreenMovie(dir);
  QWidget place;
  {
    platform::MoviePlayer player;
    auto* screen = static_cast<FakeScreen*>(player.attachScreen(&place));
    ASSERT_NE(screen, nullptr);
    player.loadMovie(0, path);
    player.play();
    ASSERT_TRUE(WaitGiven(*screen));
    emit screen->started(48, 12, true);
    clock.advance(platform::MoviePlayer::kMovieSilenceMs - 1);
    EXPECT_TRUE(player.followsMovie());
    EXPECT_EQ(player.currentFrame(), 0);
    clock.advance(1);
    EXPECT_FALSE(player.followsMovie());
    EXPECT_EQ(player.currentFrame(), 47);  // 12 a second from the start: past the last frame
    emit screen->frameReached(3);
    EXPECT_TRUE(player.followsMovie());
    EXPECT_EQ(player.currentFrame(), 3);
    delete screen;
  }
  platform::SetMovieScreenFactory(nullptr);
}

// What the rewritings of this process held at most, and how many started: the watch runs on the rewriting's
// thread.
std::atomic<qsizetype> peakHeld{0};
std::atomic<int> rewrites{0};
void WatchRewriting(qsizetype held) {
  if (held == 0) {
    ++rewrites;
  }
  qsizetype was = peakHeld.load();
  while (held > was && !peakHeld.compare_exchange_weak(was, held)) {
  }
}

// A zlib movie whose body is `bytes` long, in `frames` frames (the first holding one long tag of the rest): a few
// hundred kilobytes on disk whatever its body.
QByteArray BigMovie(qsizetype bytes, int frames) {
  QList<QByteArray> tags(frames);
  const qsizetype rest = bytes - 13 - 2 * frames - 2 - 6;  // the stage, rate and count, the frame ends, the end tag
  tags[0] = Tag(777, QByteArray(rest, 'x'));
  return Movie(12 << 8, tags, {}, "CWS", 10);
}

// A movie of two frames whose zlib data goes on past its stated length to `bytes` more.
QByteArray GoingOnPastItsLength(qsizetype bytes) {
  const QByteArray plain = Movie(12 << 8, {{}, {}});
  return plain.left(8).replace(0, 3, "CWS") + moviefiles::Deflate(plain.mid(8) + QByteArray(bytes, '\0'));
}

// A movie near the limit holds its body and its output once each, and one that would pass it is refused before its
// output is built (its body alone held), or before anything is unpacked when its header states more; a smaller
// limit, as the fuzz target sets, bounds the same way.
TEST(FrameReports, AMovieNearTheLimitHoldsItsBodyAndOutputOnceAndOnePastItBuildsNothing) {
  constexpr qsizetype kLimit = platform::kMaxReportedBytes;
  constexpr qsizetype kSmall = qsizetype{1} << 20;
  const struct {
    const char* what;
    qsizetype limit;
    QByteArray movie;
    bool rewritten;
    qsizetype mostHeld;
  } cases[] = {
      // 1 000 reports of some 30 bytes fit in the last 64 KiB; 3 000 do not.
      {"just under the limit", kLimit, BigMovie(kLimit - (64 << 10), 1000), true, 2 * kLimit},
      {"past it with its reports", kLimit, BigMovie(kLimit - (64 << 10), 3000), false, kLimit},
      {"stating more than the limit", kLimit, Claiming(Movie(12 << 8, {{}}, {}, "CWS"), kLimit + 1), false, 0},
      {"its data going on past the limit", kLimit, GoingOnPastItsLength(kLimit), false, 1 << 20},
      {"just under a small limit", kSmall, BigMovie(kSmall - (8 << 10), 100), true, 2 * kSmall},
      {"past a small limit with its reports", kSmall, BigMovie(kSmall - (8 << 10), 1000), false, kSmall},
  };
  platform::SetMovieRewriteWatch(&WatchRewriting);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peakHeld = 0;
    platform::FrameReportLimits limits;
    limits.maxBytes = c.limit;
    const platform::ReportedMovie reported = platform::RewriteWithFrameReports(c.movie, limits);
    EXPECT_EQ(!reported.movie.isEmpty(), c.rewritten) << reported.refusal.toStdString();
    EXPECT_LE(reported.movie.size(), c.limit);
    EXPECT_LE(peakHeld.load(), c.mostHeld);
    if (c.rewritten) {
      EXPECT_GE(peakHeld.load(), 2 * reported.movie.size() - (c.limit / 8));  // the body beside the output
    } else {
      EXPECT_TRUE(reported.tooLarge);
    }
  }
  platform::SetMovieRewriteWatch(nullptr);
}

QSemaphore eventHandled;
std::atomic<bool> heardEvent{false};
// Holds the first rewriting until the program's thread has handled an event posted before it started.
void HoldUntilTheEventIsHandled(qsizetype held) {
  WatchRewriting(held);
  if (held == 0 && rewrites == 1) {
    heardEvent = eventHandled.tryAcquire(1, 20'000);
  }
}

// The movie is rewritten once per showing, off the program's thread: an event posted as the movie loads is handled
// while the rewriting runs, and going to a frame, or back to frame 0 as the window does at the end, does not
// rewrite it again.
TEST(MoviePlayer, AMovieIsRewrittenOncePerShowingOffTheProgramsThread) {
  platform::ManualTickSource clock(5000);
  QTemporaryDir dir;
  const QString path = FakeScreenMovie(dir);
  const QByteArray movie = Movie(12 << 8, QList<QByteArray>(48));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(movie);
  file.close();
  const std::optional<QByteArray> rewritten = platform::WithFrameReports(movie);
  ASSERT_TRUE(rewritten);
  QWidget place;
  rewrites = 0;
  platform::SetMovieRewriteWatch(&HoldUntilTheEventIsHandled);
  {
    platform::MoviePlayer player;
    auto* screen = static_cast<FakeScreen*>(player.attachScreen(&place));
    ASSERT_NE(screen, nullptr);
    QTimer::singleShot(0, [] { eventHandled.release(); });
    player.loadMovie(0, path);
    player.play();
    ASSERT_TRUE(WaitGiven(*screen));
    EXPECT_TRUE(heardEvent);
    EXPECT_TRUE(screen->given.reportsFrames);
    EXPECT_EQ(screen->given.bytes, *rewritten);
    emit screen->started(48, 12, true);
    player.setFrameNum(20);
    player.stop();
    player.setFrameNum(0);
    EXPECT_EQ(screen->wentTo, QList<int>({20, 0}));
    EXPECT_EQ(rewrites, 1);
    player.loadMovie(0, path);
    ASSERT_TRUE(WaitGiven(*screen, 2));
    EXPECT_EQ(rewrites, 2);
    delete screen;
  }
  platform::SetMovieRewriteWatch(nullptr);
  platform::SetMovieScreenFactory(nullptr);
}

QStringList warned;
void KeepWarning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
  if (type == QtWarningMsg) {
    warned << message;
  }
}

// Each movie the rewriting refuses, shown without its reports or not at all, and each header refused, says so in
// one line on the terminal naming the file and the reason; a movie rewritten says nothing.
TEST(MoviePlayer, AMovieRefusedOrShownWithoutItsReportsSaysSoInOneLine) {
  platform::ManualTickSource clock(5000);
  QTemporaryDir dir;
  FakeScreenMovie(dir);
  const QByteArray runsPast = Movie(12 << 8, {{}, Tag(777, QByteArray(10, 'x'))}).chopped(4 + 7);
  const struct {
    const char* name;
    QByteArray movie;
    const char* line;  // nothing for a movie that says nothing
    bool given;        // to the screen
  } cases[] = {
      {"as3.swf", Movie(24 << 8, {{}, {}}, ActionScript3(), "CWS", 10),
       "Movie as3.swf shown without its frame reports, its frames counted by the clock: it is an ActionScript 3 "
       "movie",
       true},
      {"frames.swf", Movie(12 << 8, QList<QByteArray>(0xFFFF + 1), {}, "CWS"),
       "Movie frames.swf shown without its frame reports, its frames counted by the clock: it has more than 65535 "
       "frames",
       true},
      {"past.swf", runsPast,
       "Movie past.swf shown without its frame reports, its frames counted by the clock: its tags run past its end",
       true},
      {"big.swf", Claiming(Movie(12 << 8, {{}}, {}, "CWS"), platform::kMaxReportedBytes + 1),
       "Movie big.swf not shown: it states 33554433 bytes unpacked, more than 32 MiB", false},
      {"reports.swf", BigMovie(platform::kMaxReportedBytes - (64 << 10), 3000),
       "Movie reports.swf not shown: it would pass 32 MiB with its frame reports", false},
      {"trailing.swf", GoingOnPastItsLength(platform::kMaxReportedBytes),
       "Movie trailing.swf not shown: its packed data unpacks to more than 32 MiB", false},
      {"wide.swf", Movie(24 << 8, {{}, {}}, ActionScript3(), "FWS", 10) + QByteArray(platform::kMaxReportedBytes, 'x'),
       "Movie wide.swf not shown: its file is larger than 32 MiB", false},
      {"dict.swf", WithDictionary(Movie(12 << 8, {{}, {}}, {}, "ZWS", 13), 0xFFFFFFFFu),
       "Movie dict.swf not shown: its LZMA dictionary of 4294967295 bytes is above 256 MiB", false},
      {"line\nbreak.swf", QByteArray("not a movie at all"), "Movie line break.swf not shown: not a Flash movie", false},
      {"good.swf", Movie(12 << 8, {{}, {}}, {}, "CWS"), nullptr, true},
  };
  QWidget place;
  const QtMessageHandler before = qInstallMessageHandler(&KeepWarning);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    warned.clear();
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.movie);
    file.close();
    platform::MoviePlayer player;
    auto* screen = static_cast<FakeScreen*>(player.attachScreen(&place));
    player.loadMovie(0, path);
    // Done once the screen has the movie, or the line came for one it is not given.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->shown > 0 || (!c.given && !warned.isEmpty()); }, 30'000));
    QTest::qWait(50);
    EXPECT_EQ(screen->shown, c.given ? 1 : 0);
    EXPECT_EQ(warned, c.line != nullptr ? QStringList{QString::fromLatin1(c.line)} : QStringList());
    delete screen;
  }
  // A file larger than any movie the program reads whole.
  warned.clear();
  QFile huge(dir.filePath(QStringLiteral("huge.swf")));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  huge.write(Plain(12 << 8, 10));
  huge.resize(qint64{65} << 20);
  huge.close();
  {
    platform::MoviePlayer player;
    auto* screen = static_cast<FakeScreen*>(player.attachScreen(&place));
    player.loadMovie(0, huge.fileName());
    EXPECT_EQ(warned, QStringList{QStringLiteral("Movie huge.swf not shown: its file is larger than 64 MiB")});
    EXPECT_EQ(player.totalFrames(), 10);
    delete screen;
  }
  qInstallMessageHandler(before);
  platform::SetMovieScreenFactory(nullptr);
}

}  // namespace
