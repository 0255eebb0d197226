// Speech bubbles, health bars, night, weather and the frame's texts, read back from the back buffer on a small
// camera at the map's corner (a screen pixel is the map pixel).
#include "worldfixture.h"
#include "screenshots.h"

#include "core/effectstate.h"
#include "core/helpers.h"
#include "core/textoutput.h"
#include "platform/audio.h"
#include "platform/tickcount.h"
#include "platform/timer.h"
#include "world/overlays.h"
#include "world/textoverlays.h"
#include "world/viewservices.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <QImage>
#include <QRect>

namespace {

constexpr QRgb kKey = 0xffff00ff;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kRain = 0xff00c8ff;

// Cell c of the overlay sheet is solid in its own colour; cell 31 is black (the night), cell 40 white (a light),
// cell 0 is the key.
QRgb Cell(int c) {
  if (c == 31) return 0xff000000;
  if (c == 40) return kWhite;
  return qRgb(c * 5, 100, 50);
}

QImage OverlaySheet() {
  QImage image(32 * 14, 32 * 3, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int c = (y / 32) * 14 + x / 32;
      image.setPixel(x, y, c == 0 ? kKey : Cell(c));
    }
  }
  return image;
}

// The smallest rectangle holding every pixel of that colour inside `area`.
QRect Bounds(QRgb colour, const QRect& area) {
  QRect r;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (BackBuffer.pixel(x, y) == colour) {
        r = r.united(QRect(x, y, 1, 1));
      }
    }
  }
  return r;
}

class Overlays : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Prepare(30, 30);
  }
  void TearDown() override {
    SetRandomFractionSource({});
    TextDC = nullptr;
    WeatherKind = WeatherIntensity = WeatherDropCount = 0;
    WorldTest::TearDown();
  }

  void Prepare(int maxX, int maxY) {
    UseLimits(maxX, maxY);
    SetPlayerX(1, 5);
    SetPlayerY(1, 5);
    TilesetSurfaces.recreate(0, 10);
    TilesetLoaded.recreate(0, 10);
    TilesetSurfaces(6) = platform::Surface(OverlaySheet());
    TilesetSurfaces(6).setColorKey(kKey);
    TilesetLoaded(6) = 1;
    BackBuffer = platform::Surface(32 * (maxX + 1), 32 * (maxY + 1));
    BackBuffer.fill(kGrey);
    ViewTileX = ViewTileY = ViewScrollX = ViewScrollY = ViewMargin = 0;
    OwnScreenX = OwnScreenY = 160;
    SetFont(QStringLiteral("Fixedsys"), 18);
  }

  // The bubble of the own player, drawn as the frame's text phase draws it.
  void Bubble(const QString& text) {
    PlayerSpeechBubbles(1).Text = text;
    BackBuffer.getDC();
    TextDC = &BackBuffer;
    DrawSpeechBubble(1);
    EXPECT_EQ(TextDC, &BackBuffer);
    EXPECT_TRUE(BackBuffer.dcHeld());
    BackBuffer.releaseDC();
  }

  QRgb At(int x, int y) const { return BackBuffer.pixel(x, y); }
};

// Player 1 stands at map pixel (160, 160).
TEST_F(Overlays, BubbleOfOneShortWordIsThreeCellsAndOneLine) {
  Bubble(QStringLiteral("hola"));
  const int bx = 160 + 16 - 48;
  // Top row only at py + 26 .. py + 31; the bottom row from py + 32 lies over it.
  EXPECT_EQ(At(bx + 4, 188), Cell(1));
  EXPECT_EQ(At(bx + 36, 188), Cell(16));
  EXPECT_EQ(At(bx + 68, 188), Cell(2));
  EXPECT_EQ(At(bx + 4, 220), Cell(3));
  EXPECT_EQ(At(bx + 36, 220), Cell(15));
  EXPECT_EQ(At(bx + 68, 220), Cell(4));
  EXPECT_EQ(At(bx - 1, 220), kGrey);
  EXPECT_EQ(At(bx + 96, 220), kGrey);
  EXPECT_EQ(At(bx + 4, 224), kGrey);  // nothing below py + 64
  const QRect text = Bounds(kWhite, QRect(0, 0, 400, 400));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_GE(text.left(), 159);  // the line of five characters starts at px - 1
  EXPECT_LE(text.right(), 159 + 40);
  EXPECT_GE(text.top(), 196);
  EXPECT_LT(text.bottom(), 196 + 16);
}

TEST_F(Overlays, BubbleOfFourLongWordsIsSixCellsAndTwoLines) {
  Bubble(QStringLiteral("abcdefghij abcdefghij abcdefghij abcdefghij"));
  const int bx = 160 + 16 - 96;
  EXPECT_EQ(At(bx + 4, 236), Cell(3));  // the bottom row at py + 48
  EXPECT_EQ(At(bx + 164, 236), Cell(4));
  EXPECT_EQ(At(bx + 100, 236), Cell(15));
  EXPECT_NE(At(bx + 4, 200), Cell(19));  // no middle row for two lines
  const QRect text = Bounds(kWhite, QRect(0, 0, 400, 400));
  EXPECT_GE(text.top(), 196);
  EXPECT_GE(text.bottom(), 212);  // a second line of text
  EXPECT_LT(text.bottom(), 228);
}

TEST_F(Overlays, AFirstWordTooLongForALineOpensTheSecondAndIsDrawnFirst) {
  Bubble(QStringLiteral("abcdefghijklmnopqrstuvwx"));
  const int bx = 160 + 16 - 96;
  EXPECT_EQ(At(bx + 4, 236), Cell(3));  // two lines' size
  const QRect text = Bounds(kWhite, QRect(0, 0, 400, 400));
  EXPECT_GE(text.top(), 196);
  EXPECT_LT(text.bottom(), 212);  // at the first text row only
}

TEST_F(Overlays, ThreeLinesAddTheMiddleRowAndTheRestIsDropped) {
  Bubble(QStringLiteral("aaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbb ccccccccccccccccccccc ddddddddd"));
  const int bx = 160 + 16 - 96;
  EXPECT_EQ(At(bx + 4, 194), Cell(19));  // middle row at py + 32, before the bottom row at py + 64
  EXPECT_EQ(At(bx + 4, 250), Cell(3));
  const QRect text = Bounds(kWhite, QRect(0, 0, 400, 400));
  EXPECT_LT(text.bottom(), 244);  // three lines, no fourth
}

TEST_F(Overlays, AWordOf255CharactersLaysOutLikeAnyLongWord) {
  Bubble(QString(255, u'x') + QStringLiteral(" ok"));
  const int bx = 160 + 16 - 96;
  // The word opens line 1 and "ok" line 2: a three-line bubble.
  EXPECT_EQ(At(bx + 4, 194), Cell(19));
  EXPECT_EQ(At(bx + 4, 250), Cell(3));
}

TEST_F(Overlays, WithoutTheSheetABubbleIsTextAlone) {
  TilesetLoaded(6) = 0;
  Bubble(QStringLiteral("hola"));
  EXPECT_EQ(At(132, 188), kGrey);
  EXPECT_EQ(At(132, 220), kGrey);
  EXPECT_FALSE(Bounds(kWhite, QRect(0, 0, 400, 400)).isEmpty());
}

TEST_F(Overlays, HealthBars) {
  const struct {
    const char* name;
    int hp, maxHp;
    QRgb at2, at20, at40;  // pixels on the bar's middle row, 2, 20 and 40 pixels right of the tile's edge
  } cases[] = {
      {"half", 50, 100, kGreen, kRed, kGrey},
      {"max hp 0", 5, 0, kRed, kRed, kGrey},
      {"over max", 200, 100, kGreen, kGreen, kGreen},
      {"hp 0", 0, 100, kGrey, kGrey, kGrey},
  };
  for (const auto& c : cases) {
    BackBuffer.fill(kGrey);
    Players(1).HP = c.hp;
    Players(1).MaxHP = c.maxHp;
    DrawOwnHealthBar();
    EXPECT_EQ(At(162, 194), c.at2) << c.name;
    EXPECT_EQ(At(180, 194), c.at20) << c.name;
    EXPECT_EQ(At(200, 194), c.at40) << c.name;
    EXPECT_EQ(At(180, 197), kGrey) << c.name;
  }
}

TEST_F(Overlays, ABigNpcsBarIsFiftyPixelsFromNineLeft) {
  Npcs(2).Big = 1;
  NpcInstance& npc = MapNpcs(3);
  npc.Num = 2;
  npc.X = 8;
  npc.Y = 2;
  npc.HP = 10;
  npc.MaxHP = 10;
  DrawNpcHealthBar(3);
  EXPECT_EQ(At(256 - 9 + 2, 64 + 34), kGreen);
  EXPECT_EQ(At(256 + 38, 64 + 34), kGreen);
  EXPECT_EQ(At(256 + 42, 64 + 34), kGrey);
  EXPECT_EQ(At(256 - 11, 64 + 34), kGrey);
  npc.Num = 0;
  BackBuffer.fill(kGrey);
  DrawNpcHealthBar(3);
  EXPECT_EQ(At(256 + 10, 64 + 34), kGrey);
}

TEST_F(Overlays, NightCoversTheViewAroundThePlayerAndLightsLeaveTilesAsTheyWere) {
  const struct {
    int maxX, column, first, last;
  } cases[] = {{30, 5, 0, 20}, {30, 28, 10, 30}, {9, 5, 0, 9}};
  for (const auto& c : cases) {
    Prepare(c.maxX, c.maxX);
    SetPlayerX(1, c.column);
    MapRecords(1).Tiles(c.first, 3).Light = 40;
    DrawNightOverlay();
    for (int x = 0; x <= c.maxX; ++x) {
      const bool dark = x >= c.first && x <= c.last;
      EXPECT_EQ(At(32 * x + 16, 32 * 4 + 16), dark ? 0xff000000 : kGrey) << c.column << " " << x;
    }
    EXPECT_EQ(At(32 * c.first + 16, 32 * 3 + 16), kGrey) << c.column;  // the lit tile
  }
}

TEST_F(Overlays, ALightBeyondTheSheetDarkensNothing) {
  MapRecords(1).Tiles(2, 2).Light = 500;
  DrawNightOverlay();
  EXPECT_EQ(At(32 * 2 + 16, 32 * 2 + 16), kGrey);
  EXPECT_EQ(At(32 * 3 + 16, 32 * 2 + 16), 0xff000000);
}

TEST_F(Overlays, RainFallsAsLinesAndSnowAsFlakes) {
  WeatherKind = 1;
  WeatherIntensity = WeatherDropCount = 1;
  RainDrops.recreate(1, 1);
  SnowDrops.recreate(1, 1);
  RainDrops(1) = WeatherDrop{100, 100, true, 10};
  SnowDrops(1) = WeatherDrop{300, 300, true, 10};
  DrawWeather();
  EXPECT_EQ(RainDrops(1).X, 110);
  EXPECT_EQ(At(112, 112), kRain);
  EXPECT_EQ(At(121, 121), kGrey);
  EXPECT_EQ(At(330, 330), Cell(14));  // the flake at the drop's place plus its speed
  RainDrops(1) = WeatherDrop{990, 500, true, 10};
  DrawWeather();
  EXPECT_FALSE(RainDrops(1).Active);  // past the buffer's right edge
}

class FakeSound : public platform::SoundPlayer {
 public:
  void playSound(const QString& path) override { played << QFileInfo(path).fileName(); }
  void stopSound() override {}
  QStringList played;
};

TEST_F(Overlays, ThunderFlashesAndSoundsWhenTheRandomSourceSaysSo) {
  FakeSound sound;
  platform::SetSoundDevice(&sound);
  WeatherKind = 3;
  const struct {
    double r;
    QRgb centre;
  } cases[] = {{0.07, kWhite}, {0.075, kWhite}, {0.08, kGrey}, {0.5, kGrey}, {0.069, kGrey}};
  for (const auto& c : cases) {
    BackBuffer.fill(kGrey);
    sound.played.clear();
    SetRandomFractionSource([&c] { return c.r; });
    DrawWeather();
    EXPECT_EQ(At(400, 400), c.centre) << c.r;
    EXPECT_EQ(sound.played, c.centre == kWhite ? QStringList{QStringLiteral("Thunder.wav")} : QStringList{}) << c.r;
  }
  platform::SetSoundDevice(nullptr);
}

TEST_F(Overlays, TheWeatherTimersThickenTheDropsAndRainForgetsItsTag) {
  GameViewService* view = &GameView();
  platform::Timer& rain = view->rainTimer();
  WeatherKind = 1;
  WeatherIntensity = WeatherDropCount = 40;
  RainDrops.recreate(1, 40);
  SnowDrops.recreate(1, 40);
  DrawWeather();
  EXPECT_TRUE(rain.enabled());
  EXPECT_EQ(rain.interval(), 200);
  EXPECT_EQ(rain.tag(), QStringLiteral("123"));
  EXPECT_EQ(RainSpawnIndex, 1);
  for (int expected = 190; expected >= 30; expected -= 10) {
    rain.fire();
    EXPECT_EQ(rain.interval(), expected);
  }
  rain.fire();
  EXPECT_EQ(rain.interval(), 30);
  EXPECT_TRUE(RainDrops(1).Active);
  for (int i = 1; i <= 18; ++i) {
    const WeatherDrop& d = RainDrops(i);
    EXPECT_FALSE(d.X > 32 * 31 / 4 && d.Y > 32 * 31 / 4) << i;  // left or top quarter
  }

  WeatherKind = 2;
  DrawWeather();
  platform::Timer& snow = view->snowTimer();
  EXPECT_TRUE(snow.enabled());
  EXPECT_EQ(snow.tag(), QStringLiteral("123"));
  WeatherKind = 0;
  DrawWeather();
  EXPECT_TRUE(rain.tag().isEmpty());
  EXPECT_EQ(snow.tag(), QStringLiteral("123"));
}

class TextPlaces : public Overlays {
 protected:
  QRect Draw(QRgb colour) {
    BackBuffer.fill(kGrey);
    BackBuffer.getDC();
    TextDC = &BackBuffer;
    DrawTextOverlays();
    BackBuffer.releaseDC();
    TextDC = nullptr;
    return Bounds(colour, QRect(0, 0, BackBuffer.width(), BackBuffer.height()));
  }
};

TEST_F(TextPlaces, DamageTakenRisesFromAboveTheGuildOrTheTile) {
  platform::ManualTickSource ticks{9000};
  // The name, drawn after the number, would cover part of it; a one-letter name, centred over the character,
  // leaves the number (6 pixels in from the left) whole in both places, so its top is seen in both.
  SetPlayerName(1, QStringLiteral("A"));
  DamageTaken = 7;
  DamageTakenTick = 9000;
  DamageTakenRise = 0;
  const QRect plain = Draw(kRed);
  ASSERT_FALSE(plain.isEmpty());
  EXPECT_EQ(DamageTakenRise, 1);
  SetPlayerGuild(1, QStringLiteral("Lobos"));
  DamageTakenRise = 0;
  const QRect guild = Draw(kRed);
  EXPECT_EQ(plain.top() - guild.top(), 20);
  ticks.set(11000);
  EXPECT_TRUE(Draw(kRed).isEmpty());
  EXPECT_EQ(DamageTakenRise, 2);  // the rise grows whether or not the number shows
}

TEST_F(TextPlaces, MapNameIsCentredAndScreenLinesSitAtTheBottom) {
  platform::ManualTickSource ticks{9000};
  MapRecords(1).Moral = 1;
  MapRecords(1).Name = QStringLiteral("Ciudad");
  const QRect six = Draw(kWhite);
  MapRecords(1).Name = QStringLiteral("Ciudada");
  const QRect seven = Draw(kWhite);
  EXPECT_EQ(six.left(), seven.left());
  EXPECT_GE(six.left(), 328 - 24 - 1);
  EXPECT_LT(six.left(), 328 - 24 + 8);
  MapRecords(1).Moral = 3;
  EXPECT_TRUE(Draw(kWhite).isEmpty());

  const int width = GameView().picScreen().width();
  const int height = GameView().picScreen().height();
  ScreenTextRight(1) = ScreenTextLine{QStringLiteral("abcd"), 1, 10, 9000, 1, 0};
  ScreenTextLeft(1) = ScreenTextLine{QStringLiteral("izq"), 1, 200, 9000, 1, -15};
  const QRect right = Draw(kGreen);
  EXPECT_GE(right.left(), width - 32 - 1);
  EXPECT_LE(right.right(), width);
  EXPECT_GE(right.top(), height - 15);
  const QRect left = Draw(kWhite);  // a colour above 15 shows as 15
  EXPECT_LE(left.left(), 8);
  EXPECT_LT(left.bottom(), right.top() + 1);
  ticks.set(16001);
  Draw(kWhite);
  EXPECT_EQ(ScreenTextRight(1).Shown, 0);
  EXPECT_EQ(ScreenTextRight(1).Active, 1);
}

TEST_F(TextPlaces, BubblesExpireTwoSecondsAfterTheirTick) {
  platform::ManualTickSource ticks{9000};
  PlayerSpeechBubbles(1) = SpeechBubble{QStringLiteral("hola"), 9000};
  Draw(kWhite);
  EXPECT_FALSE(PlayerSpeechBubbles(1).Text.isEmpty());
  ticks.set(11001);
  Draw(kWhite);
  EXPECT_TRUE(PlayerSpeechBubbles(1).Text.isEmpty());
}

// The game view at night in the rain, with bars, bubbles, damage numbers, names, screen lines and the map name,
// through the frame loop on the generated game files.
TEST_F(WorldTest, OverlayScreenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  platform::ManualTickSource clock(50000);
  InitDirectDraw();
  for (int i = 1; i <= 3; ++i) {
    SetPlayerName(i, QStringLiteral("Jugador%1").arg(i));
    SetPlayerMap(i, 1);
    SetPlayerX(i, 8 + 4 * (i - 1));
    SetPlayerY(i, 8 + (i % 2) * 3);
    SetPlayerHP(i, 60);
    Players(i).MaxHP = 100;
    Players(i).Sprite = i;
  }
  HighPlayerIndex = 3;
  SetPlayerGuild(2, QStringLiteral("Lobos"));
  PlayerSpeechBubbles(1) = SpeechBubble{QStringLiteral("hola"), 50000};
  PlayerSpeechBubbles(2) =
      SpeechBubble{QStringLiteral("alguien vende pociones de vida en la ciudad del norte?"), 50000};
  Npcs(2).Name = QStringLiteral("Lobo");
  Npcs(3).Name = QStringLiteral("Ogro");
  Npcs(3).Big = 1;
  MapNpcs(1) = NpcInstance{};
  MapNpcs(1).Num = 2;
  MapNpcs(1).X = 6;
  MapNpcs(1).Y = 12;
  MapNpcs(1).HP = 30;
  MapNpcs(1).MaxHP = 40;
  MapNpcs(2).Num = 3;
  MapNpcs(2).X = 15;
  MapNpcs(2).Y = 6;
  MapNpcs(2).HP = 90;
  MapNpcs(2).MaxHP = 100;
  MapRecords(1).Name = QStringLiteral("Bosque de Ambar");
  MapRecords(1).Moral = 1;
  MapRecords(1).Tiles(8, 9).Light = 40;
  MapRecords(1).Tiles(9, 9).Light = 40;
  DayNight = 1;
  DamageTaken = 12;
  DamageTakenTick = 50000;
  DamageDealt = 31;
  DamageDealtNpc = 1;
  DamageDealtTick = 50000;
  DamageTakenRise = 18;  // risen for a few frames, clear of the names
  DamageDealtRise = 12;
  const QString lines[] = {QStringLiteral("Has golpeado al Lobo"), QStringLiteral("El Lobo te golpea"),
                           QStringLiteral("Ganaste 12 de experiencia")};
  for (int i = 0; i < 3; ++i) {
    ScreenTextLeft(i + 1) = ScreenTextLine{lines[i], 1, static_cast<Byte>(10 + i), 50000, 1, -15 * (2 - i)};
    ScreenTextRight(i + 1) = ScreenTextLine{lines[2 - i], 1, 14, 50000, 1, -15 * (2 - i)};
  }
  WeatherKind = 1;
  WeatherIntensity = WeatherDropCount = 120;
  RainDrops.recreate(1, 120);
  SnowDrops.recreate(1, 120);
  double k = 0;
  SetRandomFractionSource([&k] { return std::fmod((k += 1) * 0.6180339887, 1.0); });
  for (int i = 1; i <= 120; ++i) {
    SpawnRainDrop(i);
    RainDrops(i).X += 4 * i;  // as if they had fallen for a while
    RainDrops(i).Y += 4 * i;
  }
  SetRandomFractionSource([] { return 0.5; });  // no thunder in the picture
  FrameLoop loop;
  loop.waitFor = [&clock](std::uint32_t ms) { clock.advance(ms); };
  BeginGameLoop(loop);
  RunFrame(loop);
  SetRandomFractionSource({});
  WeatherKind = WeatherIntensity = WeatherDropCount = 0;
  EXPECT_TRUE(frmSolvane::get().picScreen->drawn().save(target + QStringLiteral("/overlays-night-rain.png")));
}

}  // namespace
