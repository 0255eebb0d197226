// Setting up the display, the picture sheets and the end of the program.
#include "worldfixture.h"

#include "platform/optionbutton.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/surfaceview.h"
#include "qtmessages.h"
#include "rlesheet.h"
#include "world/characters.h"
#include "world/tiles.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <utility>

namespace {

using Display = WorldTest;

TEST_F(Display, EnteringTheGameMakesTheBackBufferFromTheMapLimitsAndKeysEverySheet) {
  const struct {
    int maxX, maxY, width, height;
  } sizes[] = {{30, 30, 992, 992}, {19, 14, 640, 480}, {0, 30, 32, 992}, {255, 255, 2048, 2048}};
  for (const auto& s : sizes) {
    UseLimits(s.maxX, s.maxY);
    InitDirectDraw();
    EXPECT_EQ(BackBuffer.width(), s.width);
    EXPECT_EQ(BackBuffer.height(), s.height);
  }
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(frmSolvane::get().isVisible());
  EXPECT_EQ(PrimarySurface.data(), frmSolvane::get().picScreen);
  EXPECT_FALSE(NeedsRestore());
  for (const platform::Surface* sheet : {&SpriteSurface, &BigSpriteSurface, &ItemSurface, &EmoticonSurface,
                                         &SpellSurface, &ArrowSurface, &MiniMapSurface, &MiniMapFrameSurface}) {
    ASSERT_FALSE(sheet->isNull());
    EXPECT_EQ(sheet->colorKey(), sheet->pixel(0, 0));
  }
  EXPECT_EQ(MiniMapFrameSurface.width(), 250);
  EXPECT_EQ(MiniMapFrameSurface.height(), 261);
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(TilesetLoaded(n), 1) << n;
    EXPECT_EQ(TilesetSurfaces(n).colorKey(), TilesetSurfaces(n).pixel(0, 0)) << n;
  }
  EXPECT_EQ(TilesetLoaded(11), 0);  // outside the table: never loaded
}

TEST_F(Display, TheDisplayModeChoiceIsKeptButChangesNothingOfTheWindow) {
  frmSendGetData::get().grande->setValue(true);
  InitDirectDraw();
  EXPECT_EQ(ChosenDisplayMode, QSize(1024, 768));
  EXPECT_EQ(frmSolvane::get().size(), QSize(800, 600));
  frmSendGetData::get().chica->setValue(true);
  InitDirectDraw();
  EXPECT_EQ(ChosenDisplayMode, QSize(800, 600));
  EXPECT_EQ(frmSolvane::get().size(), QSize(800, 600));
}

TEST_F(Display, AMissingTilesetIsOnlyMarkedNotLoaded) {
  ASSERT_TRUE(QFile::remove(folder.file("GFX/tiles3.bmp")));
  folder.write("GFX/tiles5.bmp", "not a bitmap");
  InitDirectDraw();
  EXPECT_TRUE(boxes.isEmpty());
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(TilesetLoaded(n), n == 3 || n == 5 ? 0 : 1) << n;
  }
  // Restored later with the file back: the tileset is loaded again.
  QFile::copy(folder.file("GFX/tiles2.bmp"), folder.file("GFX/tiles3.bmp"));
  RestoreSurfaces();
  EXPECT_EQ(TilesetLoaded(3), 1);
}

TEST_F(Display, AMissingOrUnreadableRequiredSheetEndsTheProgramWithAMessage) {
  for (const char* file : {"items.bmp", "sprites.bmp", "bigsprites.bmp", "emoticons.bmp", "arrows.bmp", "Parche.bmp",
                           "minimap.bmp", "spells.bmp"}) {
    for (const bool unreadable : {false, true}) {
      TestFolder own;
      own.addGameData();
      const QString path = QStringLiteral("GFX/") + QString::fromUtf8(file);
      QFile::remove(own.file(path));
      if (unreadable) {
        own.write(path, "BM garbage");
      }
      boxes.clear();
      EXPECT_THROW(InitDirectDraw(), ProgramEnded) << file;
      ASSERT_EQ(boxes.size(), 1) << file;
      EXPECT_EQ(boxes[0].prompt, QStringLiteral("Your missing some graphic files!"));
      EXPECT_EQ(boxes[0].style, platform::vbOKOnly);
      EXPECT_EQ(boxes[0].title, QStringLiteral("Tierras de Ambar"));
      EXPECT_TRUE(BackBuffer.isNull()) << file;  // released on the way out
    }
  }
  platform::SetProgramFolder(folder.path());
}

TEST_F(Display, ASheetsTopLeftColourIsTransparentEverywhereInIt) {
  QImage tiles(448, 256, QImage::Format_RGB32);
  tiles.fill(qRgb(200, 10, 10));
  const QRgb picture = qRgb(10, 200, 10);  // the top-left pixel belongs to the picture
  tiles.setPixel(0, 0, picture);
  tiles.setPixel(5, 7, picture);
  ASSERT_TRUE(tiles.save(folder.file("GFX/tiles0.bmp"), "BMP"));
  InitDirectDraw();
  BackBuffer.fill(qRgb(1, 2, 3));
  ASSERT_TRUE(BackBuffer.bltFast(64, 64, TilesetSurfaces(0), platform::Rect{0, 0, 32, 32}, true));
  EXPECT_EQ(BackBuffer.pixel(64, 64), qRgb(1, 2, 3));
  EXPECT_EQ(BackBuffer.pixel(69, 71), qRgb(1, 2, 3));
  EXPECT_EQ(BackBuffer.pixel(70, 71), qRgb(200, 10, 10));
}

TEST_F(Display, ALostDisplayIsRestoredAndEverySurfaceMadeAgain) {
  InitDirectDraw();
  BackBuffer.setPixel(3, 3, qRgb(9, 9, 9));
  DirectDrawObject->forceLost();
  EXPECT_TRUE(NeedsRestore());
  RestoreSurfaces();
  EXPECT_FALSE(NeedsRestore());
  EXPECT_NE(BackBuffer.pixel(3, 3), qRgb(9, 9, 9));  // a new buffer
  EXPECT_EQ(PrimarySurface.data(), frmSolvane::get().picScreen);  // the screen stays

  // A required sheet gone by the time of the restore ends the program.
  QFile::remove(folder.file("GFX/spells.bmp"));
  DirectDrawObject->forceLost();
  EXPECT_THROW(RestoreSurfaces(), ProgramEnded);
  EXPECT_EQ(boxes.size(), 1);
}

TEST_F(Display, ShuttingDownReleasesTheDisplayStopsTheMusicAndEnds) {
  // Before any game: nothing to release.
  EXPECT_THROW(ShutdownGame(), ProgramEnded);
  EXPECT_EQ(music.closes, 1);

  InitDirectDraw();
  EXPECT_THROW(ShutdownGame(), ProgramEnded);
  EXPECT_EQ(music.closes, 2);
  EXPECT_FALSE(DirectDrawObject.has_value());
  EXPECT_TRUE(PrimarySurface.isNull());
  EXPECT_TRUE(BackBuffer.isNull());
  EXPECT_TRUE(ItemSurface.isNull());
  EXPECT_TRUE(TilesetSurfaces(6).isNull());
  EXPECT_FALSE(NeedsRestore());
  // The login window's quit goes the same way.
  EXPECT_THROW(GameDisplay().shutDown(), ProgramEnded);
}

// --- Sheets as large as the game addresses ------------------------------------------------------------------------

// Sheets whose rows near their bottom hold a colour of their own each (palette entries 1 and up), the rest black.
QByteArray MarkedSheet(int width, int height, int markedRows) {
  const int first = height - markedRows;
  return rlesheet::File(width, height, rlesheet::Palette(), markedRows,
                        [first](int y) { return y >= first ? 1 + y - first : 0; });
}

QRgb Marked(int row) { return rlesheet::Palette()[static_cast<std::size_t>(1 + row)]; }

bool SaidOf(const QtMessages& messages, const QString& file, const QString& why) {
  return std::any_of(messages.lines.begin(), messages.lines.end(),
                     [&](const QString& line) { return line.contains(file) && line.contains(why); });
}

class LargeSheets : public Display {
 protected:
  void TearDown() override {
    MapNpcs(kNpcSlot) = NpcInstance{};  // the map NPC table outlives the limits
    ViewMargin = 0;
    Display::TearDown();
  }
  static constexpr int kNpcSlot = 3;
};

TEST_F(LargeSheets, Sprite500IsDrawnFromTheSpriteAndBigSpriteSheets) {
  // Sprite 500's row is the last: y = 32000 to 32063.
  folder.write("GFX/sprites.bmp", MarkedSheet(384, 32064, 64));
  folder.write("GFX/bigsprites.bmp", MarkedSheet(768, 32064, 64));
  InitDirectDraw();
  EXPECT_TRUE(boxes.isEmpty());
  ASSERT_EQ(SpriteSurface.image().size(), QSize(384, 32064));
  ASSERT_EQ(BigSpriteSurface.image().size(), QSize(768, 32064));

  ViewTileX = ViewTileY = ViewScrollX = ViewScrollY = 0;
  ViewMargin = 32;
  HighPlayerIndex = 2;
  SetPlayerMap(2, 1);
  SetPlayerSprite(2, 500);
  SetPlayerX(2, 2);
  SetPlayerY(2, 3);
  SetPlayerDir(2, DIR_DOWN);
  Npcs(4).Sprite = 500;
  Npcs(4).Big = 1;
  MapNpcs(kNpcSlot).Num = 4;
  MapNpcs(kNpcSlot).X = 8;
  MapNpcs(kNpcSlot).Y = 3;
  MapNpcs(kNpcSlot).Dir = DIR_DOWN;
  BackBuffer.fill(0xff101010u);
  DrawPlayerUpper(2);
  DrawPlayerLower(2);
  DrawNpcUpper(kNpcSlot);
  DrawNpcLower(kNpcSlot);
  // The player's halves stand at x 96, from y 96; the big NPC's at x 32 x 8 + 32 - 16 = 272.
  for (int row = 0; row < 64; ++row) {
    EXPECT_EQ(BackBuffer.pixel(96 + 7, 96 + row), Marked(row)) << row;
    EXPECT_EQ(BackBuffer.pixel(272 + 50, 96 + row), Marked(row)) << row;
  }

  // A restore holds each sheet once: the old pictures go before the new ones are read.
  const std::int64_t held = platform::Surface::SheetBytesHeld();
  EXPECT_GE(held, std::int64_t{4} * (384 + 768) * 32064);
  RestoreSurfaces();
  EXPECT_EQ(platform::Surface::SheetBytesHeld(), held);
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(LargeSheets, ATilesetIsReadAsFarAsTheBudgetGoesAndOneBeyondItOnlyIsNotLoaded) {
  QtMessages messages;
  // 1250 rows of cells: cell 1249 x 14 + 5 lies at y 39968.
  folder.write("GFX/tiles4.bmp", MarkedSheet(448, 40000, 32));
  folder.write("GFX/tiles5.bmp", rlesheet::Header24(448, 299000));  // 536 MB: past the budget
  folder.write("GFX/tiles7.bmp", rlesheet::Header24(448, 400000));  // past what a sheet may have
  InitDirectDraw();
  EXPECT_TRUE(boxes.isEmpty());
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(TilesetLoaded(n), n == 5 || n == 7 ? 0 : 1) << n;
  }
  EXPECT_TRUE(SaidOf(messages, folder.file("GFX/tiles5.bmp"), QStringLiteral("MiB they may hold together")))
      << messages.lines.join(u'\n').toStdString();
  EXPECT_TRUE(SaidOf(messages, folder.file("GFX/tiles7.bmp"), QStringLiteral("more than this sheet may have")))
      << messages.lines.join(u'\n').toStdString();

  ViewTileX = ViewTileY = ViewScrollX = ViewScrollY = 0;
  ViewMargin = 32;
  Tile& tile = MapRecords(1).Tiles(1, 1);
  tile.Ground = 1249 * 14 + 5;
  tile.GroundSet = 4;
  BackBuffer.fill(0xff101010u);
  DrawLowerTile(std::as_const(MapRecords)(1), 1, 1);
  for (int row = 0; row < 32; ++row) {
    EXPECT_EQ(BackBuffer.pixel(64 + 9, 64 + row), Marked(row)) << row;
  }
}

// A required sheet beyond what the game addresses in it is refused as one that cannot be read, and ends the game.
TEST_F(LargeSheets, ARequiredSheetBeyondItsBoundEndsTheProgramAsAMissingOne) {
  const struct {
    const char* file;
    int width, height;
  } sheets[] = {{"sprites.bmp", 384, 32064 + 64}, {"bigsprites.bmp", 768, 32064 + 64}, {"items.bmp", 384, 180096 + 64}};
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.file);
    TestFolder own;
    own.addGameData();
    const QString path = QStringLiteral("GFX/") + QString::fromUtf8(sheet.file);
    own.write(path, rlesheet::Header24(sheet.width, sheet.height));
    QtMessages messages;
    boxes.clear();
    EXPECT_THROW(InitDirectDraw(), ProgramEnded);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Your missing some graphic files!"));
    EXPECT_TRUE(SaidOf(messages, own.file(path), QStringLiteral("more than this sheet may have")))
        << messages.lines.join(u'\n').toStdString();
  }
  platform::SetProgramFolder(folder.path());
}

// The game window reads its item sheet before the game starts, and the display shares it: the tilesets leave room
// for it once, not again as a sheet still to come.
TEST_F(LargeSheets, AnItemSheetAWindowHoldsIsNotCountedAgainWhileTheTilesetsAreRead) {
  QtMessages messages;
  folder.write("GFX/items.bmp", rlesheet::Header24(384, 180096));  // 276 MB
  folder.write("GFX/tiles2.bmp", rlesheet::Header24(448, 111600));  // 200 MB
  platform::PictureBox itemSheet;
  ASSERT_TRUE(LoadItemSheet(itemSheet));
  InitDirectDraw();
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(TilesetLoaded(2), 1) << messages.lines.join(u'\n').toStdString();
  EXPECT_EQ(ItemSurface.image().constBits(), itemSheet.picture().constBits());
}

TEST_F(LargeSheets, TilesetsLeaveRoomForTheRequiredSheetsReadAfterThem) {
  QtMessages messages;
  folder.write("GFX/items.bmp", MarkedSheet(384, 32064, 64));
  // 511 MB, which the budget would hold were the items not still to come.
  folder.write("GFX/tiles2.bmp", rlesheet::Header24(448, 285000));
  InitDirectDraw();
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(TilesetLoaded(2), 0);
  EXPECT_EQ(TilesetLoaded(3), 1);
  EXPECT_EQ(ItemSurface.image().size(), QSize(384, 32064));
  EXPECT_EQ(ItemSurface.pixel(96, 32000), Marked(0));
  EXPECT_TRUE(SaidOf(messages, folder.file("GFX/tiles2.bmp"), QStringLiteral("MiB they may hold together")))
      << messages.lines.join(u'\n').toStdString();
}

}  // namespace
