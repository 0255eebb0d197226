// The editor-data messages on the dispatcher alone, with no editors' windows registered: the update messages keep
// the definition tables current, and a refused message changes nothing.
#include "core/framing.h"
#include "core/outgoingmessage.h"
#include "core/recordlayouts.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/editorservices.h"

#include <gtest/gtest.h>

namespace {

// A message as the dispatcher receives it, written with "|" for the separator.
QString M(const QString& text) { return QString(text).replace(u'|', FieldSeparator); }

// A whole-record message as the server frames it, its terminator removed.
QString Framed(const OutgoingMessage& message) { return message.text().chopped(1); }

class EditorData : public ::testing::Test {
 protected:
  void SetUp() override {
    GameLimits l;
    l.MaxPlayers = 2;
    l.MaxItems = 5;
    l.MaxNpcs = 4;
    l.MaxShops = 3;
    l.MaxSpells = 3;
    l.MaxMaps = 3;
    l.MaxMapItems = l.MaxQuests = l.MaxSkills = 1;
    l.MaxMapX = l.MaxMapY = 9;
    l.MaxEmoticons = 3;
    StoreLimits(l);
    RecreateTables();
    Arrows = Table<Arrow>(1, 100);
    EditRecordNum = 0;
    for (bool* flag : {&EditingItems, &EditingNpcs, &EditingShops, &EditingSpells, &EditingEmoticons,
                       &EditingArrows}) {
      *flag = false;
    }
  }
};

Item SampleItem() {
  Item item;
  item.Name = QStringLiteral("Espada");
  item.Desc = QStringLiteral("Una espada corta");
  item.Pic = 14;
  item.Type = ITEM_TYPE_WEAPON;
  item.AddStr = 5;
  item.ClassReq = -1;
  item.AccessReq = 2;
  item.Extra1 = -300;
  return item;
}

TEST_F(EditorData, UpdatesStoreTheirRecordsUnderTheirNumbers) {
  OutgoingMessage item(u"updateitem");
  item.addNumber(2);
  AddItemFields(item, SampleItem());
  HandleServerMessage(Framed(item));
  EXPECT_EQ(Items(2), SampleItem());

  Npcs(3).SpawnTime = 77;
  Npcs(3).Str = 9;
  Npcs(3).AttackSay = QStringLiteral("Muere!");
  Npcs(3).Drops(4).ItemNum = 6;
  HandleServerMessage(M(QStringLiteral("updatenpc|3|Lobo|12|1|150|-2|40|")));
  const Npc& wolf = Npcs(3);
  EXPECT_EQ(wolf.Name.trimmed(), QStringLiteral("Lobo"));
  EXPECT_EQ(wolf.Sprite, 12);
  EXPECT_EQ(wolf.Big, 1);
  EXPECT_EQ(wolf.StartHP, 150);
  EXPECT_EQ(wolf.SkillNum, -2);
  EXPECT_EQ(wolf.SkillExp, 40);
  EXPECT_EQ(wolf.Str, 0);
  EXPECT_EQ(wolf.AttackSay.trimmed(), QString());
  EXPECT_EQ(wolf.Drops(4), NpcDrop{});
  EXPECT_EQ(wolf.SpawnTime, 77);

  Shops(1).FixesItems = 1;
  HandleServerMessage(M(QStringLiteral("updateshop|1|Herrero|")));
  EXPECT_EQ(Shops(1).Name.trimmed(), QStringLiteral("Herrero"));
  EXPECT_EQ(Shops(1).FixesItems, 1);
  Spells(3).Cost = 8;
  HandleServerMessage(M(QStringLiteral("updatespell|3|Fuego|")));
  EXPECT_EQ(Spells(3).Name.trimmed(), QStringLiteral("Fuego"));
  EXPECT_EQ(Spells(3).Cost, 8);
  HandleServerMessage(M(QStringLiteral("updateemoticon|0| /risa |4|")));
  EXPECT_EQ(Emoticons(0).Command, QStringLiteral(" /risa "));  // kept as it came
  EXPECT_EQ(Emoticons(0).Pic, 4);
  HandleServerMessage(M(QStringLiteral("updatearrow|100|Flecha|3|9|")));
  EXPECT_EQ(Arrows(100).Name, QStringLiteral("Flecha"));
  EXPECT_EQ(Arrows(100).Pic, 3);
  EXPECT_EQ(Arrows(100).Range, 9);
  // No flag and no window comes of an update.
  EXPECT_FALSE(EditingItems || EditingNpcs || EditingShops || EditingSpells || EditingEmoticons || EditingArrows);
}

TEST_F(EditorData, AMalformedUpdateChangesNothing) {
  OutgoingMessage shortItem(u"updateitem");
  shortItem.addNumber(2);
  AddItemFields(shortItem, SampleItem());
  const QString cutItem = Framed(shortItem).section(FieldSeparator, 0, -3);  // one field short
  const QString cases[] = {
      cutItem,
      M(QStringLiteral("updateitem|6|Espada|")),                // no such item, and short
      M(QStringLiteral("updatenpc|5|Lobo|12|1|150|0|40|")),       // NPC outside the table
      M(QStringLiteral("updatenpc|3|Lobo|12|1|150|40000|40|")),   // skill number beyond 16 bits
      M(QStringLiteral("updatenpc|3|Lobo|12|1|150|0|")),           // too short
      M(QStringLiteral("updateshop|0|Herrero|")),
      M(QStringLiteral("updatespell|4|Fuego|")),
      M(QStringLiteral("updatespell|2|")),
      M(QStringLiteral("updateemoticon|4|/risa|4|")),             // emoticons are 0..MaxEmoticons
      M(QStringLiteral("updateemoticon|-1|/risa|4|")),
      M(QStringLiteral("updatearrow|101|Flecha|3|9|")),           // arrows are always 1..100
      M(QStringLiteral("updatearrow|1|Flecha|3|256|")),           // range is a byte
  };
  Npcs(3).Name = QStringLiteral("Viejo");
  Npcs(3).Drops(1).Chance = 4;
  const Table<Item> items = Items;
  const Table<Npc> npcs = Npcs;
  const Table<Shop> shops = Shops;
  const Table<Spell> spells = Spells;
  const Table<Emoticon> emoticons = Emoticons;
  const Table<Arrow> arrows = Arrows;
  for (const QString& message : cases) {
    HandleServerMessage(message);
    EXPECT_TRUE(Items == items && Npcs == npcs && Shops == shops && Spells == spells && Emoticons == emoticons &&
                Arrows == arrows)
        << message.toStdString();
  }
}

TEST_F(EditorData, ListsSetTheirFlagsAndAMapReportNeedsEveryName) {
  HandleServerMessage(M(QStringLiteral("itemeditor|")));
  HandleServerMessage(M(QStringLiteral("ARROWEDITOR|")));
  EXPECT_TRUE(EditingItems);
  EXPECT_TRUE(EditingArrows);
  EXPECT_FALSE(EditingNpcs);
  // Without the editors' windows, the rest only stores and opens nothing.
  HandleServerMessage(M(QStringLiteral("mapreport|uno|dos|tres|")));
  HandleServerMessage(M(QStringLiteral("editmap|")));
  HandleServerMessage(M(QStringLiteral("editskill|")));
}

}  // namespace
