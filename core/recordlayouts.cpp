#include "core/recordlayouts.h"

#include "core/fieldreader.h"
#include "core/outgoingmessage.h"

#include <array>
#include <type_traits>

namespace {

// --- The tables' entries ------------------------------------------------------------------------------------------

// Where a text field loses its blanks at either end: never, on the way out, or on the way in.
enum class Trim { Never, WhenSent, WhenRead };

// One entry of a layout: how its field (or its run of fields) goes into a message and comes out of one.
template <typename Record>
struct WireField {
  void (*add)(OutgoingMessage& message, const Record& record);
  void (*read)(FieldReader& fields, Record& record);
  std::int64_t (*count)(const Record& record);  // the fields it carries
};

// One field: a number or a text.
template <typename Record>
constexpr std::int64_t OneField(const Record& /*record*/) {
  return 1;
}

template <typename Record, std::size_t N>
void AddFields(OutgoingMessage& message, const Record& record, const std::array<WireField<Record>, N>& layout) {
  for (const WireField<Record>& field : layout) {
    field.add(message, record);
  }
}

template <typename Record, std::size_t N>
void ReadFields(FieldReader& fields, Record& record, const std::array<WireField<Record>, N>& layout) {
  for (const WireField<Record>& field : layout) {
    field.read(fields, record);
  }
}

template <typename Record, std::size_t N>
std::int64_t CountFields(const Record& record, const std::array<WireField<Record>, N>& layout) {
  std::int64_t count = 0;
  for (const WireField<Record>& field : layout) {
    count += field.count(record);
  }
  return count;
}

template <typename>
struct MemberPointer;
template <typename Record, typename Type>
struct MemberPointer<Type Record::*> {
  using RecordType = Record;
  using MemberType = Type;
};
template <auto Member>
using RecordOf = typename MemberPointer<decltype(Member)>::RecordType;
template <auto Member>
using MemberOf = typename MemberPointer<decltype(Member)>::MemberType;

// A number read in the width of `Read`, which must be its member's own.
template <auto Member, auto Read>
constexpr WireField<RecordOf<Member>> NumberField() {
  static_assert(std::is_same_v<MemberOf<Member>, std::invoke_result_t<decltype(Read), FieldReader&>>,
                "a field's wire width is its member's width");
  using Record = RecordOf<Member>;
  return {[](OutgoingMessage& message, const Record& record) { message.addNumber(record.*Member); },
          [](FieldReader& fields, Record& record) { record.*Member = (fields.*Read)(); }, &OneField<Record>};
}

template <auto Member>
constexpr WireField<RecordOf<Member>> Int32 = NumberField<Member, &FieldReader::number>();
template <auto Member>
constexpr WireField<RecordOf<Member>> Int16 = NumberField<Member, &FieldReader::number16>();
template <auto Member>
constexpr WireField<RecordOf<Member>> UInt8 = NumberField<Member, &FieldReader::byte>();

// A fixed-width text goes out as stored, blanks and all, unless its layout trims it.
const QString& Stored(const QString& text) { return text; }
template <int N>
const QString& Stored(const FixedText<N>& text) {
  return text.raw();
}

// A text; a fixed-width member stores what it reads cut or padded to its width.
template <auto Member, Trim trim = Trim::Never>
constexpr WireField<RecordOf<Member>> Text = {
    [](OutgoingMessage& message, const RecordOf<Member>& record) {
      if constexpr (trim == Trim::WhenSent) {
        message.addText(Stored(record.*Member).trimmed());
      } else {
        message.addText(Stored(record.*Member));
      }
    },
    [](FieldReader& fields, RecordOf<Member>& record) {
      if constexpr (trim == Trim::WhenRead) {
        record.*Member = fields.trimmedText();
      } else {
        record.*Member = fields.text();
      }
    },
    &OneField<RecordOf<Member>>};

// Every element of a table member, first to last, each by its own layout.
template <auto Member, const auto& Layout>
constexpr WireField<RecordOf<Member>> Each = {
    [](OutgoingMessage& message, const RecordOf<Member>& record) {
      for (const auto& element : record.*Member) {
        AddFields(message, element, Layout);
      }
    },
    [](FieldReader& fields, RecordOf<Member>& record) {
      for (auto& element : record.*Member) {
        ReadFields(fields, element, Layout);
      }
    },
    [](const RecordOf<Member>& record) {
      std::int64_t count = 0;
      for (const auto& element : record.*Member) {
        count += CountFields(element, Layout);
      }
      return count;
    }};

// A run of fields of the record itself, laid out by a table of its own that more than one layout shares.
template <typename Record, const auto& Layout>
constexpr WireField<Record> Run = {
    [](OutgoingMessage& message, const Record& record) { AddFields(message, record, Layout); },
    [](FieldReader& fields, Record& record) { ReadFields(fields, record, Layout); },
    [](const Record& record) { return CountFields(record, Layout); }};

// The order a grid's cells travel in: row by row (y outer, x inner) or column by column (x outer, y inner).
enum class CellOrder { RowByRow, ColumnByColumn };

// Visits every cell of a grid as it is sized, in `order`, while `goOn` holds at the start of each row or column.
template <CellOrder order, typename Cells, typename Visit, typename GoOn>
void ForEachCell(Cells& grid, Visit visit, GoOn goOn) {
  constexpr bool columns = order == CellOrder::ColumnByColumn;
  const std::int64_t outerLast = columns ? grid.lastX() : grid.lastY();
  const std::int64_t innerFirst = columns ? grid.firstY() : grid.firstX();
  const std::int64_t innerLast = columns ? grid.lastY() : grid.lastX();
  for (std::int64_t outer = columns ? grid.firstX() : grid.firstY(); outer <= outerLast && goOn(); ++outer) {
    for (std::int64_t inner = innerFirst; inner <= innerLast; ++inner) {
      visit(columns ? grid(outer, inner) : grid(inner, outer));
    }
  }
}

// Every cell of a grid member, each by its own layout. Reading stops at the next row or column once the message
// is refused: a refused record is thrown away, and a map's grid is up to a million and a half fields.
template <auto Member, const auto& Layout, CellOrder order>
constexpr WireField<RecordOf<Member>> EachCell = {
    [](OutgoingMessage& message, const RecordOf<Member>& record) {
      ForEachCell<order>(
          record.*Member, [&](const auto& cell) { AddFields(message, cell, Layout); }, [] { return true; });
    },
    [](FieldReader& fields, RecordOf<Member>& record) {
      ForEachCell<order>(
          record.*Member, [&](auto& cell) { ReadFields(fields, cell, Layout); }, [&] { return fields.ok(); });
    },
    [](const RecordOf<Member>& record) {
      std::int64_t count = 0;
      ForEachCell<order>(
          record.*Member, [&](const auto& cell) { count += CountFields(cell, Layout); }, [] { return true; });
      return count;
    }};

// The layouts of table elements that are one value rather than a record.
constexpr std::array kNumberElement{WireField<std::int32_t>{
    [](OutgoingMessage& message, const std::int32_t& number) { message.addNumber(number); },
    [](FieldReader& fields, std::int32_t& number) { number = fields.number(); }, &OneField<std::int32_t>}};
constexpr std::array kTextTrimmedWhenReadElement{WireField<QString>{
    [](OutgoingMessage& message, const QString& text) { message.addText(text); },
    [](FieldReader& fields, QString& text) { text = fields.trimmedText(); }, &OneField<QString>}};

// --- Map ----------------------------------------------------------------------------------------------------------

constexpr auto kTileLayout = std::to_array<WireField<Tile>>({
    Int32<&Tile::Ground>, Int32<&Tile::Mask>, Int32<&Tile::Anim>, Int32<&Tile::Mask2>, Int32<&Tile::M2Anim>,
    Int32<&Tile::Fringe>, Int32<&Tile::FAnim>, Int32<&Tile::Fringe2>, Int32<&Tile::F2Anim>,
    UInt8<&Tile::Type>, Int32<&Tile::Param1>, Int32<&Tile::Param2>, Int32<&Tile::Param3>,
    Text<&Tile::Text1>, Text<&Tile::Text2>, Text<&Tile::Text3>,
    Int32<&Tile::Light>,
    UInt8<&Tile::GroundSet>, UInt8<&Tile::MaskSet>, UInt8<&Tile::AnimSet>, UInt8<&Tile::Mask2Set>,
    UInt8<&Tile::M2AnimSet>, UInt8<&Tile::FringeSet>, UInt8<&Tile::FAnimSet>, UInt8<&Tile::Fringe2Set>,
    UInt8<&Tile::F2AnimSet>,
});

constexpr auto kMapLayout = std::to_array<WireField<Map>>({
    Text<&Map::Name, Trim::WhenSent>, Int32<&Map::Revision>, UInt8<&Map::Moral>,
    Int32<&Map::Up>, Int32<&Map::Down>, Int32<&Map::Left>, Int32<&Map::Right>,
    Text<&Map::MusicFile>,
    Int32<&Map::BootMap>, UInt8<&Map::BootX>, UInt8<&Map::BootY>,
    UInt8<&Map::Indoors>,
    EachCell<&Map::Tiles, kTileLayout, CellOrder::RowByRow>,
    Each<&Map::NpcNums, kNumberElement>,
});

// Every entry of the map's layout but the last two (the tiles and the NPC numbers) is one field.
constexpr std::int64_t kMapHeaderFields = kMapLayout.size() - 2;

// --- Item ---------------------------------------------------------------------------------------------------------

constexpr auto kItemLayout = std::to_array<WireField<Item>>({
    Text<&Item::Name, Trim::WhenSent>, Int32<&Item::Pic>, UInt8<&Item::Type>,
    Int32<&Item::Param1>, Int32<&Item::Param2>, Int32<&Item::Param3>,
    Int32<&Item::StrReq>, Int32<&Item::DefReq>, Int32<&Item::SpeedReq>, Int32<&Item::ClassReq>,
    UInt8<&Item::AccessReq>,
    Int32<&Item::AddHP>, Int32<&Item::AddMP>, Int32<&Item::AddSP>,
    Int32<&Item::AddStr>, Int32<&Item::AddDef>, Int32<&Item::AddMagi>, Int32<&Item::AddSpeed>, Int32<&Item::AddEXP>,
    Text<&Item::Desc>,
    Int32<&Item::AttackSpeed>, Int32<&Item::ShopPrice>,
    Int16<&Item::Extra1>, Int16<&Item::Extra2>, Int16<&Item::Extra3>,
});

// --- NPC ----------------------------------------------------------------------------------------------------------

constexpr auto kNpcDropLayout = std::to_array<WireField<NpcDrop>>({
    Int32<&NpcDrop::Chance>, Int32<&NpcDrop::ItemNum>, Int32<&NpcDrop::ItemValue>,
});

constexpr auto kNpcLayout = std::to_array<WireField<Npc>>({
    Text<&Npc::Name, Trim::WhenSent>, Text<&Npc::AttackSay, Trim::WhenSent>,
    Int32<&Npc::Sprite>, Int32<&Npc::SpawnSecs>, UInt8<&Npc::Behavior>, UInt8<&Npc::Range>,
    Int32<&Npc::Str>, Int32<&Npc::Def>, Int32<&Npc::Speed>, Int32<&Npc::Magi>,
    Int32<&Npc::Big>, Int32<&Npc::StartHP>, Int32<&Npc::ExpGive>, Int32<&Npc::SpawnTime>,
    Each<&Npc::Drops, kNpcDropLayout>,
    Int16<&Npc::SkillNum>, Int32<&Npc::SkillExp>,
});

// --- Shop ---------------------------------------------------------------------------------------------------------

constexpr auto kShopTradeLayout = std::to_array<WireField<ShopTrade>>({
    Int32<&ShopTrade::ItemGive>, Int32<&ShopTrade::ItemGiveValue>,
    Int32<&ShopTrade::ItemGet>, Int32<&ShopTrade::ItemGetValue>,
});

constexpr auto kShopLayout = std::to_array<WireField<Shop>>({
    Text<&Shop::Name, Trim::WhenSent>, Text<&Shop::JoinSay, Trim::WhenSent>, Text<&Shop::LeaveSay, Trim::WhenSent>,
    UInt8<&Shop::FixesItems>,
    EachCell<&Shop::Trades, kShopTradeLayout, CellOrder::ColumnByColumn>,  // (page, entry): page by page
});

// --- Spell --------------------------------------------------------------------------------------------------------

constexpr auto kSpellLayout = std::to_array<WireField<Spell>>({
    Text<&Spell::Name, Trim::WhenSent>, Int32<&Spell::ClassReq>, Int32<&Spell::LevelReq>,
    Int32<&Spell::Type>, Int32<&Spell::Param1>, Int32<&Spell::Param2>, Int32<&Spell::Param3>,
    Int32<&Spell::Cost>, Int32<&Spell::SoundNum>,
    UInt8<&Spell::Range>, Int32<&Spell::SpellAnim>, Int32<&Spell::SpellTime>, Int32<&Spell::SpellDone>,
    Int32<&Spell::Area>,
});

// --- Character class ----------------------------------------------------------------------------------------------

// What both layouts of a class start with: the texts, then the points and the stats.
constexpr auto kClassValuesLayout = std::to_array<WireField<CharacterClass>>({
    Text<&CharacterClass::Name, Trim::WhenSent>, Text<&CharacterClass::Desc, Trim::WhenSent>,
    Int32<&CharacterClass::HP>, Int32<&CharacterClass::MP>, Int32<&CharacterClass::SP>,
    Int32<&CharacterClass::Str>, Int32<&CharacterClass::Def>, Int32<&CharacterClass::Speed>,
    Int32<&CharacterClass::Magi>, Int32<&CharacterClass::Luck>,
});

// "newcharclasses": the two sprites before Locked, no start place.
constexpr auto kNewCharacterClassLayout = std::to_array<WireField<CharacterClass>>({
    Run<CharacterClass, kClassValuesLayout>,
    Int32<&CharacterClass::MaleSprite>, Int32<&CharacterClass::FemaleSprite>, Int32<&CharacterClass::Locked>,
});

// "classdata" and "classesdata": Locked before the sprites, the start place after them.
constexpr auto kClassLayout = std::to_array<WireField<CharacterClass>>({
    Run<CharacterClass, kClassValuesLayout>,
    Int32<&CharacterClass::Locked>, Int32<&CharacterClass::MaleSprite>, Int32<&CharacterClass::FemaleSprite>,
    Int32<&CharacterClass::StartMap>, UInt8<&CharacterClass::StartX>, UInt8<&CharacterClass::StartY>,
});

// --- Emoticon, arrow, skill and quest -----------------------------------------------------------------------------

constexpr auto kEmoticonLayout = std::to_array<WireField<Emoticon>>({
    Text<&Emoticon::Command, Trim::WhenSent>, Int32<&Emoticon::Pic>,
});

constexpr auto kArrowLayout = std::to_array<WireField<Arrow>>({
    Text<&Arrow::Name, Trim::WhenSent>, Int32<&Arrow::Pic>, UInt8<&Arrow::Range>,
});

constexpr auto kSkillLayout = std::to_array<WireField<Skill>>({
    Text<&Skill::Name, Trim::WhenSent>, Text<&Skill::Desc, Trim::WhenSent>,
    Int32<&Skill::ExpRange>, Int32<&Skill::MaxLevel>,
});

constexpr auto kQuestLayout = std::to_array<WireField<Quest>>({
    Text<&Quest::Name>, Text<&Quest::Desc>,
    Int32<&Quest::PointsReq>, Int32<&Quest::ItemReq>, Int32<&Quest::RewardItem>, Int32<&Quest::RewardAmount>,
    Each<&Quest::StateText, kTextTrimmedWhenReadElement>,
});

// The layout of each record type whose layout carries as many fields for every record.
const auto& LayoutOf(const Item& /*record*/) { return kItemLayout; }
const auto& LayoutOf(const Npc& /*record*/) { return kNpcLayout; }
const auto& LayoutOf(const Shop& /*record*/) { return kShopLayout; }
const auto& LayoutOf(const Spell& /*record*/) { return kSpellLayout; }
const auto& LayoutOf(const Emoticon& /*record*/) { return kEmoticonLayout; }
const auto& LayoutOf(const Arrow& /*record*/) { return kArrowLayout; }
const auto& LayoutOf(const Skill& /*record*/) { return kSkillLayout; }
const auto& LayoutOf(const Quest& /*record*/) { return kQuestLayout; }

}  // namespace

template <typename Record>
std::int64_t LayoutFieldCount() {
  static const std::int64_t count = [] {
    const Record record{};
    return CountFields(record, LayoutOf(record));
  }();
  return count;
}
template std::int64_t LayoutFieldCount<Item>();
template std::int64_t LayoutFieldCount<Npc>();
template std::int64_t LayoutFieldCount<Shop>();
template std::int64_t LayoutFieldCount<Spell>();
template std::int64_t LayoutFieldCount<Emoticon>();
template std::int64_t LayoutFieldCount<Arrow>();
template std::int64_t LayoutFieldCount<Skill>();
template std::int64_t LayoutFieldCount<Quest>();

void AddMapFields(OutgoingMessage& message, const Map& map) { AddFields(message, map, kMapLayout); }
void ReadMapFields(FieldReader& fields, Map& map) { ReadFields(fields, map, kMapLayout); }

std::int64_t MapMessageFieldCount(std::int64_t maxX, std::int64_t maxY) {
  return 1 + kMapHeaderFields + static_cast<std::int64_t>(kTileLayout.size()) * (maxX + 1) * (maxY + 1) +
         kMapNpcSlots;
}

void AddItemFields(OutgoingMessage& message, const Item& item) { AddFields(message, item, kItemLayout); }
void ReadItemFields(FieldReader& fields, Item& item) { ReadFields(fields, item, kItemLayout); }

void AddNpcFields(OutgoingMessage& message, const Npc& npc) { AddFields(message, npc, kNpcLayout); }
void ReadNpcFields(FieldReader& fields, Npc& npc) { ReadFields(fields, npc, kNpcLayout); }

void AddShopFields(OutgoingMessage& message, const Shop& shop) { AddFields(message, shop, kShopLayout); }
void ReadShopFields(FieldReader& fields, Shop& shop) { ReadFields(fields, shop, kShopLayout); }

void AddSpellFields(OutgoingMessage& message, const Spell& spell) { AddFields(message, spell, kSpellLayout); }
void ReadSpellFields(FieldReader& fields, Spell& spell) { ReadFields(fields, spell, kSpellLayout); }

void AddEmoticonFields(OutgoingMessage& message, const Emoticon& emoticon) {
  AddFields(message, emoticon, kEmoticonLayout);
}
void ReadEmoticonFields(FieldReader& fields, Emoticon& emoticon) { ReadFields(fields, emoticon, kEmoticonLayout); }

void AddArrowFields(OutgoingMessage& message, const Arrow& arrow) { AddFields(message, arrow, kArrowLayout); }
void ReadArrowFields(FieldReader& fields, Arrow& arrow) { ReadFields(fields, arrow, kArrowLayout); }

void AddSkillFields(OutgoingMessage& message, const Skill& skill) { AddFields(message, skill, kSkillLayout); }
void ReadSkillFields(FieldReader& fields, Skill& skill) { ReadFields(fields, skill, kSkillLayout); }

void AddQuestFields(OutgoingMessage& message, const Quest& quest) { AddFields(message, quest, kQuestLayout); }
void ReadQuestFields(FieldReader& fields, Quest& quest) { ReadFields(fields, quest, kQuestLayout); }

void AddClassFields(OutgoingMessage& message, const CharacterClass& k, ClassLayout layout) {
  if (layout == ClassLayout::NewCharacter) {
    AddFields(message, k, kNewCharacterClassLayout);
  } else {
    AddFields(message, k, kClassLayout);
  }
}

void ReadClassFields(FieldReader& fields, CharacterClass& k, ClassLayout layout) {
  if (layout == ClassLayout::NewCharacter) {
    ReadFields(fields, k, kNewCharacterClassLayout);
  } else {
    ReadFields(fields, k, kClassLayout);
  }
}

std::int64_t ClassFieldCount(ClassLayout layout) {
  const CharacterClass k;
  return layout == ClassLayout::NewCharacter ? CountFields(k, kNewCharacterClassLayout) : CountFields(k, kClassLayout);
}
