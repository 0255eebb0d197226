/*
 * Tests the text framing shared by sending and receiving. MessageBuffer cuts an incoming stream at
 * each terminator. OutgoingMessage builds a message by appending fields, each followed by the
 * separator. FieldReader reads the fields back by index or in sequence, narrows numbers to a
 * width, and keeps any failure in ok(). The record layout tests drive each Add…Fields writer and
 * Read…Fields reader pair through a WireSample that gives every field a distinct value, so the
 * message must list those values in order and read back into an equal record.
 */
#include "core/fieldreader.h"
#include "core/framing.h"
#include "core/messagebuffer.h"
#include "core/outgoingmessage.h"
#include "core/recordlayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include <QStringList>

namespace {

// --- MessageBuffer ------------------------------------------------------------------------------------------------

// A message text written with "|" for the separator and "#" for the terminator.
QString T(const char* text) {
  // Replacing after decoding lets the tests write the two control characters as printable ones.
  QString s = QString::fromUtf8(text);
  s.replace(u'|', FieldSeparator);
  s.replace(u'#', MessageTerminator);
  return s;
}

QStringList TakeAll(MessageBuffer& buffer) {
  QStringList taken;
  // takeMessage returns nothing once no terminator is left, which ends the loop.
  while (std::optional<QString> message = buffer.takeMessage()) {
    taken.append(*message);
  }
  return taken;
}

TEST(MessageBuffer, CutsAtEachTerminatorAndKeepsTheRest) {
  MessageBuffer buffer;
  buffer.append(T("#a##b|#c"));
  // A leading terminator and two in a row give empty messages. The buffer hands them out, leaving
  // any filtering to its caller. A separator stays inside its message, as in "b|".
  EXPECT_EQ(TakeAll(buffer), QStringList({"", "a", "", T("b|")}));
  EXPECT_EQ(buffer.pending(), QStringLiteral("c"));
  buffer.append(T("d"));
  // Without a terminator, "cd" is held rather than returned.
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
  // The limit of 10 applies to the unfinished tail. "ok#" is complete, so the ten digits after it
  // sit exactly at the limit.
  MessageBuffer buffer(10);
  buffer.append(T("ok#0123456789"));
  EXPECT_EQ(buffer.pending(), T("ok#0123456789"));  // exactly the limit is kept
  // One more character makes 11. The tail is dropped and the buffer discards until the next
  // terminator, while "ok", already cut, stays.
  buffer.append(T("a"));
  EXPECT_EQ(TakeAll(buffer), QStringList{"ok"});  // complete messages survive
  EXPECT_EQ(buffer.size(), 0);
  // While discarding, text with no terminator is thrown away.
  buffer.append(T("more of the same, no end"));
  EXPECT_EQ(buffer.size(), 0);
  buffer.append(T("tail#next#x"));
  // "tail" ends the discarded message, so "next" is the first whole one after it.
  EXPECT_EQ(TakeAll(buffer), QStringList{"next"});
  EXPECT_EQ(buffer.pending(), QStringLiteral("x"));
  buffer.append(T("0123456789"));  // over the limit again, then cleared
  // "x" plus ten digits makes 11, over the limit again. clear() also ends the discarding, so
  // "fresh#" comes through whole.
  buffer.clear();
  buffer.append(T("fresh#"));
  EXPECT_EQ(TakeAll(buffer), QStringList{"fresh"});
}

// --- OutgoingMessage ----------------------------------------------------------------------------------------------

TEST(OutgoingMessage, FramesEveryFieldAndCleansTexts) {
  // Even a message with no fields gets a separator after its name, before the terminator.
  EXPECT_EQ(OutgoingMessage(u"BANLIST").text(), T("BANLIST|#"));
  // An empty text is still a field, so two separators meet.
  EXPECT_EQ(OutgoingMessage(u"x").addNumber(-12).addText(u"").addNumber(0).text(), T("x|-12||0|#"));
  // A text cannot carry the separator or the terminator: five characters go in and four come out,
  // with the separator gone.
  EXPECT_EQ(OutgoingMessage(u"saymsg").addText(T("í|íí#")).text(), T("saymsg|iiii|#"));
  // textWithoutFinalSeparator ends the last field with the terminator alone.
  EXPECT_EQ(OutgoingMessage(u"writeprofile").addText(u"hola").textWithoutFinalSeparator(), T("writeprofile|hola#"));
}

// --- FieldReader --------------------------------------------------------------------------------------------------

TEST(FieldReader, CountsTheFieldsButNotWhatFollowsTheLastSeparator) {
  // Field 0 is the name. A final separator closes a field without opening another, but text after
  // the last separator counts, as "writeprofile|texto" shows.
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
  // An empty name reads as a null string. Field 2 is past the end and also reads empty.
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
  // seek sets where the next sequential read starts. field() reads by index without moving that
  // point.
  fields.seek(3);
  EXPECT_EQ(fields.text(), QStringLiteral("ccc"));
  EXPECT_EQ(fields.field(1), QStringLiteral("a"));
  EXPECT_EQ(fields.number(), 4);  // the read goes on from the field after "ccc"
  fields.seek(1);
  EXPECT_EQ(fields.text(), QStringLiteral("a"));
  // Field 2 is empty but present, so reading it keeps ok().
  EXPECT_EQ(fields.text(), QString());
  EXPECT_EQ(fields.field(0), QString());
  // Indexes outside 1 to count read empty without clearing ok().
  EXPECT_EQ(fields.field(6), QString());
  EXPECT_TRUE(fields.ok());

  FieldReader last(T("m|x|y"));  // no separator after the last field
  EXPECT_EQ(last.count(), 2);
  EXPECT_EQ(last.field(2), QStringLiteral("y"));
  last.seek(2);
  EXPECT_EQ(last.text(), QStringLiteral("y"));
  EXPECT_EQ(last.text(), QString());
  // A sequential read past the last field returns empty and clears ok().
  EXPECT_FALSE(last.ok());
}

TEST(FieldReader, ReadsNumbersByTheirLeadingTextIntoTheirWidth) {
  // Each text is read in all three widths, each from a fresh reader, and std::nullopt marks a
  // refusal (ok() false). The leading number is taken after blanks, with sign and exponent;
  // anything else reads 0. A half rounds to even: 2.5 gives 2 and 3.5 gives 4. A value outside the
  // width is refused, not cut, as with 256 for a byte, 32768 for 16 bits and 2147483648 for 32.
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
    // On a refusal only ok() is checked, not the value returned.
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
  // The message carries three fields, so the count check passes.
  EXPECT_TRUE(fields.requireCount(3));
  EXPECT_EQ(fields.number(), 10);
  EXPECT_EQ(fields.trimmedText(), QStringLiteral("hola"));
  EXPECT_EQ(fields.byte(), 0);  // 300 does not fit
  EXPECT_FALSE(fields.ok());
  fields.seek(1);
  // After a refusal even a good field reads 0, because the failure stays set.
  EXPECT_EQ(fields.number(), 0);

  FieldReader shortOne(T("playerhp|10|"));
  EXPECT_EQ(shortOne.number(), 10);
  EXPECT_EQ(shortOne.number(), 0);  // there is no second field
  EXPECT_FALSE(shortOne.ok());

  FieldReader indexed(T("npchp|16|"));
  const std::int32_t slot = indexed.number();
  // require() fails the reader on a false check, here a slot of 16, outside 1 to 15.
  EXPECT_FALSE(indexed.require(slot >= 1 && slot <= 15));
  // The message has one field, which is not exactly two.
  EXPECT_FALSE(FieldReader(T("x|1|")).requireExactCount(2));
}

// --- Record layouts both ways -------------------------------------------------------------------------------------

// What a message from the server carrying the same fields gives a reader: the name and the number are skipped.
FieldReader Incoming(const OutgoingMessage& message) {
  // chopped(1) removes the terminator, since received messages are handed on without it.
  FieldReader fields(message.text().chopped(1));
  fields.seek(2);
  return fields;
}

// The values of one record, given run by run in wire order, each its own: a 32-bit field holds more than 16 bits
// and a 16-bit one is negative, so that a field read in a narrower width is refused, and no two fields hold the
// same value, so that two fields swapped or one left out change the message and what is read back. Beside each
// value it keeps the field the message should carry.
class WireSample {
 public:
  // Each 32-bit field gets 100000 plus its wire position, so it needs more than 16 bits. The
  // second field of a record, for instance, gets 100002.
  template <typename... Fields>
    requires(std::is_same_v<Fields, std::int32_t> && ...)
  void numbers(Fields&... fields) {
    ((fields = static_cast<std::int32_t>(add(100'000 + next()))), ...);
  }
  // 16-bit fields get minus their position, a negative value that a byte read would refuse.
  template <typename... Fields>
    requires(std::is_same_v<Fields, std::int16_t> && ...)
  void numbers16(Fields&... fields) {
    ((fields = static_cast<std::int16_t>(add(-next()))), ...);
  }
  template <typename... Fields>
    requires(std::is_same_v<Fields, Byte> && ...)
  void bytes(Fields&... fields) {
    // Byte fields get their own positions, so the last of a run must still fit in 255.
    EXPECT_LE(next() + static_cast<std::int64_t>(sizeof...(fields)) - 1, 255) << "more 8-bit fields than values";
    ((fields = static_cast<Byte>(add(next()))), ...);
  }
  // A text sent as it is given.
  template <typename Field>
  void text(Field& field, const QString& value) {
    field = value;
    wire_.append(value);
  }
  // Texts of their own, sent as they are.
  template <typename... Fields>
    requires(std::is_same_v<Fields, QString> && ...)
  void texts(Fields&... fields) {
    ((text(fields, QStringLiteral("t%1").arg(next()))), ...);
  }

  const QStringList& wire() const { return wire_; }

 private:
  // This is the position the next value will take, counted from 1 and starting after the message's
  // number field.
  std::int64_t next() const { return wire_.size() + 1; }
  std::int64_t add(std::int64_t value) {
    wire_.append(QString::number(value));
    return value;
  }

  QStringList wire_;
};

// The first field where the message leaves the expected fields, "" where it does not.
std::string Mismatch(const QStringList& sent, const QStringList& expected) {
  // "(none)" stands for a field one side lacks, so a message that is too short or too long names
  // its first missing or extra field.
  for (qsizetype i = 0; i < std::max(sent.size(), expected.size()); ++i) {
    if (sent.value(i, QStringLiteral("(none)")) != expected.value(i, QStringLiteral("(none)"))) {
      return QStringLiteral("field %1 after the number: \"%2\", expected \"%3\"")
          .arg(i + 1)
          .arg(sent.value(i, QStringLiteral("(none)")), expected.value(i, QStringLiteral("(none)")))
          .toStdString();
    }
  }
  return {};
}

// The record goes out as the sample's fields in their order and reads back whole.
template <typename Record, typename Add, typename Read>
void ExpectWireAndBack(const Record& record, const WireSample& sample, Add add, Read read, Record into = Record{}) {
  OutgoingMessage message(u"record");
  message.addNumber(1);
  add(message, record);
  FieldReader fields = Incoming(message);
  QStringList sent;
  // Field 1 is the number added above, so the record starts at field 2.
  for (qsizetype i = 2; i <= fields.count(); ++i) {
    sent.append(fields.field(i));
  }
  EXPECT_EQ(Mismatch(sent, sample.wire()), "");
  // A map's count follows its grid (MapMessageFieldCount), a class's its layout (ClassFieldCount).
  if constexpr (!std::is_same_v<Record, Map> && !std::is_same_v<Record, CharacterClass>) {
    EXPECT_EQ(sent.size(), LayoutFieldCount<Record>());  // the count a handler requires before it reads
  }
  // The record is read into `into`, a default record unless the caller passed one already sized;
  // the map needs its grid before reading.
  read(fields, into);
  EXPECT_TRUE(fields.ok());
  EXPECT_EQ(fields.position(), fields.count() + 1);  // every field read, none left over
  EXPECT_TRUE(into == record);
}

TEST(RecordLayouts, EveryRecordReadsBackWhatWasWritten) {
  {
    SCOPED_TRACE("item");
    WireSample s;
    Item item;
    s.text(item.Name, QStringLiteral("Espada"));
    s.numbers(item.Pic);
    s.bytes(item.Type);
    s.numbers(item.Param1, item.Param2, item.Param3, item.StrReq, item.DefReq, item.SpeedReq, item.ClassReq);
    s.bytes(item.AccessReq);
    s.numbers(item.AddHP, item.AddMP, item.AddSP, item.AddStr, item.AddDef, item.AddMagi, item.AddSpeed, item.AddEXP);
    s.text(item.Desc, QStringLiteral(" Una espada").leftJustified(150));  // sent with its blanks
    s.numbers(item.AttackSpeed, item.ShopPrice);
    s.numbers16(item.Extra1, item.Extra2, item.Extra3);
    ExpectWireAndBack(item, s, AddItemFields, ReadItemFields);
  }
  {
    SCOPED_TRACE("npc");
    WireSample s;
    Npc npc;
    s.text(npc.Name, QStringLiteral("Lobo"));
    s.text(npc.AttackSay, QStringLiteral("Grr"));
    s.numbers(npc.Sprite, npc.SpawnSecs);
    s.bytes(npc.Behavior, npc.Range);
    s.numbers(npc.Str, npc.Def, npc.Speed, npc.Magi, npc.Big, npc.StartHP, npc.ExpGive, npc.SpawnTime);
    // The drops go out one after another, each as its chance, item and value.
    for (int i = 1; i <= kNpcDrops; ++i) {
      NpcDrop& drop = npc.Drops(i);
      s.numbers(drop.Chance, drop.ItemNum, drop.ItemValue);
    }
    s.numbers16(npc.SkillNum);
    s.numbers(npc.SkillExp);
    ExpectWireAndBack(npc, s, AddNpcFields, ReadNpcFields);
  }
  {
    SCOPED_TRACE("shop");
    WireSample s;
    Shop shop;
    s.text(shop.Name, QStringLiteral("Tienda"));
    s.text(shop.JoinSay, QStringLiteral("Hola"));
    s.text(shop.LeaveSay, QStringLiteral("Adios"));
    s.bytes(shop.FixesItems);
    // Pages run outer and entries inner, which is the wire order of the trades.
    for (int page = 1; page <= kShopPages; ++page) {
      for (int entry = 1; entry <= kShopOffersPerPage; ++entry) {
        ShopTrade& trade = shop.Trades(page, entry);
        s.numbers(trade.ItemGive, trade.ItemGiveValue, trade.ItemGet, trade.ItemGetValue);
      }
    }
    ExpectWireAndBack(shop, s, AddShopFields, ReadShopFields);
  }
  {
    SCOPED_TRACE("spell");
    WireSample s;
    Spell spell;
    s.text(spell.Name, QStringLiteral("Fuego"));
    s.numbers(spell.ClassReq, spell.LevelReq, spell.Type, spell.Param1, spell.Param2, spell.Param3, spell.Cost,
              spell.SoundNum);
    s.bytes(spell.Range);
    s.numbers(spell.SpellAnim, spell.SpellTime, spell.SpellDone, spell.Area);
    ExpectWireAndBack(spell, s, AddSpellFields, ReadSpellFields);
  }
  {
    SCOPED_TRACE("emoticon and arrow");
    WireSample e;
    Emoticon emoticon;
    e.text(emoticon.Command, QStringLiteral("/risa"));
    e.numbers(emoticon.Pic);
    ExpectWireAndBack(emoticon, e, AddEmoticonFields, ReadEmoticonFields);
    WireSample a;
    Arrow arrow;
    a.text(arrow.Name, QStringLiteral("Flecha"));
    a.numbers(arrow.Pic);
    a.bytes(arrow.Range);
    ExpectWireAndBack(arrow, a, AddArrowFields, ReadArrowFields);
  }
  {
    SCOPED_TRACE("skill");
    WireSample s;
    Skill skill;
    s.text(skill.Name, QStringLiteral("Pesca"));
    s.text(skill.Desc, QStringLiteral("Pescar[][]peces"));
    s.numbers(skill.ExpRange, skill.MaxLevel);
    ExpectWireAndBack(skill, s, AddSkillFields, ReadSkillFields);
  }
  {
    SCOPED_TRACE("quest");
    WireSample s;
    Quest quest;
    s.text(quest.Name, QStringLiteral(" Misión "));  // sent and stored with its blanks
    s.text(quest.Desc, QStringLiteral("Trae[enter]diez"));
    s.numbers(quest.PointsReq, quest.ItemReq, quest.RewardItem, quest.RewardAmount);
    s.texts(quest.StateText(1), quest.StateText(2), quest.StateText(3), quest.StateText(4));
    ExpectWireAndBack(quest, s, AddQuestFields, ReadQuestFields);
  }
  {
    SCOPED_TRACE("class, as newcharclasses and as classdata");
    const auto values = [](WireSample& s, CharacterClass& k) {
      s.text(k.Name, QStringLiteral("Guerrero"));
      s.text(k.Desc, QStringLiteral("Fuerte"));
      s.numbers(k.HP, k.MP, k.SP, k.Str, k.Def, k.Speed, k.Magi, k.Luck);
    };
    WireSample n;
    CharacterClass forNew;
    values(n, forNew);
    n.numbers(forNew.MaleSprite, forNew.FemaleSprite, forNew.Locked);  // no start place
    ExpectWireAndBack(
        forNew, n,
        [](OutgoingMessage& m, const CharacterClass& k) { AddClassFields(m, k, ClassLayout::NewCharacter); },
        [](FieldReader& r, CharacterClass& k) { ReadClassFields(r, k, ClassLayout::NewCharacter); });
    // The layout's declared count must match the fields actually sent.
    EXPECT_EQ(ClassFieldCount(ClassLayout::NewCharacter), n.wire().size());
    WireSample f;
    CharacterClass full;
    values(f, full);
    // The full layout puts Locked before the sprites and adds the start map and place.
    f.numbers(full.Locked, full.MaleSprite, full.FemaleSprite, full.StartMap);
    f.bytes(full.StartX, full.StartY);
    ExpectWireAndBack(
        full, f, [](OutgoingMessage& m, const CharacterClass& k) { AddClassFields(m, k, ClassLayout::Full); },
        [](FieldReader& r, CharacterClass& k) { ReadClassFields(r, k, ClassLayout::Full); });
    EXPECT_EQ(ClassFieldCount(ClassLayout::Full), f.wire().size());
  }
  {
    SCOPED_TRACE("map");
    WireSample s;
    Map map;
    map.Tiles.recreate(0, 2, 0, 1);  // wider than high, so that columns and rows cannot change places unseen
    s.text(map.Name, QStringLiteral("Pueblo"));
    s.numbers(map.Revision);
    s.bytes(map.Moral);
    s.numbers(map.Up, map.Down, map.Left, map.Right);
    s.text(map.MusicFile, QStringLiteral(" None "));  // sent and stored as it is
    s.numbers(map.BootMap);
    s.bytes(map.BootX, map.BootY, map.Indoors);  // Spare is not carried
    // Rows run outer and columns inner, so the grid goes out row by row.
    for (int y = 0; y <= 1; ++y) {
      for (int x = 0; x <= 2; ++x) {
        Tile& t = map.Tiles(x, y);
        s.numbers(t.Ground, t.Mask, t.Anim, t.Mask2, t.M2Anim, t.Fringe, t.FAnim, t.Fringe2, t.F2Anim);
        s.bytes(t.Type);
        s.numbers(t.Param1, t.Param2, t.Param3);
        s.texts(t.Text1, t.Text2, t.Text3);
        s.numbers(t.Light);
        s.bytes(t.GroundSet, t.MaskSet, t.AnimSet, t.Mask2Set, t.M2AnimSet, t.FringeSet, t.FAnimSet, t.Fringe2Set,
                t.F2AnimSet);
      }
    }
    for (int i = 1; i <= kMapNpcSlots; ++i) {
      s.numbers(map.NpcNums(i));
    }
    Map into;
    into.Tiles.recreate(0, 2, 0, 1);
    ExpectWireAndBack(map, s, AddMapFields, ReadMapFields, into);
    // The count for a 3 by 2 grid covers the record's fields plus the leading number.
    EXPECT_EQ(MapMessageFieldCount(2, 1), 1 + s.wire().size());
  }
}

// Texts an editor holds as typed go out trimmed only where the server expects them so.
TEST(RecordLayouts, WritersTrimOnlyWhereTheLayoutSays) {
  const auto sent = [](auto add, const auto& record) {
    OutgoingMessage message(u"m");
    add(message, record);
    return message.text();
  };
  // The emoticon command and the arrow name are trimmed when sent.
  EXPECT_EQ(sent(AddEmoticonFields, Emoticon{.Pic = 1, .Command = QStringLiteral(" /risa ")}), T("m|/risa|1|#"));
  EXPECT_EQ(sent(AddArrowFields, Arrow{.Name = QStringLiteral(" Flecha "), .Pic = 2, .Range = 3}),
            T("m|Flecha|2|3|#"));
  Quest quest;
  quest.StateText(1) = QStringLiteral(" a ");
  // The quest's state texts go out with their blanks. The empty name and description come first,
  // then the four numbers and the four states.
  EXPECT_EQ(sent(AddQuestFields, quest), T("m|||0|0|0|0| a ||||#"));
}

TEST(RecordLayouts, ReadersTrimOnlyWhereTheLayoutSays) {
  // seek(3) skips the name, "update" and the number.
  FieldReader quest(T("quest|update|1| N | D |1|2|3|4| a |b | c|d|"));
  quest.seek(3);
  Quest q;
  ReadQuestFields(quest, q);
  ASSERT_TRUE(quest.ok());
  EXPECT_EQ(q.Name, QStringLiteral(" N "));
  EXPECT_EQ(q.Desc, QStringLiteral(" D "));
  // The reader trims the other way round: the name and description keep their blanks, while the
  // state texts are trimmed.
  EXPECT_EQ(q.StateText(1), QStringLiteral("a"));
  EXPECT_EQ(q.StateText(3), QStringLiteral("c"));

  FieldReader arrow(T("updatearrow|1| Flecha |2|3|"));
  arrow.seek(2);
  Arrow a;
  ReadArrowFields(arrow, a);
  // The arrow name is trimmed when written but kept as it is when read.
  EXPECT_EQ(a.Name, QStringLiteral(" Flecha "));
}

TEST(RecordLayouts, AShortOrOutOfWidthRecordIsRefused) {
  Map map;
  // A 2 by 1 grid keeps the message short.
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
  // The reader runs out of fields before the layout ends, so it refuses.
  EXPECT_FALSE(cut.ok());

  FieldReader wide(T("updatearrow|1|Flecha|2|256|"));
  wide.seek(2);
  Arrow a;
  ReadArrowFields(wide, a);
  // A range of 256 does not fit the byte field.
  EXPECT_FALSE(wide.ok());
}

}  // namespace
