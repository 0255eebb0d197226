/*
 * Drives the map editor's painting through its entry points and checks the tiles, the editor
 * parameters and the message boxes that result. Most tests call HandleMapEditorMouse through the
 * fixture's Stroke, which aims at the middle of a 32-pixel cell. ViewPainting instead sends Qt
 * mouse events to the game window's view, and MapRoundTrip connects to a scripted server to check
 * the saved bytes and the reply. The expected values show that a painted cell holds row * 14 + col
 * of the brush cell, so brush cell (2, 1) lands as 16.
 */
#include "mapeditorfixture.h"

#include "core/connection.h"
#include "core/mapcache.h"
#include "core/outgoingmessage.h"
#include "gamewindow/frmsolvane.h"
#include "mapeditor/frmmapproperties.h"
#include "platform/codepage.h"
#include "scriptedserver.h"
#include "mapeditor/frmmapwarp.h"
#include "mapeditor/frmquesteditor.h"
#include "platform/surfaceview.h"
#include "world/camera.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <limits>

namespace {

// Adds helpers shared by the painting, view and round-trip tests: a sentinel tile, a distinct
// value for every attribute parameter, and a snapshot of all tiles.
class MapPainting : public MapEditorTest {
 protected:
  // A tile whose parameters and texts show whether a stroke kept them.
  static Tile Sentinels() {
    // Every field is nonzero, so a stroke that leaves one alone shows it; for example, Param1 is
    // still 101 after a casino fill.
    Tile t;
    t.Type = TILE_TYPE_DOOR;
    t.Param1 = 101;
    t.Param2 = 102;
    t.Param3 = 103;
    t.Text1 = QStringLiteral("a");
    t.Text2 = QStringLiteral("b");
    t.Text3 = QStringLiteral("c");
    return t;
  }

  // Every parameter with a value of its own.
  static void DistinctParameters() {
    // Each group gets its own decade (11.., 21.., 31..), so an expected value names the parameter
    // that wrote it: a Param1 of 51 can only come from EditorShopNum.
    EditorWarpMap = 11, EditorWarpX = 12, EditorWarpY = 13;
    EditorItemNum = 21, EditorItemValue = 22;
    EditorKeyItem = 31, EditorKeyTake = 1;
    EditorKeyOpenX = 41, EditorKeyOpenY = 42, EditorKeyOpenMsg = QStringLiteral("abre");
    EditorShopNum = 51;
    EditorClassBlock1 = 61, EditorClassBlock2 = 62, EditorClassBlock3 = 63;
    EditorArenaMap = 71, EditorArenaX = 72, EditorArenaY = 73;
    EditorSoundFile = QStringLiteral("Key.wav");
    EditorSprite = 81, EditorSpritePriceItem = 82, EditorSpritePriceAmount = 83;
    EditorSignLine1 = QStringLiteral("l1"), EditorSignLine2 = QStringLiteral("l2"),
    EditorSignLine3 = QStringLiteral("l3");
    EditorNoticeTitle = QStringLiteral("nt"), EditorNoticeText = QStringLiteral("nx"),
    EditorNoticeSound = QStringLiteral("ns");
    // EditorRequiredClass is negative, so case 18 shows Param2 carrying -1 through a stroke
    // unchanged.
    EditorNewClass = 91, EditorRequiredClass = -1;
    EditorScriptNum = 92;
    EditorSpawnNpc = 93, EditorSpawnAmount = 94, EditorSpawnRange = 95;
    EditorQuestNum = 96;
  }

  // Every map tile, to see that a stroke changed nothing.
  static std::vector<Tile> AllTiles() {
    // Row-major with x inner, so two snapshots compare cell by cell; the bounds are inclusive
    // because the map runs 0..MaxMapX by 0..MaxMapY.
    std::vector<Tile> all;
    for (int y = 0; y <= MaxMapY; ++y) {
      for (int x = 0; x <= MaxMapX; ++x) {
        all.push_back(tile(x, y));
      }
    }
    return all;
  }
};

// Expected Param1..3 and Text1..3 of a painted tile, with the texts as UTF-16 literals so the
// cases can be constexpr.
struct Fields {
  std::int32_t p1, p2, p3;
  const char16_t* t1;
  const char16_t* t2;
  const char16_t* t3;
};

TEST_F(MapPainting, EachAttributeWritesItsParametersAndKeepsOrClearsTheRest) {
  constexpr Fields kept{101, 102, 103, u"a", u"b", u"c"};
  constexpr Fields cleared{0, 0, 0, u"", u"", u""};
  // Codes 1 and 22 to 24 keep all six sentinel fields, and 4, 7, 8, 15, 17 and 21 zero them. Code
  // 25 writes only Param1 and keeps the other five. The rest write their own parameters and zero
  // what they don't use.
  const std::vector<std::pair<int, Fields>> cases = {
      {1, kept},
      {2, {11, 12, 13, u"", u"", u""}},
      {3, {21, 22, 0, u"", u"", u""}},
      {4, cleared},
      {5, {31, 1, 0, u"", u"", u""}},
      {6, {41, 42, 0, u"abre", u"", u""}},
      {7, cleared},
      {8, cleared},
      {9, {51, 0, 0, u"", u"", u""}},
      {10, {61, 62, 63, u"", u"", u""}},
      {11, {71, 72, 73, u"", u"", u""}},
      {12, {0, 0, 0, u"Key.wav", u"", u""}},
      {13, {81, 82, 83, u"", u"", u""}},
      {14, {0, 0, 0, u"l1", u"l2", u"l3"}},
      {15, cleared},
      {16, {0, 0, 0, u"nt", u"nx", u"ns"}},
      {17, cleared},
      {18, {91, -1, 0, u"", u"", u""}},
      {19, {92, 0, 0, u"", u"", u""}},
      {20, {93, 94, 95, u"", u"", u""}},
      {21, cleared},
      {22, kept},
      {23, kept},
      {24, kept},
      {25, {96, 102, 103, u"a", u"b", u"c"}},
  };
  Mode(EditorMode::Attributes);
  DistinctParameters();
  for (const auto& [code, want] : cases) {
    SCOPED_TRACE(code);
    // The sentinel is restored each round, so no case sees the previous code's output.
    tile(3, 2) = Sentinels();
    Choose(code);
    Stroke(1, 3, 2);
    const Tile& t = tile(3, 2);
    // The tile kind must equal the chosen option's number.
    EXPECT_EQ(t.Type, code);
    EXPECT_EQ(t.Param1, want.p1);
    EXPECT_EQ(t.Param2, want.p2);
    EXPECT_EQ(t.Param3, want.p3);
    EXPECT_EQ(t.Text1, QString::fromUtf16(want.t1));
    EXPECT_EQ(t.Text2, QString::fromUtf16(want.t2));
    EXPECT_EQ(t.Text3, QString::fromUtf16(want.t3));
  }
}

TEST_F(MapPainting, ALayerBlockIsCutAtTheRightAndBottomEdges) {
  Mode(EditorMode::Layers);
  palette().optMask->setValue(true);
  // Tileset 3, cell column 2 row 1, three cells wide and two tall: the top row paints 16, 17, 18
  // and the next row 30, 31, 32.
  Brush(3, 2, 1, 3, 2);
  const std::vector<Tile> before = AllTiles();
  // Anchored at column MaxMapX - 1 = 4, columns 4 and 5 fit but column 6 does not.
  Stroke(1, MaxMapX - 1, 0);
  EXPECT_EQ(tile(MaxMapX - 1, 0).Mask, 16);
  EXPECT_EQ(tile(MaxMapX, 0).Mask, 17);
  EXPECT_EQ(tile(MaxMapX - 1, 1).Mask, 30);
  EXPECT_EQ(tile(MaxMapX, 1).Mask, 31);
  for (const auto& [x, y] : {std::pair{MaxMapX - 1, 0}, {MaxMapX, 0}, {MaxMapX - 1, 1}, {MaxMapX, 1}}) {
    EXPECT_EQ(tile(x, y).MaskSet, 3);
    EXPECT_EQ(tile(x, y).Ground, 0) << "only the selected layer";
  }
  int changed = 0;
  const std::vector<Tile> after = AllTiles();
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Counts every tile that differs, so a write anywhere besides the four expected cells breaks
    // the count.
    changed += after[i] == before[i] ? 0 : 1;
  }
  EXPECT_EQ(changed, 4) << "the third column falls outside the map";

  // At the bottom edge only the first row of the block lands.
  Stroke(1, 0, MaxMapY);
  EXPECT_EQ(tile(0, MaxMapY).Mask, 16);
  EXPECT_EQ(tile(2, MaxMapY).Mask, 18);
  EXPECT_EQ(tile(0, MaxMapY - 1).Mask, 0);
}

TEST_F(MapPainting, LightsPaintBlocksAndEraseOneCell) {
  Mode(EditorMode::Lights);
  // Tileset 6 cell (4, 0), 2 x 2 cells: (1,1) gets 4, (2,1) gets 5, (1,2) gets 4 + 14 = 18 and
  // (2,2) gets 19. The Ground check shows that lights touch no layer.
  Brush(6, 4, 0, 2, 2);
  Stroke(1, 1, 1);
  EXPECT_EQ(tile(1, 1).Light, 4);
  EXPECT_EQ(tile(2, 1).Light, 5);
  EXPECT_EQ(tile(1, 2).Light, 18);
  EXPECT_EQ(tile(2, 2).Light, 19);
  EXPECT_EQ(tile(1, 1).Ground, 0);
  Stroke(2, 2, 2);
  EXPECT_EQ(tile(2, 2).Light, 0);
  EXPECT_EQ(tile(1, 2).Light, 18) << "erasing takes one cell whatever the box";
}

TEST_F(MapPainting, TheRightButtonErasesOneCellOfTheSelectedLayerOrAttribute) {
  Mode(EditorMode::Layers);
  palette().optGround->setValue(true);
  // The 2 x 2 box must not widen the erase: only (1,1) is cleared, and (2,1) keeps 6.
  Brush(1, 0, 0, 2, 2);
  tile(1, 1).Ground = 5;
  tile(1, 1).GroundSet = 2;
  tile(2, 1).Ground = 6;
  Stroke(2, 1, 1);
  EXPECT_EQ(tile(1, 1).Ground, 0);
  EXPECT_EQ(tile(1, 1).GroundSet, 2) << "the tileset byte stays";
  EXPECT_EQ(tile(2, 1).Ground, 6);

  Mode(EditorMode::Attributes);
  Choose(TILE_TYPE_BLOCKED);
  tile(4, 3) = Sentinels();
  Stroke(2, 4, 3);
  // Erasing an attribute resets the whole tile to a default Tile, unlike the layer erase above,
  // which keeps the tileset byte.
  EXPECT_EQ(tile(4, 3), Tile{}) << "the kind, the parameters and the texts go";
}

TEST_F(MapPainting, StrokesOutsideTheMapOrWithTheEditorClosedChangeNothing) {
  Mode(EditorMode::Layers);
  Brush(1, 2, 2);
  const std::vector<Tile> before = AllTiles();
  // Pixel 192 is column 6 and 160 is row 5, one past MaxMapX and MaxMapY. -0.5 would truncate to 0
  // under an int conversion yet must still count as outside, and 1e300 exceeds any int.
  for (const auto& [x, y] : {std::pair{-1.0, 10.0}, {10.0, -0.5}, {32.0 * 6, 0.0}, {0.0, 32.0 * 5}, {1e300, 1e300}}) {
    HandleMapEditorMouse(1, 0, x, y);
    HandleMapEditorMouse(2, 0, x, y);
  }
  HandleMapEditorMouse(3, 0, 40, 40);  // both buttons held
  // With the editor flag down, a normal stroke inside the map must be ignored; the flag is raised
  // again so TearDown closes the editor.
  EditingMap = false;
  Stroke(1, 1, 1);
  EditingMap = true;
  EXPECT_EQ(AllTiles(), before);
}

TEST_F(MapPainting, AnAttributeIsNeverPaintedAsABlock) {
  Mode(EditorMode::Attributes);
  Choose(TILE_TYPE_HEAL);
  // A 64 x 64 box is 2 x 2 cells, and with it the attribute stroke writes nothing, not even at the
  // anchor; only a one-cell box paints.
  SetSelectionBox(QRect(0, 0, 64, 64));
  Stroke(1, 1, 1);
  EXPECT_EQ(tile(1, 1).Type, 0);
  SetSelectionBox(QRect(0, 0, 32, 32));
  Stroke(1, 1, 1);
  EXPECT_EQ(tile(1, 1).Type, TILE_TYPE_HEAL);
}

TEST_F(MapPainting, TheEyedropperPicksTheCellOfTheSelectedLayerOrLight) {
  Mode(EditorMode::Layers);
  palette().optFringe2->setValue(true);
  tile(2, 3).Fringe2 = 45;
  tile(2, 3).Fringe2Set = 2;
  tile(2, 3).Ground = 7;
  // The menu click only arms the eyedropper; the pick happens on the next stroke.
  editor().mnuEyeDropper_Click();
  ASSERT_TRUE(EyeDropperOn());
  Stroke(2, 2, 3);  // either button picks
  // Fringe2 45 = 3 * 14 + 3 gives row 3 and col 3, so the box moves to 3 * 32 = 96 on both axes;
  // the tileset comes from Fringe2Set, not from Ground.
  EXPECT_EQ(EditorTileset, 2);
  EXPECT_EQ(EditorTileRow, 3);
  EXPECT_EQ(EditorTileCol, 3);
  EXPECT_EQ(SelectionBox(), QRect(96, 96, 32, 32));
  // After one pick the eyedropper switches itself off and the view's cursor leaves the cross
  // shape.
  EXPECT_FALSE(EyeDropperOn());
  EXPECT_NE(frmSolvane::get().cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(tile(2, 3).Fringe2, 45) << "a pick paints nothing";

  Mode(EditorMode::Lights);
  tile(0, 0).Light = 20;
  EditorTileset = 6;
  editor().mnuEyeDropper_Click();
  // Light 20 = 1 * 14 + 6 gives row 1 and col 6, while EditorTileset stays at the 6 set above,
  // since a tile holds no tileset byte for its light.
  Stroke(1, 0, 0);
  EXPECT_EQ(EditorTileset, 6) << "lights keep the tileset";
  EXPECT_EQ(EditorTileRow, 1);
  EXPECT_EQ(EditorTileCol, 6);

  // Outside the map nothing is copied, and the pointers still go back.
  editor().mnuEyeDropper_Click();
  // Pixel -5 is left of column 0: the pick copies nothing but still ends the eyedropper.
  HandleMapEditorMouse(1, 0, -5, 0);
  EXPECT_EQ(EditorTileCol, 6);
  EXPECT_FALSE(EyeDropperOn());
}

// A layer value from the server far beyond any tileset sheet: the pick keeps its cell, so the next stroke paints
// the value back, and the box stays within a widget's coordinates.
TEST_F(MapPainting, TheEyedropperPicksLayerValuesFarBeyondTheSheet) {
  // row and col are the floor quotient and remainder of value by 14, and boxTop is row * 32 held
  // within ±QWIDGETSIZE_MAX. 2,000,000,000 = 142,857,142 * 14 + 12. INT_MIN floors to -153,391,690
  // with col 12, since -153,391,690 * 14 = -2,147,483,660. -15 gives row -2, col 13 and top -64.
  const struct {
    std::int32_t value;
    std::int32_t row, col;
    int boxTop;
  } cases[] = {
      {2'000'000'000, 142'857'142, 12, QWIDGETSIZE_MAX},
      {std::numeric_limits<std::int32_t>::max(), 153'391'689, 1, QWIDGETSIZE_MAX},
      {std::numeric_limits<std::int32_t>::min(), -153'391'690, 12, -QWIDGETSIZE_MAX},
      {-15, -2, 13, -64},
  };
  Mode(EditorMode::Layers);
  palette().optGround->setValue(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    tile(1, 1).Ground = c.value;
    tile(1, 1).GroundSet = 3;
    editor().mnuEyeDropper_Click();
    Stroke(1, 1, 1);
    EXPECT_EQ(EditorTileRow, c.row);
    EXPECT_EQ(EditorTileCol, c.col);
    EXPECT_EQ(SelectionBox(), QRect(c.col * 32, c.boxTop, 32, 32));
    tile(4, 3).Ground = 0;
    // Painting the picked cell back must rebuild the original value, so row and col are not
    // clamped along with the box.
    Stroke(1, 4, 3);
    EXPECT_EQ(tile(4, 3).Ground, c.value);
    EXPECT_EQ(tile(4, 3).GroundSet, 3);
  }
}

TEST_F(MapPainting, TheEyedropperReadsBackWhatEachAttributeWrote) {
  Mode(EditorMode::Attributes);
  int opened = 0;
  for (int code = 2; code <= 25; ++code) {
    SCOPED_TRACE(code);
    DistinctParameters();
    Choose(code);
    tile(1, 1) = Sentinels();
    Stroke(1, 1, 1);
    // Resetting before the pick means any parameter that matches afterwards can only have come
    // from the picked tile.
    ResetAttributeParameters();
    // Selecting another option first proves that the pick itself selects the code.
    Choose(TILE_TYPE_BLOCKED);
    // The pick opens the code's dialog on the values; it goes without any of its steps.
    bool dialog = false;
    // The hook records that the code opened a dialog and hides it so the pick goes on; it is
    // cleared after the stroke for codes that open none.
    InsideNextModal([&](QWidget& form) {
      dialog = true;
      form.hide();
    });
    editor().mnuEyeDropper_Click();
    Stroke(1, 1, 1);
    platform::SetModalHook({});
    UnloadAttributeDialogs();
    opened += dialog ? 1 : 0;
    EXPECT_EQ(palette().SelectedAttribute(), code);
    tile(2, 2) = Sentinels();
    Stroke(1, 2, 2);
    // Painting the picked state over a fresh sentinel must reproduce (1,1) field for field, so the
    // pick recovered every parameter and text the code writes.
    EXPECT_EQ(tile(2, 2), tile(1, 1));
  }
  EXPECT_EQ(opened, 15) << "every code with a dialog opened it";
}

TEST_F(MapPainting, AWarpPickOpensTheWarpDialogWithThePickedPlace) {
  Mode(EditorMode::Attributes);
  tile(4, 1).Type = TILE_TYPE_WARP;
  tile(4, 1).Param1 = 7;
  tile(4, 1).Param2 = 3;
  tile(4, 1).Param3 = 2;
  QString shown;
  // The hook reads the dialog while it is up and then cancels it, so the test also shows that
  // Cancel leaves the picked warp selected.
  InsideNextModal([&](QWidget&) {
    frmMapWarp& warp = frmMapWarp::get();
    shown = QStringLiteral("%1 %2 %3").arg(warp.txtMap->text()).arg(warp.scrlX->value()).arg(warp.scrlY->value());
    warp.cmdCancel->click();
  });
  editor().mnuEyeDropper_Click();
  Stroke(1, 4, 1);
  EXPECT_EQ(shown, QStringLiteral("7 3 2"));
  EXPECT_EQ(palette().SelectedAttribute(), TILE_TYPE_WARP);
}

TEST_F(MapPainting, PicksOfHiddenKindsOddBytesAndUnknownCodes) {
  Mode(EditorMode::Attributes);
  // This hook stays for the whole test and hides any dialog a pick opens; it is cleared at the
  // end.
  platform::SetModalHook([](QWidget& form) { form.hide(); });
  for (int code : {17, 18, 20}) {
    tile(0, 0).Type = static_cast<Byte>(code);
    editor().mnuEyeDropper_Click();
    Stroke(1, 0, 0);
    UnloadAttributeDialogs();
    EXPECT_EQ(palette().SelectedAttribute(), code) << "an option the user cannot click";
  }
  tile(0, 0) = Tile{};
  tile(0, 0).Type = TILE_TYPE_CBLOCK;
  // Picked parameters are held to 0..255: 300 and 255 become 255, and -5 becomes 0.
  tile(0, 0).Param1 = 300;
  tile(0, 0).Param2 = -5;
  tile(0, 0).Param3 = 255;
  editor().mnuEyeDropper_Click();
  Stroke(1, 0, 0);
  UnloadAttributeDialogs();
  EXPECT_EQ(EditorClassBlock1, 255);
  EXPECT_EQ(EditorClassBlock2, 0);
  EXPECT_EQ(EditorClassBlock3, 255);

  // Codes with no option leave the current selection, here heal, untouched.
  for (int code : {0, 26, 255}) {
    Choose(TILE_TYPE_HEAL);
    tile(0, 0).Type = static_cast<Byte>(code);
    editor().mnuEyeDropper_Click();
    Stroke(1, 0, 0);
    EXPECT_EQ(palette().SelectedAttribute(), TILE_TYPE_HEAL) << code;
  }
  platform::SetModalHook({});
}

TEST_F(MapPainting, TheFillPaintsEveryTileOnceTheAdministratorAgrees) {
  Mode(EditorMode::Attributes);
  Choose(TILE_TYPE_CASINO);
  tile(5, 4) = Sentinels();
  // With No the fill is refused: the box is still shown once, in Yes/No style, and tile (0,0)
  // keeps type 0.
  answer = platform::vbNo;
  FillWholeMap();
  EXPECT_EQ(tile(0, 0).Type, 0);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].prompt, QStringLiteral("Seguro quieres pintar todo el mapa?"));
  EXPECT_EQ(boxes[0].style, platform::vbYesNo);

  answer = platform::vbYes;
  FillWholeMap();
  EXPECT_EQ(tile(0, 0).Type, TILE_TYPE_CASINO);
  EXPECT_EQ(tile(5, 4).Type, TILE_TYPE_CASINO);
  EXPECT_EQ(tile(5, 4).Param1, 101) << "casino keeps the parameters";

  // The warp fill overwrites parameters: every tile gets Param1 3 and Param3 1.
  EditorWarpMap = 3, EditorWarpX = 4, EditorWarpY = 1;
  Choose(TILE_TYPE_WARP);
  FillWholeMap();
  EXPECT_EQ(tile(5, 4).Param1, 3);
  EXPECT_EQ(tile(2, 2).Param3, 1);

  Mode(EditorMode::Layers);
  palette().optAnim->setValue(true);
  Brush(5, 1, 2, 3, 3);  // the box's size plays no part
  FillWholeMap();
  for (const auto& [x, y] : {std::pair{0, 0}, {5, 4}, {3, 2}}) {
    // Brush cell (1, 2) gives 2 * 14 + 1 = 29 on every tile, with tileset 5 in AnimSet.
    EXPECT_EQ(tile(x, y).Anim, 29);
    EXPECT_EQ(tile(x, y).AnimSet, 5);
  }
  Mode(EditorMode::Lights);
  Brush(6, 2, 0);
  FillWholeMap();
  // Light brush cell (2, 0) gives 2 on every tile.
  EXPECT_EQ(tile(4, 4).Light, 2);
}

TEST_F(MapPainting, ClearingALayerAsksOnlyItsQuestionUnderTheGameTitle) {
  // Each pair is a layer option, reached through a member pointer, and the exact question
  // ClearWholeLayer must ask for it.
  const std::vector<std::pair<platform::OptionButton* frmAttributes::*, QString>> layers = {
      {&frmAttributes::optGround, QStringLiteral("Seguro quieres borrar toda la capa base?")},
      {&frmAttributes::optMask, QStringLiteral("Seguro quieres borrar toda la capa 1?")},
      {&frmAttributes::optAnim, QStringLiteral("Seguro quieres borrar toda la animacion de la capa 1?")},
      {&frmAttributes::optMask2, QStringLiteral("Seguro quieres borrar toda la capa 2?")},
      {&frmAttributes::optM2Anim, QStringLiteral("Seguro quieres borrar toda la animacion de la capa 2?")},
      {&frmAttributes::optFringe, QStringLiteral("Seguro quieres borrar toda la capa superior?")},
      {&frmAttributes::optFAnim, QStringLiteral("Seguro quieres borrar toda la animacion de la capa superior 1?")},
      {&frmAttributes::optFringe2, QStringLiteral("Seguro quieres borrar toda la capa superior 2?")},
      {&frmAttributes::optF2Anim, QStringLiteral("Seguro quieres borrar toda la animacion de la capa superior 2?")},
  };
  Mode(EditorMode::Layers);
  for (const auto& [option, question] : layers) {
    SCOPED_TRACE(question.toStdString());
    (palette().*option)->setValue(true);
    // Tileset 4 cell (3, 0) paints value 3 with set byte 4 into the selected layer at (1,1) and
    // (5,4).
    Brush(4, 3, 0);
    Stroke(1, 1, 1);
    Stroke(1, 5, 4);
    tile(1, 1).Ground = tile(1, 1).Ground == 3 ? 3 : 9;  // another layer, which stays
    boxes.clear();
    // A No leaves the layer, so the snapshot taken after it still holds the painted value, and the
    // Yes must change it.
    answer = platform::vbNo;
    ClearWholeLayer();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, question);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Amberfall"));
    const Tile kept = tile(5, 4);
    answer = platform::vbYes;
    ClearWholeLayer();
    EXPECT_NE(tile(5, 4), kept);
    EXPECT_EQ(tile(5, 4), Tile{}) << "the layer and its tileset byte are 0";
    // Reset so the next layer's round starts from an empty (1,1); (5,4) is already blank after the
    // Yes.
    tile(1, 1) = Tile{};
  }
}

TEST_F(MapPainting, ClearingTheAttributesKeepsTheirParameters) {
  tile(2, 1).Type = TILE_TYPE_SHOP;
  tile(2, 1).Param1 = 2;
  tile(3, 3).Type = TILE_TYPE_SIGN;
  tile(3, 3).Text1 = QStringLiteral("hola");
  answer = platform::vbNo;
  // No keeps everything. Yes clears only Type, leaving Param1 and Text1, and the second box
  // carries the game title.
  ClearAllAttributes();
  EXPECT_EQ(tile(2, 1).Type, TILE_TYPE_SHOP);
  answer = platform::vbYes;
  ClearAllAttributes();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1].prompt, QStringLiteral("Seguro que quieres borrar todo este atributo del mapa?"));
  EXPECT_EQ(boxes[1].title, QStringLiteral("Amberfall"));
  EXPECT_EQ(tile(2, 1).Type, 0);
  EXPECT_EQ(tile(2, 1).Param1, 2);
  EXPECT_EQ(tile(3, 3).Text1, QStringLiteral("hola"));
}

TEST_F(MapPainting, AnAnswerAfterTheServerClosedTheEditorPaintsNothing) {
  Mode(EditorMode::Attributes);
  Choose(TILE_TYPE_BLOCKED);
  // Closes the editor from inside the box, as a server "mapdata" handled during it would; the Yes
  // that follows must find the editor closed and not fill.
  platform::SetMsgBoxResponder([](const platform::MsgBoxRequest&) {
    frmMapEditor::CloseMapEditorForServer();  // a "mapdata" handled while the box was up
    return platform::vbYes;
  });
  FillWholeMap();
  EXPECT_EQ(tile(0, 0).Type, 0);
}

// --- Real mouse events on the game window's view -------------------------------------------------------------------

class ViewPainting : public MapPainting {
 protected:
  // The view origin is put at tile 0,0, so a pixel p lands on tile p / 32.
  void SetUp() override {
    MapPainting::SetUp();
    frmSolvane::get().show();
    ViewTileX = 0;
    ViewTileY = 0;
  }

  static QWidget* view() { return frmSolvane::get().picScreen; }

  static void Press(Qt::MouseButton button, QPoint at) { QTest::mousePress(view(), button, {}, at); }
  static void Release(Qt::MouseButton button, QPoint at) { QTest::mouseRelease(view(), button, {}, at); }
  static void MoveHolding(Qt::MouseButtons held, QPoint at) {
    // A hand-built move event, because the held buttons must be given alongside a Qt::NoButton
    // trigger.
    QMouseEvent move(QEvent::MouseMove, at, view()->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
  }
};

TEST_F(ViewPainting, ADragPaintsARightDragErasesAndAHeldDragAfterAPickPaintsWhatWasPicked) {
  Mode(EditorMode::Layers);
  palette().optGround->setValue(true);
  Brush(1, 5, 0);
  // Pixels (10,10), (45,10) and (80,40) fall on tiles (0,0), (1,0) and (2,1), so each point of the
  // drag paints its own cell.
  Press(Qt::LeftButton, {10, 10});
  MoveHolding(Qt::LeftButton, {45, 10});
  MoveHolding(Qt::LeftButton, {80, 40});
  Release(Qt::LeftButton, {80, 40});
  EXPECT_EQ(tile(0, 0).Ground, 5);
  EXPECT_EQ(tile(1, 0).Ground, 5);
  EXPECT_EQ(tile(2, 1).Ground, 5);
  MoveHolding(Qt::NoButton, {120, 120});
  EXPECT_EQ(tile(3, 3).Ground, 0) << "a move without a button paints nothing";
  MoveHolding(Qt::LeftButton | Qt::RightButton, {120, 120});
  EXPECT_EQ(tile(3, 3).Ground, 0) << "nor one with both held";

  // The right drag clears the first two cells and leaves (2,1).
  Press(Qt::RightButton, {10, 10});
  MoveHolding(Qt::RightButton, {45, 10});
  Release(Qt::RightButton, {45, 10});
  EXPECT_EQ(tile(0, 0).Ground, 0);
  EXPECT_EQ(tile(1, 0).Ground, 0);
  EXPECT_EQ(tile(2, 1).Ground, 5);

  // The pick ends the eyedropper, so the same held button goes on painting the picked cell.
  tile(4, 4).Ground = 33;
  tile(4, 4).GroundSet = 7;
  editor().mnuEyeDropper_Click();
  // Pixel 133 lies on tile 4 and 101 on tile 3: the press picks (4,4), and the move with the same
  // button paints 33 with set 7 at (3,4).
  Press(Qt::LeftButton, {4 * 32 + 5, 4 * 32 + 5});
  MoveHolding(Qt::LeftButton, {3 * 32 + 5, 4 * 32 + 5});
  Release(Qt::LeftButton, {3 * 32 + 5, 4 * 32 + 5});
  EXPECT_EQ(tile(3, 4).Ground, 33);
  EXPECT_EQ(tile(3, 4).GroundSet, 7);
}

// --- The road of an edit to the server and back ------------------------------------------------------------------

class MapRoundTrip : public MapPainting {
 protected:
  // The base SetUp opens the editor on the fixture's map before connecting. The limits then shrink
  // to 3 x 2 tiles and the tables are rebuilt, so the player is named and placed on map 1 again.
  void SetUp() override {
    MapPainting::SetUp();
    server.writeClientSettings();
    InitConnectionSettings();
    ASSERT_TRUE(ConnectToServer());
    ASSERT_TRUE(server.waitForClient());
    // A map of 3 x 2 tiles.
    GameLimits l;
    l.GameTitle = QStringLiteral("Amberfall");
    l.MaxPlayers = l.MaxItems = l.MaxNpcs = l.MaxShops = l.MaxSpells = l.MaxQuests = l.MaxSkills = 1;
    l.MaxMaps = 2, l.MaxMapItems = 1, l.MaxMapX = 2, l.MaxMapY = 1, l.MaxEmoticons = 1;
    StoreLimits(l);
    RecreateTables();
    LocalPlayerIndex = 1;
    SetPlayerName(1, QStringLiteral("Ana"));
    SetPlayerMap(1, 1);
  }
  void TearDown() override {
    // The socket closes before the base TearDown closes the editor.
    CloseSocket();
    MapPainting::TearDown();
  }

  ScriptedServer server;
};

// A tile as the wire carries it: its 26 fields joined by "|".
QString TileFields(const Tile& t) {
  // 13 integer fields, then three texts, the light and nine set bytes, in the order the expected
  // wire rows use.
  QStringList f;
  for (std::int32_t n : {t.Ground, t.Mask, t.Anim, t.Mask2, t.M2Anim, t.Fringe, t.FAnim, t.Fringe2, t.F2Anim,
                         std::int32_t{t.Type}, t.Param1, t.Param2, t.Param3}) {
    f << QString::number(n);
  }
  f << t.Text1 << t.Text2 << t.Text3 << QString::number(t.Light);
  for (Byte set : {t.GroundSet, t.MaskSet, t.AnimSet, t.Mask2Set, t.M2AnimSet, t.FringeSet, t.FAnimSet, t.Fringe2Set,
                   t.F2AnimSet}) {
    f << QString::number(set);
  }
  return f.join(u'|');
}

TEST_F(MapRoundTrip, APaintedMapGoesToTheServerByteForByteAndComesBackUnderANewRevision) {
  Mode(EditorMode::Layers);
  palette().optMask->setValue(true);
  // Cell (2,1), 2 x 2, stroked at (1,0) gives masks 16 and 17 on row 0 and 30 and 31 on row 1,
  // each with MaskSet 3.
  Brush(3, 2, 1, 2, 2);
  Stroke(1, 1, 0);
  Mode(EditorMode::Lights);
  Brush(6, 5, 0);
  Stroke(1, 0, 1);
  Mode(EditorMode::Attributes);
  EditorWarpMap = 2, EditorWarpX = 1, EditorWarpY = 0;
  Choose(TILE_TYPE_WARP);
  Stroke(1, 0, 0);
  EditorSignLine1 = QStringLiteral("Señal"), EditorSignLine2 = QStringLiteral("ñu"), EditorSignLine3.clear();
  Choose(TILE_TYPE_SIGN);
  Stroke(1, 2, 1);
  // The hook names the map in the properties dialog and confirms it before the save.
  platform::SetModalHook([](QWidget&) {
    platform::SetModalHook({});
    frmMapProperties& f = frmMapProperties::get();
    f.txtName->setText(QStringLiteral("Cala Añil"));
    f.cmdOk->click();
  });
  ShowMapProperties();
  platform::SetModalHook({});
  // A copy of the painted map, to compare with what the server sends back.
  const Map painted = map();

  // Exactly what the server reads, the tiles row by row.
  const QStringList tiles = {
      QStringLiteral("0|0|0|0|0|0|0|0|0|2|2|1|0||||0|0|0|0|0|0|0|0|0|0"),
      QStringLiteral("0|16|0|0|0|0|0|0|0|0|0|0|0||||0|0|3|0|0|0|0|0|0|0"),
      QStringLiteral("0|17|0|0|0|0|0|0|0|0|0|0|0||||0|0|3|0|0|0|0|0|0|0"),
      QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0||||5|0|0|0|0|0|0|0|0|0"),
      QStringLiteral("0|30|0|0|0|0|0|0|0|0|0|0|0||||0|0|3|0|0|0|0|0|0|0"),
      QStringLiteral("0|31|0|0|0|0|0|0|0|14|0|0|0|Señal|ñu||0|0|3|0|0|0|0|0|0|0"),
  };
  // The MAPDATA header holds the map number, name, revision, moral, four zeros, an empty music
  // field and four more zeros; the tiles follow row by row, then 15 zeros.
  QStringList fields = {QStringLiteral("MAPDATA"), QStringLiteral("1"), QStringLiteral("Cala Añil"),
                        QStringLiteral("0"),  // revision
                        QStringLiteral("0"),  // moral
                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                        QString(),  // no music
                        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
  // Tile (0,0) is the warp, type 2 with 2, 1, 0 from the warp parameters; (0,1) carries light 5;
  // (2,1) is the sign, type 14, with its two lines.
  for (const QString& t : tiles) {
    fields << t.split(u'|');
  }
  for (int k = 0; k < 15; ++k) {
    fields << QStringLiteral("0");
  }
  // Fields are joined by NUL, closed by a further NUL and char 237, then converted to the
  // Windows-1252 code page.
  const QByteArray expected = platform::ToWindows1252(fields.join(QChar(0)) + QChar(0) + QChar(237));

  answer = platform::vbYes;
  editor().mnuSave_Click();
  EXPECT_FALSE(EditingMap);
  ASSERT_TRUE(server.waitForMessages(1));
  EXPECT_EQ(server.received(), expected);
  // ñ must arrive as the single byte 0xF1, not as a UTF-8 pair.
  EXPECT_TRUE(expected.contains(QByteArray("Se") + char(0xf1) + "al")) << "one byte a character, in the code page";

  // The server keeps it under a new revision and sends it back.
  QStringList answerFields = server.fields(0).mid(1, server.fields(0).size() - 2);
  // The reply reuses the sent fields without the first (the command name) and the last; index 2 is
  // then the revision, set to 77.
  answerFields[2] = QStringLiteral("77");
  server.sendMessage(QStringLiteral("mapdata"), answerFields);
  ASSERT_TRUE(platform::WaitUntil([] { return map().Revision == 77; }, 3000));
  Map stored = painted;
  stored.Revision = 77;
  EXPECT_EQ(map(), stored);
  for (int y = 0; y <= 1; ++y) {
    for (int x = 0; x <= 2; ++x) {
      EXPECT_EQ(TileFields(map().Tiles(x, y)), tiles.at(y * 3 + x));
    }
  }
  // The reply also reaches the cache: its revision is 77, and blanking map 1 and loading it from
  // the cache restores the stored map.
  EXPECT_EQ(GetCachedMapRevision(1), 77);
  map() = Map{};
  LoadMapFromCache(1);
  EXPECT_EQ(map(), stored) << "the cache file holds what was painted";
}

// "Guardar" and "Salir" after a "mapdata" closed the editor while their box was up: the edits are gone with the
// editor, so a Yes sends no map and takes none of the closing steps again.
TEST_F(MapRoundTrip, AYesAfterTheServerClosedTheEditorSavesAndClosesNothing) {
  // seen counts the messages the server has received, so each round's marker is checked at its own
  // index.
  qsizetype seen = 0;
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "Guardar" : "Salir");
    frmMapEditor::OpenMapEditor();
    ASSERT_TRUE(EditingMap);
    PhotoMode = 1;
    frmSolvane::get().setCursor(Qt::CrossCursor);
    // Closes the editor from inside the confirmation, as a server "mapdata" would, and renames the
    // map so that any later step that rewrote it would show.
    platform::SetMsgBoxResponder([](const platform::MsgBoxRequest&) {
      frmMapEditor::CloseMapEditorForServer();  // a "mapdata" handled while the box was up
      map().Name = QStringLiteral("del servidor");
      return platform::vbYes;
    });
    save ? editor().mnuSave_Click() : editor().mnuExit_Click();
    platform::SetMsgBoxResponder({});
    // The marker must be the next message the server gets, so no map was sent before it.
    OutgoingMessage(u"marker").send();
    ASSERT_TRUE(server.waitForMessages(seen + 1));
    EXPECT_EQ(server.fields(seen++).value(0), QStringLiteral("marker"));
    // PhotoMode, the cross cursor and the server's name all stay as set, so none of the closing
    // steps ran.
    EXPECT_EQ(PhotoMode, 1);
    EXPECT_EQ(frmSolvane::get().cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(map().Name.trimmed(), QStringLiteral("del servidor"));
  }
}

}  // namespace
