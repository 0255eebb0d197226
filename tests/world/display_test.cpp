// Setting up the display, the picture sheets and the end of the program.
#include "worldfixture.h"

#include "platform/optionbutton.h"
#include "platform/paths.h"
#include "platform/surfaceview.h"

#include <QFile>
#include <QImage>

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

}  // namespace
