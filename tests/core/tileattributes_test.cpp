/*
 * Checks that the kTileAttributes table is complete and consistent. Faults walks a span of rows
 * and returns one message per broken rule. The first test requires an empty list for the real
 * table. The second feeds two-row tables, each with one change to a good row, and compares the
 * exact messages. The first test also checks that TileAttributeOf returns each row's own address
 * and null outside the codes.
 */
#include "core/tileattributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// Two overloads, because options and dialogs are narrow strings while letters and captions are
// char16_t.
bool Empty(const char* text) { return text == nullptr || *text == '\0'; }
bool Empty(const char16_t* text) { return text == nullptr || *text == u'\0'; }

// What a table of attribute rows lacks, one line a fault: every reader takes its part from the row, so a part left
// out would leave a code without its letter, its option, its dialog or a parameter, and nothing else would say so.
std::vector<std::string> Faults(std::span<const TileAttribute> rows) {
  std::vector<std::string> faults;
  std::set<std::string> options;
  std::set<std::string> dialogs;
  std::set<std::string> parameters;
  std::vector<int> paletteRows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TileAttribute& a = rows[i];
    const std::string code = std::to_string(a.code);
    // Codes must run 1, 2, 3… in row order, so row i holds code i + 1.
    if (static_cast<std::size_t>(a.code) != i + 1) {
      faults.push_back("row " + std::to_string(i) + " holds code " + code);
    }
    if (Empty(a.letter)) {
      faults.push_back(code + " has no letter");
    }
    // The letter colour must index the sixteen console colours, 0 to 15.
    if (a.letterColor < 0 || a.letterColor > 15) {
      faults.push_back(code + " has no console colour");
    }
    // rfind at position 0 tests whether the option starts with "opt".
    if (Empty(a.option) || std::string(a.option).rfind("opt", 0) != 0) {
      faults.push_back(code + " has no option");
    } else if (!options.insert(a.option).second) {
      faults.push_back(code + " shares its option");
    }
    if (Empty(a.caption)) {
      faults.push_back(code + " has no caption");
    }
    // A negative palette row marks a code that the palette does not offer, so it takes no part in
    // the check below.
    if (a.paletteRow >= 0) {
      paletteRows.push_back(a.paletteRow);
    }
    const bool dialog = !Empty(a.dialog);
    // A row has a dialog exactly when it has parameters.
    if (dialog != (a.parameterCount() > 0)) {
      faults.push_back(code + (dialog ? " has a dialog without parameters" : " has parameters without a dialog"));
    }
    if (dialog && !dialogs.insert(a.dialog).second) {
      faults.push_back(code + " shares its dialog");
    }
    // Fields must be unique within a row, while parameter names must be unique across the whole
    // table.
    std::set<TileField> fields;
    for (int p = 0; p < a.parameterCount(); ++p) {
      const TileAttributeParameter& parameter = a.parameters[p];
      if (!fields.insert(parameter.field).second) {
        faults.push_back(code + " puts two parameters in one field");
      }
      if (!parameters.insert(parameter.name).second) {
        faults.push_back(code + " shares the parameter " + parameter.name);
      }
    }
  }
  // The sorted palette rows must equal 0..n-1. For example, {0, 0} fails at r = 1, giving "0..1".
  std::ranges::sort(paletteRows);
  for (std::size_t r = 0; r < paletteRows.size(); ++r) {
    if (paletteRows[r] != static_cast<int>(r)) {
      faults.push_back("the palette's rows are not 0.." + std::to_string(paletteRows.size() - 1) + " once each");
      break;
    }
  }
  return faults;
}

TEST(TileAttributes, EveryCodeHasEveryPart) {
  EXPECT_EQ(Faults(kTileAttributes), std::vector<std::string>{});
  // The codes end at TILE_TYPE_QUEST, and lookups outside them, including TILE_TYPE_WALKABLE and
  // -1, give null.
  EXPECT_EQ(kTileAttributes.back().code, TILE_TYPE_QUEST);
  EXPECT_EQ(TileAttributeOf(TILE_TYPE_WALKABLE), nullptr);
  EXPECT_EQ(TileAttributeOf(TILE_TYPE_QUEST + 1), nullptr);
  EXPECT_EQ(TileAttributeOf(-1), nullptr);
  for (const TileAttribute& a : kTileAttributes) {
    EXPECT_EQ(TileAttributeOf(a.code), &a);
  }
}

TEST(TileAttributes, ARowThatLacksAPartIsFound) {
  // A whole row of code 1 on palette row 0 with no dialog; kWarp is code 2 on palette row 1 with
  // one parameter.
  constexpr TileAttribute kBlocked = {TILE_TYPE_BLOCKED, u"B", 12, "optBlocked", u"Bloque", 0, OtherFields::Kept,
                                      nullptr, {}};
  constexpr TileAttribute kWarp = {TILE_TYPE_WARP, u"W", 9, "optWarp", u"Transportarse", 1, OtherFields::Cleared,
                                   "frmMapWarp", {{"EditorWarpMap", TileField::Param1}}};
  struct Case {
    const char* what;
    TileAttribute second;  // the row of code 2, after a whole row of code 1
    std::vector<std::string> faults;
  };
  // Copies kWarp and applies one change to the copy.
  auto warp = [&](auto change) {
    TileAttribute row = kWarp;
    change(row);
    return row;
  };
  // The out-of-order case expects TILE_TYPE_ITEM to be code 3. The not-offered case shows a row
  // may leave the palette without a fault.
  const Case cases[] = {
      {"whole", kWarp, {}},
      {"no letter", warp([](TileAttribute& r) { r.letter = u""; }), {"2 has no letter"}},
      {"colour", warp([](TileAttribute& r) { r.letterColor = 16; }), {"2 has no console colour"}},
      {"no option", warp([](TileAttribute& r) { r.option = nullptr; }), {"2 has no option"}},
      {"another's option", warp([](TileAttribute& r) { r.option = "optBlocked"; }), {"2 shares its option"}},
      {"no caption", warp([](TileAttribute& r) { r.caption = u""; }), {"2 has no caption"}},
      {"no dialog", warp([](TileAttribute& r) { r.dialog = nullptr; }), {"2 has parameters without a dialog"}},
      {"no parameters", warp([](TileAttribute& r) { r.parameters[0] = {}; }), {"2 has a dialog without parameters"}},
      {"one field twice",
       warp([](TileAttribute& r) { r.parameters[1] = {"EditorWarpX", TileField::Param1}; }),
       {"2 puts two parameters in one field"}},
      {"a parameter twice",
       warp([](TileAttribute& r) { r.parameters[1] = {"EditorWarpMap", TileField::Param2}; }),
       {"2 shares the parameter EditorWarpMap"}},
      {"out of order", warp([](TileAttribute& r) { r.code = TILE_TYPE_ITEM; }), {"row 1 holds code 3"}},
      {"palette row twice", warp([](TileAttribute& r) { r.paletteRow = 0; }),
       {"the palette's rows are not 0..1 once each"}},
      {"not offered", warp([](TileAttribute& r) { r.paletteRow = -1; }), {}},
  };
  for (const Case& c : cases) {
    const TileAttribute rows[] = {kBlocked, c.second};
    EXPECT_EQ(Faults(rows), c.faults) << c.what;
  }
}

}  // namespace
