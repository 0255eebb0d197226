#include "core/recordlayouts.h"

#include "core/fieldreader.h"
#include "core/outgoingmessage.h"

namespace {

constexpr std::int64_t kMapHeaderFields = 13;  // the number and twelve header fields
constexpr std::int64_t kTileFields = 26;

}  // namespace

// --- Map ----------------------------------------------------------------------------------------------------------

void AddMapFields(OutgoingMessage& message, const Map& map) {
  message.addText(map.Name.trimmed())
      .addNumber(map.Revision)
      .addNumber(map.Moral)
      .addNumber(map.Up)
      .addNumber(map.Down)
      .addNumber(map.Left)
      .addNumber(map.Right)
      .addText(map.MusicFile)
      .addNumber(map.BootMap)
      .addNumber(map.BootX)
      .addNumber(map.BootY)
      .addNumber(map.Indoors);
  for (std::int64_t y = map.Tiles.firstY(); y <= map.Tiles.lastY(); ++y) {
    for (std::int64_t x = map.Tiles.firstX(); x <= map.Tiles.lastX(); ++x) {
      const Tile& t = map.Tiles(x, y);
      message.addNumber(t.Ground)
          .addNumber(t.Mask)
          .addNumber(t.Anim)
          .addNumber(t.Mask2)
          .addNumber(t.M2Anim)
          .addNumber(t.Fringe)
          .addNumber(t.FAnim)
          .addNumber(t.Fringe2)
          .addNumber(t.F2Anim)
          .addNumber(t.Type)
          .addNumber(t.Param1)
          .addNumber(t.Param2)
          .addNumber(t.Param3)
          .addText(t.Text1)
          .addText(t.Text2)
          .addText(t.Text3)
          .addNumber(t.Light)
          .addNumber(t.GroundSet)
          .addNumber(t.MaskSet)
          .addNumber(t.AnimSet)
          .addNumber(t.Mask2Set)
          .addNumber(t.M2AnimSet)
          .addNumber(t.FringeSet)
          .addNumber(t.FAnimSet)
          .addNumber(t.Fringe2Set)
          .addNumber(t.F2AnimSet);
    }
  }
  for (std::int64_t i = 1; i <= kMapNpcSlots; ++i) {
    message.addNumber(map.NpcNums(i));
  }
}

void ReadMapFields(FieldReader& fields, Map& map) {
  map.Name = fields.text();
  map.Revision = fields.number();
  map.Moral = fields.byte();
  map.Up = fields.number();
  map.Down = fields.number();
  map.Left = fields.number();
  map.Right = fields.number();
  map.MusicFile = fields.text();
  map.BootMap = fields.number();
  map.BootX = fields.byte();
  map.BootY = fields.byte();
  map.Indoors = fields.byte();
  for (std::int64_t y = map.Tiles.firstY(); y <= map.Tiles.lastY() && fields.ok(); ++y) {
    for (std::int64_t x = map.Tiles.firstX(); x <= map.Tiles.lastX(); ++x) {
      Tile& t = map.Tiles(x, y);
      t.Ground = fields.number();
      t.Mask = fields.number();
      t.Anim = fields.number();
      t.Mask2 = fields.number();
      t.M2Anim = fields.number();
      t.Fringe = fields.number();
      t.FAnim = fields.number();
      t.Fringe2 = fields.number();
      t.F2Anim = fields.number();
      t.Type = fields.byte();
      t.Param1 = fields.number();
      t.Param2 = fields.number();
      t.Param3 = fields.number();
      t.Text1 = fields.text();
      t.Text2 = fields.text();
      t.Text3 = fields.text();
      t.Light = fields.number();
      t.GroundSet = fields.byte();
      t.MaskSet = fields.byte();
      t.AnimSet = fields.byte();
      t.Mask2Set = fields.byte();
      t.M2AnimSet = fields.byte();
      t.FringeSet = fields.byte();
      t.FAnimSet = fields.byte();
      t.Fringe2Set = fields.byte();
      t.F2AnimSet = fields.byte();
    }
  }
  for (std::int64_t i = 1; i <= kMapNpcSlots; ++i) {
    map.NpcNums(i) = fields.number();
  }
}

std::int64_t MapMessageFieldCount(std::int64_t maxX, std::int64_t maxY) {
  return kMapHeaderFields + kTileFields * (maxX + 1) * (maxY + 1) + kMapNpcSlots;
}

// --- Item ---------------------------------------------------------------------------------------------------------

void AddItemFields(OutgoingMessage& message, const Item& item) {
  message.addText(item.Name.trimmed())
      .addNumber(item.Pic)
      .addNumber(item.Type)
      .addNumber(item.Param1)
      .addNumber(item.Param2)
      .addNumber(item.Param3)
      .addNumber(item.StrReq)
      .addNumber(item.DefReq)
      .addNumber(item.SpeedReq)
      .addNumber(item.ClassReq)
      .addNumber(item.AccessReq)
      .addNumber(item.AddHP)
      .addNumber(item.AddMP)
      .addNumber(item.AddSP)
      .addNumber(item.AddStr)
      .addNumber(item.AddDef)
      .addNumber(item.AddMagi)
      .addNumber(item.AddSpeed)
      .addNumber(item.AddEXP)
      .addText(item.Desc.raw())
      .addNumber(item.AttackSpeed)
      .addNumber(item.ShopPrice)
      .addNumber(item.Extra1)
      .addNumber(item.Extra2)
      .addNumber(item.Extra3);
}

void ReadItemFields(FieldReader& fields, Item& item) {
  item.Name = fields.text();
  item.Pic = fields.number();
  item.Type = fields.byte();
  item.Param1 = fields.number();
  item.Param2 = fields.number();
  item.Param3 = fields.number();
  item.StrReq = fields.number();
  item.DefReq = fields.number();
  item.SpeedReq = fields.number();
  item.ClassReq = fields.number();
  item.AccessReq = fields.byte();
  item.AddHP = fields.number();
  item.AddMP = fields.number();
  item.AddSP = fields.number();
  item.AddStr = fields.number();
  item.AddDef = fields.number();
  item.AddMagi = fields.number();
  item.AddSpeed = fields.number();
  item.AddEXP = fields.number();
  item.Desc = fields.text();
  item.AttackSpeed = fields.number();
  item.ShopPrice = fields.number();
  item.Extra1 = fields.number16();
  item.Extra2 = fields.number16();
  item.Extra3 = fields.number16();
}

// --- NPC ----------------------------------------------------------------------------------------------------------

void AddNpcFields(OutgoingMessage& message, const Npc& npc) {
  message.addText(npc.Name.trimmed())
      .addText(npc.AttackSay.trimmed())
      .addNumber(npc.Sprite)
      .addNumber(npc.SpawnSecs)
      .addNumber(npc.Behavior)
      .addNumber(npc.Range)
      .addNumber(npc.Str)
      .addNumber(npc.Def)
      .addNumber(npc.Speed)
      .addNumber(npc.Magi)
      .addNumber(npc.Big)
      .addNumber(npc.StartHP)
      .addNumber(npc.ExpGive)
      .addNumber(npc.SpawnTime);
  for (std::int64_t i = 1; i <= kNpcDrops; ++i) {
    const NpcDrop& drop = npc.Drops(i);
    message.addNumber(drop.Chance).addNumber(drop.ItemNum).addNumber(drop.ItemValue);
  }
  message.addNumber(npc.SkillNum).addNumber(npc.SkillExp);
}

void ReadNpcFields(FieldReader& fields, Npc& npc) {
  npc.Name = fields.text();
  npc.AttackSay = fields.text();
  npc.Sprite = fields.number();
  npc.SpawnSecs = fields.number();
  npc.Behavior = fields.byte();
  npc.Range = fields.byte();
  npc.Str = fields.number();
  npc.Def = fields.number();
  npc.Speed = fields.number();
  npc.Magi = fields.number();
  npc.Big = fields.number();
  npc.StartHP = fields.number();
  npc.ExpGive = fields.number();
  npc.SpawnTime = fields.number();
  for (std::int64_t i = 1; i <= kNpcDrops; ++i) {
    NpcDrop& drop = npc.Drops(i);
    drop.Chance = fields.number();
    drop.ItemNum = fields.number();
    drop.ItemValue = fields.number();
  }
  npc.SkillNum = fields.number16();
  npc.SkillExp = fields.number();
}

// --- Shop ---------------------------------------------------------------------------------------------------------

void AddShopFields(OutgoingMessage& message, const Shop& shop) {
  message.addText(shop.Name.trimmed())
      .addText(shop.JoinSay.trimmed())
      .addText(shop.LeaveSay.trimmed())
      .addNumber(shop.FixesItems);
  for (std::int64_t page = 1; page <= kShopPages; ++page) {
    for (std::int64_t entry = 1; entry <= kShopOffersPerPage; ++entry) {
      const ShopTrade& trade = shop.Trades(page, entry);
      message.addNumber(trade.ItemGive)
          .addNumber(trade.ItemGiveValue)
          .addNumber(trade.ItemGet)
          .addNumber(trade.ItemGetValue);
    }
  }
}

void ReadShopFields(FieldReader& fields, Shop& shop) {
  shop.Name = fields.text();
  shop.JoinSay = fields.text();
  shop.LeaveSay = fields.text();
  shop.FixesItems = fields.byte();
  for (std::int64_t page = 1; page <= kShopPages; ++page) {
    for (std::int64_t entry = 1; entry <= kShopOffersPerPage; ++entry) {
      ShopTrade& trade = shop.Trades(page, entry);
      trade.ItemGive = fields.number();
      trade.ItemGiveValue = fields.number();
      trade.ItemGet = fields.number();
      trade.ItemGetValue = fields.number();
    }
  }
}

// --- Spell --------------------------------------------------------------------------------------------------------

void AddSpellFields(OutgoingMessage& message, const Spell& spell) {
  message.addText(spell.Name.trimmed())
      .addNumber(spell.ClassReq)
      .addNumber(spell.LevelReq)
      .addNumber(spell.Type)
      .addNumber(spell.Param1)
      .addNumber(spell.Param2)
      .addNumber(spell.Param3)
      .addNumber(spell.Cost)
      .addNumber(spell.SoundNum)
      .addNumber(spell.Range)
      .addNumber(spell.SpellAnim)
      .addNumber(spell.SpellTime)
      .addNumber(spell.SpellDone)
      .addNumber(spell.Area);
}

void ReadSpellFields(FieldReader& fields, Spell& spell) {
  spell.Name = fields.text();
  spell.ClassReq = fields.number();
  spell.LevelReq = fields.number();
  spell.Type = fields.number();
  spell.Param1 = fields.number();
  spell.Param2 = fields.number();
  spell.Param3 = fields.number();
  spell.Cost = fields.number();
  spell.SoundNum = fields.number();
  spell.Range = fields.byte();
  spell.SpellAnim = fields.number();
  spell.SpellTime = fields.number();
  spell.SpellDone = fields.number();
  spell.Area = fields.number();
}

// --- Emoticon and arrow -------------------------------------------------------------------------------------------

void AddEmoticonFields(OutgoingMessage& message, const Emoticon& emoticon) {
  message.addText(emoticon.Command.trimmed()).addNumber(emoticon.Pic);
}

void ReadEmoticonFields(FieldReader& fields, Emoticon& emoticon) {
  emoticon.Command = fields.text();
  emoticon.Pic = fields.number();
}

void AddArrowFields(OutgoingMessage& message, const Arrow& arrow) {
  message.addText(arrow.Name.trimmed()).addNumber(arrow.Pic).addNumber(arrow.Range);
}

void ReadArrowFields(FieldReader& fields, Arrow& arrow) {
  arrow.Name = fields.text();
  arrow.Pic = fields.number();
  arrow.Range = fields.byte();
}

// --- Skill and quest ----------------------------------------------------------------------------------------------

void AddSkillFields(OutgoingMessage& message, const Skill& skill) {
  message.addText(skill.Name.trimmed())
      .addText(skill.Desc.trimmed())
      .addNumber(skill.ExpRange)
      .addNumber(skill.MaxLevel);
}

void ReadSkillFields(FieldReader& fields, Skill& skill) {
  skill.Name = fields.text();
  skill.Desc = fields.text();
  skill.ExpRange = fields.number();
  skill.MaxLevel = fields.number();
}

void AddQuestFields(OutgoingMessage& message, const Quest& quest) {
  message.addText(quest.Name)
      .addText(quest.Desc)
      .addNumber(quest.PointsReq)
      .addNumber(quest.ItemReq)
      .addNumber(quest.RewardItem)
      .addNumber(quest.RewardAmount);
  for (std::int64_t i = 1; i <= 4; ++i) {
    message.addText(quest.StateText(i));
  }
}

void ReadQuestFields(FieldReader& fields, Quest& quest) {
  quest.Name = fields.text();
  quest.Desc = fields.text();
  quest.PointsReq = fields.number();
  quest.ItemReq = fields.number();
  quest.RewardItem = fields.number();
  quest.RewardAmount = fields.number();
  for (std::int64_t i = 1; i <= 4; ++i) {
    quest.StateText(i) = fields.trimmedText();
  }
}
