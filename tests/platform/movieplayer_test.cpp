// The movie player on movie files built here: the header read as its signature says, and the clock that runs the
// frames on the program's tick.
#include "moviefiles.h"
#include "platform/movieplayer.h"
#include "platform/tickcount.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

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
