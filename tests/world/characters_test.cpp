// Players and map NPCs in the back buffer: frames, worn layers, places and cuts, and the texts over them.
#include "worldfixture.h"
#include "world/characters.h"
#include "world/textoverlays.h"

#include "core/player.h"
#include "core/settings.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "platform/tickcount.h"
#include "world/camera.h"
#include "world/display.h"
#include "world/frameloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The colour key of every test sheet: a sheet pixel of this colour is treated as transparent when
// copied, so it leaves the back buffer pixel under it as it was.
constexpr QRgb kKey = 0xffff00ff;
// Opaque black, what the back buffer holds wherever nothing was drawn. No coded colour equals it,
// because every coded colour carries a sheet number of 1 to 3 in bits 20 to 23.
constexpr QRgb kBlank = 0xff000000;
// Fourteen by ten tiles of 32 pixels, 448 x 320, matching the tile counts in the fixture comment.
constexpr int kBufferWidth = 32 * 14;
constexpr int kBufferHeight = 32 * 10;

// Every pixel of a test sheet has a colour of its own that names the sheet and the pixel, so each pixel of the
// back buffer tells where it was copied from.
enum SheetId : int { kNoSheet = 0, kSprites = 1, kItems = 2, kBigSprites = 3 };
// Four facings of three frames each: a copy's source x divided by 96 gives the facing, and its
// remainder divided by 32 gives the frame, as FrameOf reads it.
constexpr int kSpriteSheetWidth = 384;  // twelve 32-pixel frames
constexpr int kBigSheetWidth = 768;     // twelve 64-pixel frames
// Each sprite has one 64-pixel row: its upper half in the first 32 pixel rows and its lower half
// in the next 32.
constexpr int kSheetSprites = 4;        // rows of 64 pixels
constexpr int kItemSheetPictures = 8;

// Every sheet except the big-sprite one is 384 wide, including the item sheet.
int SheetWidth(int sheet) { return sheet == kBigSprites ? kBigSheetWidth : kSpriteSheetWidth; }

// Packs the sheet into bits 20 to 23 and the pixel's offset y * width + x into the low 20 bits.
// The largest offset, 768 * 256 on the big sheet, is below 2^20, so the two never overlap. For
// example, Coded(kSprites, 5, 2) holds offset 2 * 384 + 5 = 773.
QRgb Coded(int sheet, int x, int y) {
  return 0xff000000u | static_cast<QRgb>(sheet) << 20 | static_cast<QRgb>(y * SheetWidth(sheet) + x);
}

struct SourcePixel {
  int sheet = kNoSheet;
  int x = 0;
  int y = 0;
};

// Reverses Coded: 773 on the sprite sheet gives x = 773 % 384 = 5 and y = 773 / 384 = 2. Blank,
// and any colour whose sheet nibble is not 1 to 3 (the layer colours and text colours among them),
// come back as kNoSheet.
SourcePixel Decode(QRgb colour) {
  const int sheet = static_cast<int>((colour >> 20) & 0xF);
  if (colour == kBlank || sheet < kSprites || sheet > kBigSprites) {
    return {};
  }
  const int offset = static_cast<int>(colour & 0xFFFFF);
  return {sheet, offset % SheetWidth(sheet), offset / SheetWidth(sheet)};
}

// Every pixel gets its own code, so a copy of any area can be traced back to its source from the
// back buffer alone.
platform::Surface CodedSheet(int sheet, int height) {
  platform::Surface s(SheetWidth(sheet), height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < s.width(); ++x) {
      s.setPixel(x, y, Coded(sheet, x, y));
    }
  }
  // Only pixel (0, 0) takes the key, so the rest of the sheet stays opaque and each copied pixel
  // arrives with its code.
  s.setPixel(0, 0, kKey);
  s.setColorKey(kKey);
  return s;
}

// What the back buffer shows when it holds one copy: the box of the drawn pixels and the source of its top-left
// pixel. `whole` when every pixel of the box came, in place, from one area of one sheet.
struct Drawn {
  // kNoSheet means the buffer held no drawn pixel, or the box's top-left pixel came from no sheet.
  int sheet = kNoSheet;
  int x = 0, y = 0, width = 0, height = 0;
  int sourceX = 0, sourceY = 0;
  bool whole = true;
  // The defaulted equality compares every field, so an expected copy must match the sheet, box,
  // source corner and wholeness all at once.
  friend bool operator==(const Drawn&, const Drawn&) = default;
  // Lets gtest print a Drawn in failure messages as its source, place and size, marking a box that
  // is not one copy as mixed.
  friend std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    if (d.sheet == kNoSheet) {
      return os << "nothing";
    }
    return os << "sheet " << d.sheet << " (" << d.sourceX << ", " << d.sourceY << ") to (" << d.x << ", " << d.y
              << ") " << d.width << " x " << d.height << (d.whole ? "" : " (mixed)");
  }
};

// The value WhatIsDrawn returns when every pixel is still blank.
Drawn Nothing() { return {}; }
// Takes the source corner before the place, while the struct lists the place first; the braces
// reorder them accordingly.
Drawn Copied(int sheet, int sourceX, int sourceY, int x, int y, int width, int height) {
  return {sheet, x, y, width, height, sourceX, sourceY, true};
}

// Works in two passes. The first finds the bounding box of every non-blank pixel. The second
// decodes the box's top-left pixel and requires each pixel of the box to come from the same sheet,
// shifted by the same amount. A copy of 32 x 10 from (96, 86) to (64, 0) gives the box (64, 0) to
// (95, 9) with source (96, 86). Two separate copies, text, or blank holes inside the box turn
// `whole` false.
Drawn WhatIsDrawn() {
  // right and bottom start at -1, so after the scan a negative right means no pixel differed from
  // blank.
  int left = kBufferWidth, top = kBufferHeight, right = -1, bottom = -1;
  for (int y = 0; y < BackBuffer.height(); ++y) {
    for (int x = 0; x < BackBuffer.width(); ++x) {
      if (BackBuffer.pixel(x, y) != kBlank) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) {
    return Nothing();
  }
  const SourcePixel corner = Decode(BackBuffer.pixel(left, top));
  Drawn d{corner.sheet, left, top, right - left + 1, bottom - top + 1, corner.x, corner.y, true};
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const SourcePixel p = Decode(BackBuffer.pixel(x, y));
      // A blank or foreign pixel decodes to a different sheet, or to kNoSheet, and so clears
      // `whole`, as does any pixel that moved relative to the corner.
      d.whole = d.whole && p.sheet == corner.sheet && p.x == corner.x + x - left && p.y == corner.y + y - top;
    }
  }
  return d;
}

// The frame of a copy of a 32-wide sheet: 0 standing, 1 walking, 2 attacking.
int FrameOf(const Drawn& d) { return (d.sourceX % 96) / 32; }

// Scans the whole back buffer rather than a box, so even a stray copy to an unexpected place is
// found.
bool AnyPixelFrom(int sheet) {
  for (int y = 0; y < BackBuffer.height(); ++y) {
    for (int x = 0; x < BackBuffer.width(); ++x) {
      if (Decode(BackBuffer.pixel(x, y)).sheet == sheet) {
        return true;
      }
    }
  }
  return false;
}

platform::Surface BlankBuffer() {
  platform::Surface s(kBufferWidth, kBufferHeight);
  s.fill(kBlank);
  return s;
}

// The fixed clock reading for most cases. Attack start times are set as kNow minus the
// milliseconds since the attack began.
constexpr std::uint32_t kNow = 500000;
constexpr int kOther = 2;  // another player on the own map
constexpr int kNpcSlot = 3;
// An index into the NPC definition table; kNpcSlot is the map slot that instance lives in.
constexpr int kNpc = 2;  // its definition
// A definition whose Big flag is set in SetUp, so its frames come from the 64-pixel sheet.
constexpr int kBigNpc = 4;

// A world of 30 x 30 tiles, the own player 1 and another player 2 on map 1, an NPC in slot 3, coded sheets and a
// back buffer of 14 x 10 tiles; the view at the map's corner with the usual margin, the clock driven by hand.
class Characters : public WorldTest {
 protected:
  // The base fixture is set up first, then the hand-driven clock is installed. The clock reverses
  // this order in TearDown.
  void SetUp() override {
    WorldTest::SetUp();
    clock.emplace(kNow);
    // The view starts at the map's corner with no scroll and a 32-pixel margin. With these values
    // player 2 at tile (2, 3), standing, has its lower half at (96, 128).
    SetView(0, 0, 0, 0, 32);
    OwnScreenX = OwnScreenY = 0;
    // A fresh blank buffer and coded sheets for each test, so pixels left over from an earlier
    // test cannot be read as drawn.
    BackBuffer = BlankBuffer();
    // Four sprite rows of 64 pixels on each character sheet, and eight item pictures.
    SpriteSurface = CodedSheet(kSprites, 64 * kSheetSprites);
    ItemSurface = CodedSheet(kItems, 64 * kItemSheetPictures);
    BigSpriteSurface = CodedSheet(kBigSprites, 64 * kSheetSprites);
    // The font in which the text routines draw names, titles and guilds.
    SetFont(QStringLiteral("Fixedsys"), 18);
    // Lets the player loops of the drawing code reach player 2.
    HighPlayerIndex = kOther;
    SetPlayerName(kOther, QStringLiteral("Beto"));
    SetPlayerMap(kOther, 1);
    SetPlayerSprite(kOther, 1);
    SetPlayerX(kOther, 2);
    SetPlayerY(kOther, 3);
    SetPlayerDir(kOther, DIR_DOWN);
    Npcs(kNpc).Sprite = 2;
    Npcs(kNpc).Name = QStringLiteral("Lobo");
    Npcs(kBigNpc).Sprite = 1;
    Npcs(kBigNpc).Big = 1;
    Npcs(kBigNpc).Name = QStringLiteral("Dragon");
    // Clears the slot before filling it, so no field is carried over from another test.
    npc() = NpcInstance{};
    npc().Num = kNpc;
    npc().X = 4;
    npc().Y = 3;
    npc().Dir = DIR_DOWN;
  }

  // Undoes the globals this fixture set: the text target pointed at the back buffer, the map NPCs,
  // the view and the own player's screen place. The clock is dropped before the base fixture tears
  // down.
  void TearDown() override {
    TextDC = nullptr;
    for (NpcInstance& n : MapNpcs) {  // the map NPC table outlives the limits
      n = NpcInstance{};
    }
    SetView(0, 0, 0, 0, 0);
    OwnScreenX = OwnScreenY = 0;
    clock.reset();
    WorldTest::TearDown();
  }

  // Writes the five camera values the drawing routines read in place of ComputeCamera's result.
  static void SetView(int tileX, int tileY, int scrollX, int scrollY, int margin) {
    ViewTileX = tileX;
    ViewTileY = tileY;
    ViewScrollX = scrollX;
    ViewScrollY = scrollY;
    ViewMargin = margin;
  }

  static Player& other() { return Players(kOther); }
  static NpcInstance& npc() { return MapNpcs(kNpcSlot); }

  // Refills the buffer before each routine, so what is read afterwards comes only from that
  // routine.
  static Drawn Draw(const std::function<void()>& routine) {
    BackBuffer.fill(kBlank);
    routine();
    return WhatIsDrawn();
  }

  // Optional, so that the manual tick source is created after the base fixture's SetUp and
  // destroyed before its TearDown.
  std::optional<platform::ManualTickSource> clock;
};

// --- Frames and the attack state ---------------------------------------------------------------------------------

enum Weapon { kBareHands, kSpeed600, kEmptyWeaponSlot, kUnknownItem };

// Item 3 attacks at speed 600 from inventory slot 4, and slot 6 holds item 99, which the item
// table does not hold. The cases show that an attack shows frame 2 for the first half of its
// interval, then frame 0. The attack state ends only once the interval is exceeded, at which point
// Attacking and AttackTick are both zeroed. Bare hands, an empty slot and an unknown item all use
// 1000 ms.
TEST_F(Characters, APlayersFrameFollowsItsStepAndItsAttackUntilTheIntervalEnds) {
  constexpr int kWeaponItem = 3;
  Items(kWeaponItem).AttackSpeed = 600;
  SetPlayerInvItemNum(kOther, 4, kWeaponItem);
  SetPlayerInvItemNum(kOther, 6, 99);  // no such item
  const struct {
    const char* what;
    Byte dir;
    std::int16_t xOffset, yOffset;
    bool attacking;
    std::uint32_t msAgo;
    Weapon weapon;
    int frame;
    bool stillAttacking;
    // The wrap cases set the clock to 0x100, so now - msAgo wraps below zero as an unsigned value.
    // For example, 0x100 - 400 = 4294967152. The expected frames match the plain cases, so the
    // elapsed time is taken modulo 2^32.
    std::uint32_t now = kNow;
  } cases[] = {
      {"standing, facing down", DIR_DOWN, 0, 0, false, 0, kBareHands, 0, false},
      {"down, first half of the step", DIR_DOWN, 0, -20, false, 0, kBareHands, 1, false},
      {"down, at the middle", DIR_DOWN, 0, -16, false, 0, kBareHands, 0, false},
      {"standing, facing up", DIR_UP, 0, 0, false, 0, kBareHands, 1, false},
      {"up, first half of the step", DIR_UP, 0, 20, false, 0, kBareHands, 0, false},
      {"up, past the middle", DIR_UP, 0, 12, false, 0, kBareHands, 1, false},
      {"left, first half of the step", DIR_LEFT, 20, 0, false, 0, kBareHands, 0, false},
      {"standing, facing left", DIR_LEFT, 0, 0, false, 0, kBareHands, 1, false},
      {"right, first half of the step", DIR_RIGHT, -20, 0, false, 0, kBareHands, 1, false},
      {"right, at the middle", DIR_RIGHT, -16, 0, false, 0, kBareHands, 0, false},
      {"bare hands, 400 ms into the attack", DIR_DOWN, 0, 0, true, 400, kBareHands, 2, true},
      {"bare hands, 600 ms: standing, still attacking", DIR_DOWN, 0, 0, true, 600, kBareHands, 0, true},
      {"bare hands, 1000 ms: still attacking", DIR_DOWN, 0, 0, true, 1000, kBareHands, 0, true},
      {"bare hands, 1001 ms: the attack ends", DIR_DOWN, 0, 0, true, 1001, kBareHands, 0, false},
      {"no walking frame while attacking", DIR_UP, 0, 0, true, 600, kBareHands, 0, true},
      {"speed 600, 299 ms", DIR_DOWN, 0, 0, true, 299, kSpeed600, 2, true},
      {"speed 600, 300 ms", DIR_DOWN, 0, 0, true, 300, kSpeed600, 0, true},
      {"speed 600, 600 ms", DIR_DOWN, 0, 0, true, 600, kSpeed600, 0, true},
      {"speed 600, 601 ms: the attack ends", DIR_DOWN, 0, 0, true, 601, kSpeed600, 0, false},
      {"empty weapon slot strikes as bare hands, 499 ms", DIR_DOWN, 0, 0, true, 499, kEmptyWeaponSlot, 2, true},
      {"empty weapon slot, 1000 ms", DIR_DOWN, 0, 0, true, 1000, kEmptyWeaponSlot, 0, true},
      {"empty weapon slot, 1001 ms", DIR_DOWN, 0, 0, true, 1001, kEmptyWeaponSlot, 0, false},
      {"unknown weapon item, 499 ms", DIR_DOWN, 0, 0, true, 499, kUnknownItem, 2, true},
      {"unknown weapon item, 1001 ms", DIR_DOWN, 0, 0, true, 1001, kUnknownItem, 0, false},
      {"across the clock's wrap, 400 ms", DIR_DOWN, 0, 0, true, 400, kBareHands, 2, true, 0x100},
      {"across the clock's wrap, 1000 ms", DIR_DOWN, 0, 0, true, 1000, kBareHands, 0, true, 0x100},
      {"across the clock's wrap, 1001 ms", DIR_DOWN, 0, 0, true, 1001, kBareHands, 0, false, 0x100},
  };
  // Each case runs against both halves, with the whole state set again before each draw, because a
  // draw that ends the attack changes Attacking and AttackTick.
  const std::pair<const char*, void (*)(std::int32_t)> halves[] = {{"lower", DrawPlayerLower},
                                                                   {"upper", DrawPlayerUpper}};
  for (const auto& c : cases) {
    for (const auto& [half, draw] : halves) {
      clock->set(c.now);
      SetPlayerDir(kOther, c.dir);
      other().XOffset = c.xOffset;
      other().YOffset = c.yOffset;
      other().Attacking = c.attacking ? 1 : 0;
      other().AttackTick = c.now - c.msAgo;
      // Weapon slot 0 means bare hands, slot 4 holds the speed-600 item, slot 5 holds nothing, and
      // slot 6 holds the unknown item 99.
      SetPlayerWeaponSlot(kOther, c.weapon == kBareHands         ? 0
                                  : c.weapon == kSpeed600        ? 4
                                  : c.weapon == kEmptyWeaponSlot ? 5
                                                                 : 6);
      const Drawn d = Draw([draw = draw] { draw(kOther); });
      ASSERT_EQ(d.sheet, kSprites) << c.what << ", " << half;
      // The source column of the frame: its facing times 96.
      EXPECT_EQ(d.sourceX / 96, c.dir) << c.what << ", " << half;
      EXPECT_EQ(FrameOf(d), c.frame) << c.what << ", " << half;
      EXPECT_EQ(other().Attacking, c.stillAttacking ? 1 : 0) << c.what << ", " << half;
      // AttackTick is kept while the attack continues, or when there was none. Only a draw that
      // ends the attack sets it to 0.
      EXPECT_EQ(other().AttackTick, c.stillAttacking || !c.attacking ? c.now - c.msAgo : 0u) << c.what << ", " << half;
    }
  }
}

// The lower half, drawn first, finds the attack over, shows frame 0 and clears the state. The
// upper half then sees no attack and shows frame 1, the standing frame for facing up in the table
// above. The two halves of one frame can therefore differ.
TEST_F(Characters, TheUpperHalfDrawnAfterTheAttackEndedAlreadyShowsTheWalkingFrame) {
  SetPlayerDir(kOther, DIR_UP);
  other().Attacking = 1;
  other().AttackTick = kNow - 1001;
  EXPECT_EQ(FrameOf(Draw([] { DrawPlayerLower(kOther); })), 0);
  EXPECT_EQ(other().Attacking, 0);
  EXPECT_EQ(FrameOf(Draw([] { DrawPlayerUpper(kOther); })), 1);
}

// The same checks for a map NPC, whose attack frame lasts 500 ms and whose state ends after 1000
// ms whatever it wields.
TEST_F(Characters, AMapNpcAttacksForHalfASecondAndEndsItsStateAfterOne) {
  const struct {
    const char* what;
    Byte dir;
    std::int16_t xOffset, yOffset;
    bool attacking;
    std::uint32_t msAgo;
    int frame;
    bool stillAttacking;
    std::uint32_t now = kNow;
  } cases[] = {
      {"standing, facing down", DIR_DOWN, 0, 0, false, 0, 0, false},
      {"standing, facing left", DIR_LEFT, 0, 0, false, 0, 1, false},
      {"right, first half of the step", DIR_RIGHT, -24, 0, false, 0, 1, false},
      {"499 ms into the attack", DIR_DOWN, 0, 0, true, 499, 2, true},
      {"500 ms", DIR_DOWN, 0, 0, true, 500, 0, true},
      {"1000 ms", DIR_UP, 0, 0, true, 1000, 0, true},
      {"1001 ms: the attack ends", DIR_DOWN, 0, 0, true, 1001, 0, false},
      {"across the clock's wrap, 499 ms", DIR_DOWN, 0, 0, true, 499, 2, true, 0x10},
      {"across the clock's wrap, 1001 ms", DIR_DOWN, 0, 0, true, 1001, 0, false, 0x10},
  };
  const std::pair<const char*, void (*)(std::int32_t)> halves[] = {{"lower", DrawNpcLower}, {"upper", DrawNpcUpper}};
  for (const auto& c : cases) {
    for (const auto& [half, draw] : halves) {
      clock->set(c.now);
      npc().Dir = c.dir;
      npc().XOffset = c.xOffset;
      npc().YOffset = c.yOffset;
      npc().Attacking = c.attacking ? 1 : 0;
      npc().AttackTick = c.now - c.msAgo;
      const Drawn d = Draw([draw = draw] { draw(kNpcSlot); });
      ASSERT_EQ(d.sheet, kSprites) << c.what << ", " << half;
      EXPECT_EQ(d.sourceX / 96, c.dir) << c.what << ", " << half;
      EXPECT_EQ(FrameOf(d), c.frame) << c.what << ", " << half;
      EXPECT_EQ(npc().Attacking, c.stillAttacking ? 1 : 0) << c.what << ", " << half;
      EXPECT_EQ(npc().AttackTick, c.stillAttacking || !c.attacking ? c.now - c.msAgo : 0u) << c.what << ", " << half;
    }
  }
}

// A slot whose Num is 0 draws neither half and leaves even a 5000 ms old attack in place. Slot 16
// draws nothing either.
TEST_F(Characters, AnEmptyNpcSlotDrawsNothingAndKeepsItsState) {
  npc().Num = 0;
  npc().Attacking = 1;
  npc().AttackTick = kNow - 5000;
  EXPECT_EQ(Draw([] { DrawNpcLower(kNpcSlot); }), Nothing());
  EXPECT_EQ(Draw([] { DrawNpcUpper(kNpcSlot); }), Nothing());
  EXPECT_EQ(npc().Attacking, 1);
  EXPECT_EQ(Draw([] { DrawNpcLower(16); }), Nothing());
}

// --- Worn layers -------------------------------------------------------------------------------------------------

// The body and worn layers 0..4, each its own colour. Each of their pairs has a pixel row of its own in every half
// frame, where only those two are opaque, so the colour left in that row tells which of the two was drawn later.
// Layers 5 and 6 are opaque only in the last row, where nothing else is.
constexpr char kLayerNames[] = "B01234";
// The body and the five worn layers 0 to 4, which give 15 pairs and use pair rows 1, 3, …, 29.
constexpr int kLayers = 6;
// An even row outside every pair row, so a pixel here can come only from the worn layers beyond
// kLayers.
constexpr int kUnusedLayerRow = 31;

// Green varies by 0x20 per layer, so each layer has a distinct colour. Its sheet nibble is 0, so
// Decode never mistakes it for a coded pixel.
QRgb LayerColour(int layer) { return 0xff000000u | static_cast<QRgb>(0x40 + 0x20 * layer) << 8; }

// Pairs in order (0, 1), (0, 2), …, (4, 5); DrawingOrder relies on this same order.
std::vector<std::pair<int, int>> LayerPairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < kLayers; ++a) {
    for (int b = a + 1; b < kLayers; ++b) {
      pairs.emplace_back(a, b);
    }
  }
  return pairs;
}
// Odd rows, so even rows stay free between pairs.
int PairRow(std::size_t pair) { return 2 * static_cast<int>(pair) + 1; }

// Fills the rows of `layer` in every half frame of the 64-pixel row `row` of a sheet.
void PaintLayer(platform::Surface& sheet, int row, int layer) {
  const auto pairs = LayerPairs();
  for (int halfTop : {64 * row, 64 * row + 32}) {
    for (std::size_t q = 0; q < pairs.size(); ++q) {
      if (pairs[q].first == layer || pairs[q].second == layer) {
        for (int x = 0; x < sheet.width(); ++x) {
          sheet.setPixel(x, halfTop + PairRow(q), LayerColour(layer));
        }
      }
    }
    if (layer >= kLayers) {
      for (int x = 0; x < sheet.width(); ++x) {
        sheet.setPixel(x, halfTop + kUnusedLayerRow, LayerColour(layer));
      }
    }
  }
}

// A sheet that is all key, so only the rows PaintLayer fills are opaque.
platform::Surface TransparentSheet(int height) {
  platform::Surface s(kSpriteSheetWidth, height);
  s.fill(kKey);
  s.setColorKey(kKey);
  return s;
}

// The order in which the layers were drawn into the half at (x, y), first drawn first, read from the pair rows.
std::string DrawingOrder(int x, int y) {
  std::array<int, kLayers> later{};
  const auto pairs = LayerPairs();
  for (std::size_t q = 0; q < pairs.size(); ++q) {
    const QRgb shown = BackBuffer.pixel(x + 16, y + PairRow(q));
    const auto [a, b] = pairs[q];
    if (shown == LayerColour(a)) {
      ++later[static_cast<std::size_t>(a)];
    } else if (shown == LayerColour(b)) {
      ++later[static_cast<std::size_t>(b)];
    } else {
      return "pair " + std::string(1, kLayerNames[a]) + kLayerNames[b] + " not drawn";
    }
  }
  std::string order(kLayerNames);
  std::stable_sort(order.begin(), order.end(), [&](char l, char r) {
    return later[std::string(kLayerNames).find(l)] < later[std::string(kLayerNames).find(r)];
  });
  return order;
}

// The body is painted on sprite row 1 (player 2's sprite) and each worn slot k is painted as layer
// k + 1 on item picture k + 1. Every equipment slot is worn, including the two beyond layer 4,
// which would paint row 31.
TEST_F(Characters, WornItemsLieUnderAndOverTheBodyByFacingAndTheLastTwoAreNeverDrawn) {
  SpriteSurface = TransparentSheet(64 * kSheetSprites);
  PaintLayer(SpriteSurface, 1, 0);  // the body: sprite 1
  ItemSurface = TransparentSheet(64 * kItemSheetPictures);
  for (int k = 0; k < kEquipmentSlots; ++k) {
    Items(k + 1).Pic = k + 1;
    other().WornItems(k) = k + 1;
    PaintLayer(ItemSurface, k + 1, k + 1);
  }
  const struct {
    Byte dir;
    const char* order;
  } cases[] = {{DIR_UP, "23B401"}, {DIR_DOWN, "B40123"}, {DIR_LEFT, "B40123"}, {DIR_RIGHT, "B40123"}};
  // Player 2 stands at (2, 3): its lower half at (96, 128), its upper half at (96, 96).
  const std::pair<const char*, void (*)(std::int32_t)> halves[] = {{"lower", DrawPlayerLower},
                                                                   {"upper", DrawPlayerUpper}};
  for (const auto& c : cases) {
    for (const auto& [half, draw] : halves) {
      SetPlayerDir(kOther, c.dir);
      BackBuffer.fill(kBlank);
      draw(kOther);
      // The halves sit at 32 * 3 + 32 = 128 and one tile higher, 96.
      const int y = std::string(half) == "lower" ? 128 : 96;
      EXPECT_EQ(DrawingOrder(96, y), c.order) << "dir " << int{c.dir} << ", " << half;
      // Row 31 stays blank, so neither of the last two worn slots was drawn in either half.
      EXPECT_EQ(BackBuffer.pixel(96 + 16, y + kUnusedLayerRow), kBlank) << "dir " << int{c.dir} << ", " << half;
    }
  }
}

// Facing left with a +20 offset shows frame 0, so the source x is 96 * 2 = 192. The row is picture
// 3's on the item sheet, upper half first. The place is 32 * 2 + 32 + 20 = 116, the same as the
// body's.
TEST_F(Characters, AWornItemTakesItsFrameFromTheItemsRowOfItsPicture) {
  Items(5).Pic = 3;
  other().WornItems(0) = 5;
  SetPlayerDir(kOther, DIR_LEFT);
  other().XOffset = 20;  // frame 0
  EXPECT_EQ(Draw([] { DrawPlayerLower(kOther); }), Copied(kItems, 192, 64 * 3 + 32, 116, 128, 32, 32));
  EXPECT_EQ(Draw([] { DrawPlayerUpper(kOther); }), Copied(kItems, 192, 64 * 3, 116, 96, 32, 32));
}

// --- Places and cuts ---------------------------------------------------------------------------------------------

TEST_F(Characters, EachCharacterIsDrawnAtItsPlaceWithTheUpperHalfOneTileHigher) {
  // The own player's halves sit at its camera place plus the margin, 64 + 32 = 96 and 96 + 32 =
  // 128. The view values in its cases make no difference to it.
  OwnScreenX = 64;
  OwnScreenY = 96;
  SetPlayerSprite(1, 2);
  SetPlayerDir(1, DIR_DOWN);
  SetPlayerX(1, 20);  // the own player's tile does not matter, its camera place does
  SetPlayerY(1, 20);
  other().XOffset = -8;
  other().YOffset = 12;
  npc().XOffset = 4;
  npc().YOffset = -6;
  const struct {
    const char* what;
    void (*draw)(std::int32_t);
    std::int32_t index;
    int tileX, tileY, scrollX, scrollY;
    Drawn expected;
  } cases[] = {
      {"own player, lower", DrawPlayerLower, 1, 3, 2, 5, 7, Copied(kSprites, 96, 64 * 2 + 32, 96, 128, 32, 32)},
      {"own player, upper", DrawPlayerUpper, 1, 3, 2, 5, 7, Copied(kSprites, 96, 64 * 2, 96, 96, 32, 32)},
      // 32 * 2 + 32 - 8 - 32 * 1 - 3 = 53; 32 * 3 + 32 + 12 - 32 * 2 + 5 = 81
      {"other player, lower", DrawPlayerLower, kOther, 1, 2, 3, -5, Copied(kSprites, 96, 64 + 32, 53, 81, 32, 32)},
      {"other player, upper", DrawPlayerUpper, kOther, 1, 2, 3, -5, Copied(kSprites, 96, 64, 53, 49, 32, 32)},
      {"other player, no view shift", DrawPlayerLower, kOther, 0, 0, 0, 0,
       Copied(kSprites, 96, 64 + 32, 88, 140, 32, 32)},
      // 32 * 4 + 32 + 4 - 32 - 3 = 129; 32 * 3 + 32 - 6 - 64 + 5 = 63
      {"map NPC, lower", DrawNpcLower, kNpcSlot, 1, 2, 3, -5, Copied(kSprites, 96, 64 * 2 + 32, 129, 63, 32, 32)},
      {"map NPC, upper", DrawNpcUpper, kNpcSlot, 1, 2, 3, -5, Copied(kSprites, 96, 64 * 2, 129, 31, 32, 32)},
  };
  // Each case sets its own view while the offsets above stay the same.
  for (const auto& c : cases) {
    SetView(c.tileX, c.tileY, c.scrollX, c.scrollY, 32);
    EXPECT_EQ(Draw([&] { c.draw(c.index); }), c.expected) << c.what;
  }
}

// With no margin, a half-frame above the buffer loses its top rows. Stepping onto row 0 with
// YOffset 10 puts the upper half's top at 10 - 32 = -22, so source rows 22 to 31 are drawn as 10
// rows at y 0, and the worn layers are cut the same way. Standing on row 0 puts the whole half
// above the buffer, so nothing is drawn.
TEST_F(Characters, AnUpperHalfStickingOutAtTheTopIsCutThereUnlessItIsWhollyAbove) {
  SetView(0, 0, 0, 0, 0);  // a map one view wide: no margin
  Items(6).Pic = 4;
  const struct {
    const char* what;
    bool isNpc;
    int y;
    std::int16_t yOffset;
    int wornItem;
    Drawn expected;
  } cases[] = {
      {"player on row 1: whole at the top", false, 1, 0, 0, Copied(kSprites, 96, 64, 64, 0, 32, 32)},
      {"player stepping onto row 0, 22 rows above", false, 0, 10, 0, Copied(kSprites, 96, 64 + 22, 64, 0, 32, 10)},
      {"player stepping onto row 0, 1 row above", false, 0, 31, 0, Copied(kSprites, 96, 64 + 1, 64, 0, 32, 31)},
      {"player standing on row 0: wholly above", false, 0, 0, 0, Nothing()},
      {"the worn layers are cut alike", false, 0, 10, 6, Copied(kItems, 96, 64 * 4 + 22, 64, 0, 32, 10)},
      {"map NPC stepping onto row 0", true, 0, 20, 0, Copied(kSprites, 96, 64 * 2 + 12, 128, 0, 32, 20)},
      {"map NPC on row 0: wholly above", true, 0, 0, 0, Nothing()},
  };
  // Only player 2's worn slot 0 is changed here; picture 4 belongs to item 6.
  for (const auto& c : cases) {
    if (c.isNpc) {
      npc().Y = static_cast<Byte>(c.y);
      npc().YOffset = c.yOffset;
    } else {
      SetPlayerY(kOther, c.y);
      other().YOffset = c.yOffset;
      other().WornItems(0) = c.wornItem;
    }
    EXPECT_EQ(Draw([&] { c.isNpc ? DrawNpcUpper(kNpcSlot) : DrawPlayerUpper(kOther); }), c.expected) << c.what;
  }
  // The own player, placed by the camera, loses the same rows while it steps onto row 0.
  SetPlayerSprite(1, 1);
  SetPlayerDir(1, DIR_DOWN);
  OwnScreenX = 64;
  OwnScreenY = 10;
  EXPECT_EQ(Draw([] { DrawPlayerUpper(1); }), Copied(kSprites, 96, 64 + 22, 64, 0, 32, 10));
  OwnScreenY = 0;
  EXPECT_EQ(Draw([] { DrawPlayerUpper(1); }), Nothing());
}

// MaxMapX 13 makes the map's last column reach the buffer's right edge. A big frame is 64 wide at
// x = 32 * tile + margin + offset - 16. On column 0 its left quarter is dropped, and on the last
// column its right quarter is dropped, whatever the offset or buffer edge. A big upper half that
// would stick out at the top is left out rather than cut.
TEST_F(Characters, ABigNpcIsCentredOnItsTileAndLosesAQuarterAtTheMapsSideEdges) {
  MaxMapX = 13;  // the back buffer's width
  npc().Num = kBigNpc;
  npc().Dir = DIR_LEFT;
  const struct {
    const char* what;
    bool upper;
    int margin, viewTileX;
    int x, y;
    std::int16_t xOffset, yOffset;
    Drawn expected;
  } cases[] = {
      // 32 * 2 + 32 - 16 = 80; the frame of a standing NPC facing left is 1: 192 * 2 + 64
      {"centred, lower", false, 32, 0, 2, 2, 0, 0, Copied(kBigSprites, 448, 64 + 32, 80, 96, 64, 32)},
      {"centred, upper", true, 32, 0, 2, 2, 0, 0, Copied(kBigSprites, 448, 64, 80, 64, 64, 32)},
      {"column 0 without margin", false, 0, 0, 0, 2, 0, 0, Copied(kBigSprites, 448 + 16, 64 + 32, 0, 64, 48, 32)},
      {"column 0 without margin, stepping", false, 0, 0, 0, 2, 8, 0,
       Copied(kBigSprites, 448 + 16, 64 + 32, 8, 64, 48, 32)},
      // 32 * 13 + 32 - 16 = 432 > 416: the left 48 pixels at 432 - 32
      {"last column", false, 32, 1, 13, 2, 0, 0, Copied(kBigSprites, 448, 64 + 32, 400, 96, 48, 32)},
      {"upper half on row 1 without margin", true, 0, 0, 4, 1, 0, 0, Copied(kBigSprites, 448, 64, 112, 0, 64, 32)},
      {"upper half stepping onto row 0: not cut, left out", true, 0, 0, 4, 0, 0, 10, Nothing()},
  };
  // Only the view's column and margin vary; it never scrolls.
  for (const auto& c : cases) {
    SetView(c.viewTileX, 0, 0, 0, c.margin);
    npc().X = static_cast<Byte>(c.x);
    npc().Y = static_cast<Byte>(c.y);
    npc().XOffset = c.xOffset;
    npc().YOffset = c.yOffset;
    EXPECT_EQ(Draw([&] { c.upper ? DrawNpcUpper(kNpcSlot) : DrawNpcLower(kNpcSlot); }), c.expected) << c.what;
  }
}

// Each case first puts back valid sprites, facing, worn item and NPC, then sets one value that is
// out of range. The affected sheet must then give no pixel at all. 64 * kWrapsToSprite1 = 2^32 +
// 64, so a 32-bit source row would wrap to sprite row 1 and draw.
TEST_F(Characters, NumbersNoSheetOrTableHoldsDrawNothingEvenWhereThirtyTwoBitsWouldWrap) {
  constexpr std::int32_t kWrapsToSprite1 = (1 << 26) + 1;  // 64 times it is 2^32 + 64
  const struct {
    const char* what;
    std::function<void()> set;
    bool isNpc;
    int untouchedSheet;
  } cases[] = {
      {"player sprite past the sheet", [] { SetPlayerSprite(kOther, kSheetSprites); }, false, kSprites},
      {"player sprite below 0", [] { SetPlayerSprite(kOther, -1); }, false, kSprites},
      {"player sprite that wraps", [] { SetPlayerSprite(kOther, kWrapsToSprite1); }, false, kSprites},
      {"facing past the sheet", [] { SetPlayerDir(kOther, 4); }, false, kSprites},
      {"worn picture that wraps", [] { Items(2).Pic = kWrapsToSprite1; }, false, kItems},
      {"worn item the table does not hold", [] { other().WornItems(1) = 99; }, false, kItems},
      {"NPC sprite that wraps", [] { Npcs(kNpc).Sprite = kWrapsToSprite1; }, true, kSprites},
      {"NPC the table does not hold", [] { npc().Num = 99; }, true, kSprites},
      {"big NPC sprite that wraps",
       [] {
         npc().Num = kBigNpc;
         Npcs(kBigNpc).Sprite = kWrapsToSprite1;
       },
       true, kBigSprites},
  };
  for (const auto& c : cases) {
    SetPlayerSprite(kOther, 1);
    SetPlayerDir(kOther, DIR_DOWN);
    Items(2).Pic = 1;
    other().WornItems(1) = 2;
    npc().Num = kNpc;
    Npcs(kNpc).Sprite = 2;
    Npcs(kBigNpc).Sprite = 1;
    c.set();
    using Routine = void (*)(std::int32_t);
    // The NPC cases draw the NPC's halves and the others draw player 2's, so each is checked
    // against the one sheet its bad value affects.
    const std::array<Routine, 2> halves = c.isNpc ? std::array<Routine, 2>{DrawNpcLower, DrawNpcUpper}
                                                  : std::array<Routine, 2>{DrawPlayerLower, DrawPlayerUpper};
    for (const Routine draw : halves) {
      BackBuffer.fill(kBlank);
      draw(c.isNpc ? kNpcSlot : kOther);
      EXPECT_FALSE(AnyPixelFrom(c.untouchedSheet)) << c.what;
    }
  }
}

// --- Names, titles and guilds ------------------------------------------------------------------------------------

using Painting = std::function<void(platform::Surface&)>;

// The back buffer after `draw`, against a blank one on which `expected` drew with the text routines directly.
::testing::AssertionResult DrawsAs(const std::function<void()>& draw, const Painting& expected) {
  // The text routines draw into TextDC, so it is pointed at the back buffer before `draw` runs.
  // The expected painting uses the same text routines on a fresh blank buffer. A mismatch reports
  // how many pixels differ.
  BackBuffer.fill(kBlank);
  TextDC = &BackBuffer;
  draw();
  platform::Surface want = BlankBuffer();
  expected(want);
  if (BackBuffer.image() == want.image()) {
    return ::testing::AssertionSuccess();
  }
  int differing = 0;
  for (int y = 0; y < kBufferHeight; ++y) {
    for (int x = 0; x < kBufferWidth; ++x) {
      differing += BackBuffer.pixel(x, y) != want.pixel(x, y) ? 1 : 0;
    }
  }
  return ::testing::AssertionFailure() << differing << " pixels differ";
}

// The drawing routines are expected to match these painting helpers exactly, so the test checks
// place, text and colour, not how the font renders.
Painting Text(int x, int y, const QString& text, int colour) {
  return [=](platform::Surface& s) { DrawOutlinedText(s, x, y, text, ConsoleColor(colour)); };
}
Painting DarkText(int x, int y, const QString& text, int colour) {
  return [=](platform::Surface& s) { DrawOutlinedTextDark(s, x, y, text, ConsoleColor(colour)); };
}
// Paints `first` before `second`, since overlapping text would differ if the order were reversed.
Painting Both(Painting first, Painting second) {
  return [=](platform::Surface& s) {
    first(s);
    second(s);
  };
}
Painting Blank() {
  return [](platform::Surface&) {};
}

// Player 2 at tile (10, 7), with the margin, stands over (352, 256). Its name starts at 352 + 16 -
// 4 * 6 = 344, at y 256 - 25 = 231. A title is centred at x 368 - 4 * length, 12 pixels higher, in
// colour 15. The killer mark turns the name to colour 12 but keeps the title.
TEST_F(Characters, ANamesColourAndTitleFollowTheAccessLevelAndTheKillerMark) {
  // Six characters over map pixel (320, 224) with the margin and no view shift.
  SetPlayerName(kOther, QStringLiteral("Bertin"));
  SetPlayerX(kOther, 10);
  SetPlayerY(kOther, 7);
  const struct {
    int access, pk;
    int colour;
    const char* title;
  } cases[] = {
      {0, 0, 11, ""},      {1, 0, 8, "Monitor"}, {2, 0, 3, "GM"},     {3, 0, 1, "GM"},
      {4, 0, 13, "Admin"}, {5, 0, 14, "Owner"},  {4, 1, 12, "Admin"}, {0, 1, 12, ""},
  };
  for (const auto& c : cases) {
    SetPlayerAccess(kOther, c.access);
    SetPlayerPK(kOther, c.pk);
    const QString title = QString::fromLatin1(c.title);
    const Painting name = Text(344, 231, QStringLiteral("Bertin"), c.colour);
    EXPECT_TRUE(DrawsAs([] { DrawPlayerName(kOther); },
                        title.isEmpty() ? name : Both(name, Text(368 - 4 * int(title.size()), 219, title, 15))))
        << "access " << c.access << ", pk " << c.pk;
  }
  // For "Admin", 368 - 4 * 5 = 348.
  SetPlayerAccess(kOther, 4);
  SetPlayerPK(kOther, 0);
  EXPECT_TRUE(DrawsAs([] { DrawPlayerName(kOther); },
                      Both(Text(344, 231, QStringLiteral("Bertin"), 13), Text(348, 219, QStringLiteral("Admin"), 15))));
}

// Guild ranks 0 to 5 map to colours 4, 15, 14, 11, 10 and 0, and the killer mark overrides the
// rank with 12.
TEST_F(Characters, AGuildsColourFollowsTheGuildRankAndTheKillerMark) {
  SetPlayerGuild(kOther, QStringLiteral("Lobos"));
  SetPlayerX(kOther, 10);
  SetPlayerY(kOther, 7);
  const struct {
    int guildAccess, pk, colour;
  } cases[] = {{0, 0, 4}, {1, 0, 15}, {2, 0, 14}, {3, 0, 11}, {4, 0, 10}, {5, 0, 0}, {2, 1, 12}};
  for (const auto& c : cases) {
    SetPlayerGuildAccess(kOther, c.guildAccess);
    SetPlayerPK(kOther, c.pk);
    // 320 + 32 + 16 - 4 * 5, 224 + 32 - 40
    EXPECT_TRUE(DrawsAs([] { DrawPlayerGuild(kOther); }, Text(348, 216, QStringLiteral("Lobos"), c.colour)))
        << "rank " << c.guildAccess << ", pk " << c.pk;
  }
  // An empty guild name draws nothing.
  SetPlayerGuild(kOther, QString());
  EXPECT_TRUE(DrawsAs([] { DrawPlayerGuild(kOther); }, Blank()));
}

// The own player's labels follow its camera place alone, while player 2 and the NPC are placed
// from their tiles through the scrolled view.
TEST_F(Characters, LabelsFollowTheOwnPlayersCameraPlaceAndOtherCharactersTilesThroughTheView) {
  OwnScreenX = 100;
  OwnScreenY = 150;
  SetPlayerGuild(1, QStringLiteral("Sol"));
  SetPlayerGuildAccess(1, 1);
  SetView(1, 2, 3, -5, 32);
  other().XOffset = 6;
  other().YOffset = -4;
  npc().XOffset = -2;
  npc().YOffset = 8;
  // Own: 100 + 32 + 16 - 12 = 136, 150 + 32 - 25 = 157 and - 40 = 142.
  EXPECT_TRUE(DrawsAs([] { DrawPlayerName(1); }, Text(136, 157, QStringLiteral("Ana"), 11)));
  EXPECT_TRUE(DrawsAs([] { DrawPlayerGuild(1); }, Text(136, 142, QStringLiteral("Sol"), 15)));
  // Player 2 at (2, 3): 64 + 32 + 6 + 16 - 16 - 32 - 3 = 67; 96 + 32 - 4 - 25 - 64 + 5 = 40.
  EXPECT_TRUE(DrawsAs([] { DrawPlayerName(kOther); }, Text(67, 40, QStringLiteral("Beto"), 11)));
  // The NPC at (4, 3): 128 + 32 - 2 + 16 - 16 - 32 - 3 = 123; 96 + 32 + 8 - 36 - 64 + 5 = 41, a big one 12 higher.
  EXPECT_TRUE(DrawsAs([] { DrawNpcName(kNpcSlot); }, DarkText(123, 41, QStringLiteral("Lobo"), 15)));
  // "Dragon" is two characters longer than "Lobo", so it starts 8 pixels further left: 123 + 16 -
  // 24. Being big, it is also 12 pixels higher.
  npc().Num = kBigNpc;
  EXPECT_TRUE(DrawsAs([] { DrawNpcName(kNpcSlot); }, DarkText(123 + 16 - 24, 29, QStringLiteral("Dragon"), 15)));
}

// --- The frame's text overlays -----------------------------------------------------------------------------------

TEST_F(Characters, TheFramesTextsLabelTheShownPlayersThenNameTheMapsNpcsEachBehindItsSwitch) {
  // Player 3 is on another map and player 4 is offline with a guild left over, so neither is
  // labelled. A HighPlayerIndex past the table does not add anyone either. The expected labels are
  // the own player's name, then player 2's guild and name, and NPC names follow the player labels.
  HighPlayerIndex = 9;  // more than the table holds
  SetPlayerGuild(kOther, QStringLiteral("Lobos"));
  SetPlayerAccess(kOther, 4);
  SetPlayerX(kOther, 6);
  SetPlayerName(3, QStringLiteral("Caro"));  // on another map
  SetPlayerMap(3, 2);
  SetPlayerMap(4, 1);  // offline, with a guild left over
  SetPlayerGuild(4, QStringLiteral("Fantasma"));
  OwnScreenX = 200;
  OwnScreenY = 200;
  // A second NPC, a big one in slot 5, is named along with the one in slot 3.
  MapNpcs(5).Num = kBigNpc;
  MapNpcs(5).X = 9;
  MapNpcs(5).Y = 5;
  const Painting labels = [](platform::Surface& s) {
    TextDC = &s;
    DrawPlayerName(1);
    DrawPlayerGuild(kOther);
    DrawPlayerName(kOther);
  };
  const Painting npcNames = [](platform::Surface& s) {
    TextDC = &s;
    DrawNpcName(kNpcSlot);
    DrawNpcName(5);
  };
  const struct {
    bool playerName, npcName;
    Painting expected;
  } cases[] = {
      {true, true, Both(labels, npcNames)},
      {true, false, labels},
      {false, true, npcNames},
      {false, false, Blank()},
  };
  // Each switch controls only its own group, and when both are off nothing is drawn.
  for (const auto& c : cases) {
    SetConfigSwitch(QStringLiteral("PlayerName"), c.playerName);
    SetConfigSwitch(QStringLiteral("NPCName"), c.npcName);
    EXPECT_TRUE(DrawsAs(DrawTextOverlays, c.expected)) << "names " << c.playerName << ", NPCs " << c.npcName;
  }
}

TEST_F(Characters, WhileAMapIsAwaitedTheLoadingTextShowsInTheCorner) {
  // The loading text is drawn at (36, 36) in colour 11, with no character or view involved.
  EXPECT_TRUE(DrawsAs(DrawLoadingText, Text(36, 36, QStringLiteral("Cargando mapa..."), 11)));
}

}  // namespace
