#include "core/fieldreader.h"
#include "core/framing.h"
#include "core/messagebuffer.h"
#include "core/outgoingmessage.h"
#include "core/recordlayouts.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// --- MessageBuffer ------------------------------------------------------------------------------------------------

// A message text written with "|" for the separator and "#" for the terminator.
QString T(const char* text) {
  QString s = QString::fromUtf8(text);
  s.replace(u'|', FieldSeparator);
  s.replace(u'#', MessageTerminator);
  return s;
}

QStringList TakeAll(MessageBuffer& buffer) {
  QStringList taken;
  while (std::optional<QString> message = buffer.takeMessage()) {
    taken.append(*message);
  }
  return taken;
}

TEST(MessageBuffer, CutsAtEachTerminatorAndKeepsTheRest) {
  MessageBuffer buffer;
  buffer.append(T("#a##b|#c"));
  EXPECT_EQ(TakeAll(buffer), QStringList({"", "a", "", T("b|")}));
  EXPECT_EQ(buffer.pending(), QStringLiteral("c"));
  buffer.append(T("d"));
  EXPECT_FALSE(buffer.takeMessage());
  buffer.append(T("#"));
  EXPECT_EQ(TakeAll(buffer), QStringList{"cd"});
  EXPECT_EQ(buffer.size(), 0);
}

TEST(MessageBuffer, AppendsMadeWhileMessagesAreBeingTakenAreSeenByTheNextTake) {
  MessageBuffer buffer;
  buffer.append(T("one#two#thr"));
  EXPECT_EQ(buffer.takeMessage(), QStringLiteral("one"));
  buffer.append(T("ee#"));  // as a nested arrival would, between two takes
  EXPECT_EQ(TakeAll(buffer), QStringList({"two", "three"}));
}

TEST(MessageBuffer, DropsAMessageThatOutgrowsTheLimitAndRecoversAtItsTerminator) {
  MessageBuffer buffer(10);
  buffer.append(T("ok#0123456789"));
  EXPECT_EQ(buffer.pending(), T("ok#0123456789"));  // exactly the limit is kept
  buffer.append(T("a"));
  EXPECT_EQ(TakeAll(buffer), QStringList{"ok"});  // complete messages survive
  EXPECT_EQ(buffer.size(), 0);
  buffer.append(T("more of the same, no end"));
  EXPECT_EQ(buffer.size(), 0);
  buffer.append(T("tail#next#x"));
  EXPECT_EQ(TakeAll(buffer), QStringList{"next"});
  EXPECT_EQ(buffer.pending(), QStringLiteral("x"));
  buffer.append(T("0123456789"));  // over the limit again, then cleared
  buffer.clear();
  buffer.append(T("fresh#"));
  EXPECT_EQ(TakeAll(buffer), QStringList{"fresh"});
}

// --- OutgoingMessage ----------------------------------------------------------------------------------------------

TEST(OutgoingMessage, FramesEveryFieldAndCleansTexts) {
  EXPECT_EQ(OutgoingMessage(u"BANLIST").text(), T("BANLIST|#"));
  EXPECT_EQ(OutgoingMessage(u"x").addNumber(-12).addText(u"").addNumber(0).text(), T("x|-12||0|#"));
  EXPECT_EQ(OutgoingMessage(u"saymsg").addText(T("í|íí#")).text(), T("saymsg|iiii|#"));
  EXPECT_EQ(OutgoingMessage(u"writeprofile").addText(u"hola").textWithoutFinalSeparator(), T("writeprofile|hola#"));
}

// --- FieldReader --------------------------------------------------------------------------------------------------

TEST(FieldReader, CountsTheFieldsButNotWhatFollowsTheLastSeparator) {
  const struct {
    const char* message;
    qsizetype count;
  } cases[] = {
      {"ingame|", 0}, {"ingame", 0}, {"a|1|", 1}, {"a||", 1}, {"writeprofile|texto", 1}, {"|x|", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldReader(T(c.message)).count(), c.count) << c.message;
  }
  FieldReader fields(T("|x|"));
  EXPECT_EQ(fields.name(), QString());
  EXPECT_EQ(fields.field(1), QStringLiteral("x"));
  EXPECT_EQ(fields.field(2), QString());
}

TEST(FieldReader, FieldsReadTheSameInAnyOrder) {
  const QString message = T("m|a||ccc|4|five|");
  FieldReader fields(message);
  ASSERT_EQ(fields.count(), 5);
  const QString expected[] = {QStringLiteral("a"), QString(), QStringLiteral("ccc"), QStringLiteral("4"),
                              QStringLiteral("five")};
  // Backwards, forwards, skipping, and random reads between sequential ones.
  for (const qsizetype i : {5, 4, 3, 2, 1, 1, 3, 5, 2}) {
    EXPECT_EQ(fields.field(i), expected[i - 1]) << i;
  }
  fields.seek(3);
  EXPECT_EQ(fields.text(), QStringLiteral("ccc"));
  EXPECT_EQ(fields.field(1), QStringLiteral("a"));
  EXPECT_EQ(fields.number(), 4);  // the read goes on from the field after "ccc"
  fields.seek(1);
  EXPECT_EQ(fields.text(), QStringLiteral("a"));
  EXPECT_EQ(fields.text(), QString());
  EXPECT_EQ(fields.field(0), QString());
  EXPECT_EQ(fields.field(6), QString());
  EXPECT_TRUE(fields.ok());

  FieldReader last(T("m|x|y"));  // no separator after the last field
  EXPECT_EQ(last.count(), 2);
  EXPECT_EQ(last.field(2), QStringLiteral("y"));
  last.seek(2);
  EXPECT_EQ(last.text(), QStringLiteral("y"));
  EXPECT_EQ(last.text(), QString());
  EXPECT_FALSE(last.ok());
}

TEST(FieldReader, ReadsNumbersByTheirLeadingTextIntoTheirWidth) {
  const struct {
    const char* text;
    std::optional<std::int32_t> number;
    std::optional<std::int16_t> number16;
    std::optional<std::uint8_t> byte;
  } cases[] = {
      {"12abc", 12, 12, 12},
      {"abc", 0, 0, 0},
      {"", 0, 0, 0},
      {" 7", 7, 7, 7},
      {"2.5", 2, 2, 2},
      {"3.5", 4, 4, 4},
      {"-1", -1, -1, std::nullopt},
      {"255", 255, 255, 255},
      {"256", 256, 256, std::nullopt},
      {"32767", 32767, 32767, std::nullopt},
      {"32768", 32768, std::nullopt, std::nullopt},
      {"-2147483648", INT32_MIN, std::nullopt, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt, std::nullopt},
      {"1e3", 1000, 1000, std::nullopt},
      {"-0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"-", 0, 0, 0},
      {"+5", 5, 5, 5},
      {"5 ", 5, 5, 5},
      {"999999999", 999999999, std::nullopt, std::nullopt},
      {"-999999999", -999999999, std::nullopt, std::nullopt},
      {"2147483647", INT32_MAX, std::nullopt, std::nullopt},
      {"-32768", -32768, -32768, std::nullopt},
      {"-32769", -32769, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const QString message = T("m|") + QString::fromLatin1(c.text) + FieldSeparator;
    FieldReader a(message);
    const std::int32_t n = a.number();
    EXPECT_EQ(a.ok() ? std::optional(n) : std::nullopt, c.number) << c.text;
    FieldReader b(message);
    const std::int16_t n16 = b.number16();
    EXPECT_EQ(b.ok() ? std::optional(n16) : std::nullopt, c.number16) << c.text;
    FieldReader d(message);
    const std::uint8_t n8 = d.byte();
    EXPECT_EQ(d.ok() ? std::optional(n8) : std::nullopt, c.byte) << c.text;
  }
}

TEST(FieldReader, ARefusalIsFinalAndLaterReadsAreNeutral) {
  FieldReader fields(T("playerhp|10| hola |300|"));
  EXPECT_TRUE(fields.requireCount(3));
  EXPECT_EQ(fields.number(), 10);
  EXPECT_EQ(fields.trimmedText(), QStringLiteral("hola"));
  EXPECT_EQ(fields.byte(), 0);  // 300 does not fit
  EXPECT_FALSE(fields.ok());
  fields.seek(1);
  EXPECT_EQ(fields.number(), 0);

  FieldReader shortOne(T("playerhp|10|"));
  EXPECT_EQ(shortOne.number(), 10);
  EXPECT_EQ(shortOne.number(), 0);  // there is no second field
  EXPECT_FALSE(shortOne.ok());

  FieldReader indexed(T("npchp|16|"));
  const std::int32_t slot = indexed.number();
  EXPECT_FALSE(indexed.require(slot >= 1 && slot <= 15));
  EXPECT_FALSE(FieldReader(T("x|1|")).requireExactCount(2));
}

// --- Record layouts both ways -------------------------------------------------------------------------------------

// What a message from the server carrying the same fields gives a reader: the name and the number are skipped.
FieldReader Incoming(const OutgoingMessage& message) {
  FieldReader fields(message.text().chopped(1));
  fields.seek(2);
  return fields;
}

template <typename Record, typename Add, typename Read>
void ExpectRoundTrip(const Record& record, Add add, Read read, Record into = Record{}) {
  OutgoingMessage message(u"record");
  message.addNumber(1);
  add(message, record);
  FieldReader fields = Incoming(message);
  read(fields, into);
  EXPECT_TRUE(fields.ok());
  EXPECT_EQ(fields.position(), fields.count() + 1);  // every field read, none left over
  EXPECT_TRUE(into == record);
}

TEST(RecordLayouts, EveryRecordReadsBackWhatWasWritten) {
  Item item;
  item.Name = QStringLiteral("Espada");
  item.Desc = QStringLiteral("Una espada  ");
  item.Type = ITEM_TYPE_WEAPON;
  item.AccessReq = 255;
  item.ClassReq = -1;
  item.AddSpeed = 7;
  item.Extra1 = -32768;
  item.Extra2 = 5;
  ExpectRoundTrip(item, AddItemFields, ReadItemFields);

  Npc npc;
  npc.Name = QStringLiteral("Lobo");
  npc.AttackSay = QStringLiteral("Grr");
  npc.Range = 200;
  npc.Big = 1;
  for (int i = 1; i <= kNpcDrops; ++i) {
    npc.Drops(i) = NpcDrop{.ItemNum = i, .ItemValue = 10 * i, .Chance = 100 - i};
  }
  npc.SkillNum = -2;
  ExpectRoundTrip(npc, AddNpcFields, ReadNpcFields);

  Shop shop;
  shop.Name = QStringLiteral("Tienda");
  shop.LeaveSay = QStringLiteral("Adios");
  shop.Trades(3, 40) = ShopTrade{1, 2, 3, 4};
  ExpectRoundTrip(shop, AddShopFields, ReadShopFields);

  ExpectRoundTrip(Spell{.Name = QStringLiteral("Fuego"), .SoundNum = 3, .Cost = 4, .Range = 9, .Area = 2},
                  AddSpellFields, ReadSpellFields);
  ExpectRoundTrip(Emoticon{.Pic = 3, .Command = QStringLiteral("/risa")}, AddEmoticonFields, ReadEmoticonFields);
  ExpectRoundTrip(Arrow{.Name = QStringLiteral("Flecha"), .Pic = 2, .Range = 8}, AddArrowFields, ReadArrowFields);
  ExpectRoundTrip(Skill{.Name = QStringLiteral("Pesca"), .Desc = QStringLiteral("Pescar[][]peces"), .ExpRange = 10,
                        .MaxLevel = 99},
                  AddSkillFields, ReadSkillFields);

  Quest quest;
  quest.Name = QStringLiteral(" Misión ");
  quest.Desc = QStringLiteral("Trae[enter]diez");
  quest.RewardAmount = 5;
  quest.StateText(4) = QStringLiteral("Hecho");
  ExpectRoundTrip(quest, AddQuestFields, ReadQuestFields);

  Map map;
  map.Tiles.recreate(0, 2, 0, 1);
  map.Name = QStringLiteral("Pueblo");
  map.MusicFile = QStringLiteral(" None ");
  map.BootX = 255;
  map.Tiles(2, 1).Text3 = QStringLiteral("fin");
  map.Tiles(0, 1).Type = TILE_TYPE_QUEST;
  map.Tiles(1, 0).FringeSet = 10;
  map.NpcNums(15) = 8;
  Map into;
  into.Tiles.recreate(0, 2, 0, 1);
  ExpectRoundTrip(map, AddMapFields, ReadMapFields, into);
  EXPECT_EQ(MapMessageFieldCount(2, 1), 13 + 26 * 6 + 15);
}

TEST(RecordLayouts, ReadersTrimOnlyWhereTheLayoutSays) {
  FieldReader quest(T("quest|update|1| N | D |1|2|3|4| a |b | c|d|"));
  quest.seek(3);
  Quest q;
  ReadQuestFields(quest, q);
  ASSERT_TRUE(quest.ok());
  EXPECT_EQ(q.Name, QStringLiteral(" N "));
  EXPECT_EQ(q.Desc, QStringLiteral(" D "));
  EXPECT_EQ(q.StateText(1), QStringLiteral("a"));
  EXPECT_EQ(q.StateText(3), QStringLiteral("c"));

  FieldReader arrow(T("updatearrow|1| Flecha |2|3|"));
  arrow.seek(2);
  Arrow a;
  ReadArrowFields(arrow, a);
  EXPECT_EQ(a.Name, QStringLiteral(" Flecha "));
}

TEST(RecordLayouts, AShortOrOutOfWidthRecordIsRefused) {
  Map map;
  map.Tiles.recreate(0, 1, 0, 0);
  OutgoingMessage message(u"mapdata");
  message.addNumber(1);
  AddMapFields(message, map);
  FieldReader whole = Incoming(message);
  ReadMapFields(whole, map);
  EXPECT_TRUE(whole.ok());

  FieldReader cut(message.text().chopped(3));  // the last NPC number missing
  cut.seek(2);
  ReadMapFields(cut, map);
  EXPECT_FALSE(cut.ok());

  FieldReader wide(T("updatearrow|1|Flecha|2|256|"));
  wide.seek(2);
  Arrow a;
  ReadArrowFields(wide, a);
  EXPECT_FALSE(wide.ok());
}

}  // namespace
