// The movie player on movie files built here, and the movie window opened by "flashevent".
#include "../gamewindow/gamewindowfixture.h"

#include "core/framing.h"
#include "core/helpers.h"
#include "core/settings.h"
#include "frontend/frmflash.h"
#include "frontend/frmsendgetdata.h"
#include "httpfixture.h"
#include "platform/audio.h"
#include "platform/movieplayer.h"
#include "platform/tickcount.h"

#include <QPointer>
#include <QTest>

#include <lzma.h>
#include <zlib.h>

namespace {

// The frame rectangle (15 bits a value), the rate in 8.8 and the frame count, then a tag's worth of padding.
QByteArray Body(int rate256, int frames) {
  // The nine zero bytes hold the frame rectangle: the first byte's top five bits give 15 bits a
  // value, and 5 + 4 × 15 = 65 bits fit in nine bytes with all four values zero. The rate follows
  // as fraction byte then integer byte, so (30 << 8) | 128 becomes bytes 0x80, 0x1E, which reads
  // as 30.5.
  QByteArray body(9, '\0');
  body[0] = static_cast<char>(15 << 3);
  body.append(static_cast<char>(rate256 & 0xFF)).append(static_cast<char>(rate256 >> 8));
  body.append(static_cast<char>(frames & 0xFF)).append(static_cast<char>(frames >> 8));
  body.append(QByteArray(64, '\x40'));
  return body;
}

// Little-endian byte order, low byte first: 0x12345678 becomes 78 56 34 12.
QByteArray Le32(std::uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) {
    b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  return b;
}

QByteArray Fws(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  // The length field counts the eight header bytes (signature, version byte, length) plus the
  // uncompressed body.
  return QByteArray("FWS\x0a", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) + body;
}

QByteArray Cws(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  // compressBound gives the worst-case size, compress lowers size to what it wrote, and the resize
  // trims the rest.
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  QByteArray packed(static_cast<qsizetype>(size), '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(body.constData()),
           static_cast<uLong>(body.size()));
  packed.resize(static_cast<qsizetype>(size));
  // The length field still holds the uncompressed size plus eight, not the size of the zlib data
  // that follows.
  return QByteArray("CWS\x0a", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) + packed;
}

// Raw LZMA1 data carries no header of its own. The file therefore carries, after the signature,
// the uncompressed length, the packed length and the five encoded property bytes, in that order,
// before the packed data.
QByteArray Zws(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::uint8_t props[5] = {};
  lzma_properties_encode(&filters[0], props);
  lzma_stream stream = LZMA_STREAM_INIT;
  // If the encoder cannot be set up, the result is an empty array, which reads like the "empty"
  // case below.
  if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
    return {};
  }
  QByteArray packed(4096, '\0');
  stream.next_in = reinterpret_cast<const std::uint8_t*>(body.constData());
  stream.avail_in = static_cast<std::size_t>(body.size());
  stream.next_out = reinterpret_cast<std::uint8_t*>(packed.data());
  stream.avail_out = static_cast<std::size_t>(packed.size());
  // lzma_code returns LZMA_OK while work remains and another code once the stream is finished or
  // fails. A 4096-byte buffer is far above the roughly eighty-byte body.
  while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
  }
  // What was written is the buffer size less the unused output space left in avail_out.
  packed.resize(packed.size() - static_cast<qsizetype>(stream.avail_out));
  lzma_end(&stream);
  return QByteArray("ZWS\x0d", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) +
         Le32(static_cast<std::uint32_t>(packed.size())) + QByteArray(reinterpret_cast<const char*>(props), 5) +
         packed;
}

// Each case checks presence first, then rate and count. "truncated" keeps the 8-byte header and
// only 6 body bytes, short of the 13 needed to reach the frame count. "truncated zlib" keeps just
// two bytes of the zlib stream.
TEST(MovieHeader, HeadersReadAsTheirSignatureSays) {
  const struct {
    const char* name;
    QByteArray file;
    std::optional<double> rate;
    int frames;
  } cases[] = {
      {"plain", Fws(24 << 8, 100), 24.0, 100},
      {"zlib", Cws((30 << 8) | 128, 7), 30.5, 7},
      {"lzma", Zws(12 << 8, 300), 12.0, 300},
      {"rate 0", Fws(0, 5), 0.0, 5},
      {"truncated", Fws(24 << 8, 100).left(14), std::nullopt, 0},
      {"truncated zlib", Cws(24 << 8, 100).left(10), std::nullopt, 0},
      {"bad signature", QByteArray("XWS") + Fws(24 << 8, 100).mid(3), std::nullopt, 0},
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

// Only the last path component of each opened sequence is recorded, so tests can check which music
// file was asked for. Opening always succeeds and the music never reports stopped.
class FakeMusic final : public platform::MusicPlayer {
 public:
  void closeAll() override {}
  bool openSequence(const QString& path) override {
    opened << path.section(u'/', -1);
    return true;
  }
  void playMusic() override {}
  bool musicStopped() override { return false; }
  void playMusicFromStart() override {}
  QStringList opened;
};

class Movie : public GameWindowTest {
 protected:
  // Map 1's music name is stored with spaces around it; the test that expects "tema.mid" to be
  // opened shows the name is trimmed before use.
  void SetUp() override {
    GameWindowTest::SetUp();
    platform::SetMusicDevice(&music);
    folder.write(QStringLiteral("Flashs/Intro.swf"), Fws(12 << 8, 50));
    folder.write(QStringLiteral("Flashs/a.swf"), Fws(10 << 8, 10));
    folder.write(QStringLiteral("Flashs/b.swf"), Zws(10 << 8, 20));
    folder.write(QStringLiteral("Music/tema.mid"), "MThd");
    folder.write(QStringLiteral("Music/Intro.mid"), "MThd");
    MapRecords(1).MusicFile = QStringLiteral(" tema.mid ");
    window().chkmusic->setValue(1);
    window().chksound->setValue(1);
  }
  void TearDown() override {
    // Deferred deletes are flushed so no window outlives the test, and the music device is unset
    // before the FakeMusic member is destroyed.
    frmFlash::Unload();
    platform::FlushDeferredDeletes();
    platform::SetMusicDevice(nullptr);
    IsInGame = false;
    GameWindowTest::TearDown();
  }
  static QString Config(const QString& key) { return ReadIni(QStringLiteral("CONFIG"), key, kConfigFile); }
  // Tests write '|' between fields; it is swapped for the real separator before dispatch.
  static void Handle(const QString& text) { HandleServerMessage(QString(text).replace(u'|', FieldSeparator)); }

  platform::ManualTickSource clock{1000};
  FakeMusic music;
};

// At 24 frames a second, 500 ms gives frame 12 and 60000 ms holds at frame 99. A rate of 0 still
// reaches frame 12 after one second, so a zero rate plays at 12 a second. A one-frame movie and an
// unreadable file stay at frame 0.
TEST(MoviePlayer, TheClockRunsOnTheTickAndHoldsAtTheLastFrame) {
  platform::ManualTickSource clock(5000);
  QTemporaryDir dir;
  const struct {
    QByteArray file;
    std::uint32_t after;
    int frame;
  } cases[] = {
      {Fws(24 << 8, 100), 500, 12}, {Fws(24 << 8, 100), 60000, 99}, {Fws(0, 100), 1000, 12},
      {Fws(24 << 8, 1), 5000, 0},   {QByteArray("junk"), 5000, 0},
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
    // After stop, a further 10 seconds must leave the frame unchanged.
    player.stop();
    clock.advance(10000);
    EXPECT_EQ(player.currentFrame(), c.frame);
    player.setFrameNum(0);
    EXPECT_EQ(player.currentFrame(), 0);
  }
}

// The movie turns Music and Sound off in the config while it plays. a.swf runs 10 frames at 10 a
// second, so 900 ms reaches frame 9, the last, and the second Check fire closes the window. The
// settings then come back from the boxes, and the map's music opens only when the music box is on.
TEST_F(Movie, TheLastFrameGivesTheSettingsBackFromTheBoxesAndTheMapsMusic) {
  for (const int musicBox : {1, 0}) {
    music.opened.clear();
    window().chkmusic->setValue(musicBox);
    LocalPlayerIndex = 1;
    Handle(QStringLiteral("flashevent| a.swf |"));
    ASSERT_TRUE(frmFlash::isLoaded());
    frmFlash& movie = frmFlash::get();
    EXPECT_TRUE(movie.isVisible());
    EXPECT_EQ(movie.Flash->movieName(), QStringLiteral("a.swf"));
    EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("0"));
    EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("0"));
    movie.Check->fire();
    EXPECT_TRUE(frmFlash::isLoaded());
    clock.advance(900);
    movie.Check->fire();
    EXPECT_FALSE(frmFlash::isLoaded());
    EXPECT_EQ(Config(QStringLiteral("Music")), QString::number(musicBox));
    EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
    EXPECT_EQ(music.opened, musicBox == 1 ? QStringList{QStringLiteral("tema.mid")} : QStringList()) << musicBox;
    // The window must be fully deleted before the next box value opens a new one.
    platform::FlushDeferredDeletes();
  }
}

TEST_F(Movie, ASecondMovieTakesTheOpenWindowWithoutTheIntro) {
  Handle(QStringLiteral("flashevent|a.swf|"));
  QPointer<frmFlash> first(&frmFlash::get());
  // b.swf is the LZMA file with 20 frames, so a count of 20 shows the second movie replaced the
  // first in the same window.
  Handle(QStringLiteral("flashevent|B.SWF|"));  // found without regard to case
  EXPECT_EQ(first.data(), &frmFlash::get());
  EXPECT_EQ(frmFlash::get().Flash->totalFrames(), 20);
  EXPECT_FALSE(music.opened.contains(QStringLiteral("Intro.mid")));
}

TEST_F(Movie, NamesOutsideFlashsAndOtherSchemesDoNothing) {
  SetConfigSwitch(QStringLiteral("Music"), true);
  // Parent paths with either slash, a missing file, a non-HTTP scheme, an empty name and a
  // backslashed folder path are all refused. Music stays 1 because refused names never touch the
  // settings.
  for (const char* name : {"..\\a.swf", "../Flashs/a.swf", "missing.swf", "ftp://x/a.swf", "", "Flashs\\a.swf"}) {
    Handle(QStringLiteral("flashevent|") + QString::fromUtf8(name) + u'|');
    EXPECT_FALSE(frmFlash::isLoaded()) << name;
    EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1")) << name;
  }
}

TEST_F(Movie, AnHttpAddressInCapitalsIsFetched) {
  HttpFixture http;
  http.serve("/peli.swf", Cws(10 << 8, 33));
  QString address = http.url(QStringLiteral("/peli.swf"));
  address.replace(0, 4, QStringLiteral("HTTP"));
  Handle(QStringLiteral("flashevent|") + address + u'|');
  ASSERT_TRUE(frmFlash::isLoaded());
  // The download runs on the event loop, so the frame count is polled for up to five seconds.
  EXPECT_TRUE(QTest::qWaitFor([] { return frmFlash::get().Flash->totalFrames() == 33; }, 5000));
}

TEST_F(Movie, ComenzarInGameEndsTheMovieAsItsLastFrameDoes) {
  IsInGame = true;
  LocalPlayerIndex = 1;
  Handle(QStringLiteral("flashevent|a.swf|"));
  // A click on Label1 while in game closes the movie with the same setting and music restore as
  // the last frame, and leaves the game running.
  QTest::mouseClick(frmFlash::get().Label1, Qt::LeftButton);
  EXPECT_FALSE(frmFlash::isLoaded());
  EXPECT_TRUE(IsInGame);
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
  EXPECT_TRUE(music.opened.contains(QStringLiteral("tema.mid")));
}

TEST_F(Movie, TheProgramEndingDuringAMovieGivesTheSettingsBack) {
  Handle(QStringLiteral("flashevent|a.swf|"));
  ASSERT_EQ(Config(QStringLiteral("Music")), QStringLiteral("0"));
  // ShutdownGame ends by throwing ProgramEnded, yet the settings are written back first.
  EXPECT_THROW(ShutdownGame(), ProgramEnded);
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
}

TEST_F(Movie, AWindowManagerCloseGivesTheSettingsBack) {
  Handle(QStringLiteral("flashevent|a.swf|"));
  frmFlash::get().close();
  EXPECT_FALSE(frmFlash::isLoaded());
  EXPECT_EQ(Config(QStringLiteral("Music")), QStringLiteral("1"));
  EXPECT_EQ(Config(QStringLiteral("Sound")), QStringLiteral("1"));
}

// b.swf has 20 frames at 10 a second, so 800 ms reaches frame 8 and the window is still open to
// grab.
TEST_F(Movie, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << "AMBERFALL_SCREENSHOTS not set";
  }
  Handle(QStringLiteral("flashevent|b.swf|"));
  clock.advance(800);
  frmFlash::get().Check->fire();
  EXPECT_TRUE(frmFlash::get().grab().save(target + QStringLiteral("/movie.png")));
}

}  // namespace
