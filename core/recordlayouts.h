#pragma once

// The wire layouts of the definition records, shared by both directions: the server's messages that fill a record
// and the client's messages that save it carry the same fields in the same order. Each layout is one table of its
// fields in wire order (recordlayouts.cpp), which the Add and the Read function both walk. Each layout begins
// with the record's number, which the message's own code reads or writes; the functions here carry the fields
// after it. Readers fill a staging copy that the handler commits only when the reader is still ok(); fields a
// layout does not carry keep the copy's values.

#include "core/records.h"

#include <cstdint>

class FieldReader;
class OutgoingMessage;

// The fields a record's layout carries, the number before it not included: the same for every record of the type
// (Item, Npc, Shop, Spell, Emoticon, Arrow, Skill, Quest), so a handler checks a message's count before reading it.
template <typename Record>
std::int64_t LayoutFieldCount();

// Map: the header (name trimmed, revision, moral, the four neighbours, music file as stored, boot map and
// position, indoors), every tile row by row (26 fields each), then the 15 NPC numbers. Spare is not carried.
// Reading fills the record's grid as it is sized; it is never resized.
void AddMapFields(OutgoingMessage& message, const Map& map);
void ReadMapFields(FieldReader& fields, Map& map);
// The fields of a map message after its name for a grid of the given extents, the number included.
std::int64_t MapMessageFieldCount(std::int64_t maxX, std::int64_t maxY);

// Item: name trimmed, ..., the description untrimmed (always its 150 characters), ..., Extra1..3 (16-bit).
void AddItemFields(OutgoingMessage& message, const Item& item);
void ReadItemFields(FieldReader& fields, Item& item);

// NPC: name and attack text trimmed, ..., each of the ten drops as chance, item and amount, then the skill number
// (16-bit) and its experience.
void AddNpcFields(OutgoingMessage& message, const Npc& npc);
void ReadNpcFields(FieldReader& fields, Npc& npc);

// Shop: name, join and leave texts trimmed, the repair flag, then pages 1..6, entries 1..66, four numbers each.
void AddShopFields(OutgoingMessage& message, const Shop& shop);
void ReadShopFields(FieldReader& fields, Shop& shop);

// Spell: name trimmed, class and level required, type, the three parameters, then cost and sound (not in record
// order), range (8-bit), animation, time, done, area.
void AddSpellFields(OutgoingMessage& message, const Spell& spell);
void ReadSpellFields(FieldReader& fields, Spell& spell);

// Emoticon: command trimmed when sent (stored as it came), picture.
void AddEmoticonFields(OutgoingMessage& message, const Emoticon& emoticon);
void ReadEmoticonFields(FieldReader& fields, Emoticon& emoticon);

// Arrow: name trimmed when sent (stored as it came), picture, range (8-bit).
void AddArrowFields(OutgoingMessage& message, const Arrow& arrow);
void ReadArrowFields(FieldReader& fields, Arrow& arrow);

// Skill: name and description trimmed when sent (stored cut or padded to their widths), experience range,
// maximum level.
void AddSkillFields(OutgoingMessage& message, const Skill& skill);
void ReadSkillFields(FieldReader& fields, Skill& skill);

// Quest (after its sub-command and number): name and description as they are, points, item required, reward
// item and amount, the four state texts. The editor sends the texts as typed; the four state texts are stored
// trimmed when they arrive.
void AddQuestFields(OutgoingMessage& message, const Quest& quest);
void ReadQuestFields(FieldReader& fields, Quest& quest);

// Character class, in the layout of its message; no number of its own (a class table's classes come in order).
// Both start with the name and description (trimmed when sent), HP, MP, SP and the five stats. "newcharclasses"
// then carries the sprites and Locked; "classdata" and "classesdata" carry Locked, the sprites, the start map and
// the start place (8-bit).
enum class ClassLayout { NewCharacter, Full };
void AddClassFields(OutgoingMessage& message, const CharacterClass& k, ClassLayout layout);
void ReadClassFields(FieldReader& fields, CharacterClass& k, ClassLayout layout);
std::int64_t ClassFieldCount(ClassLayout layout);
