// Handlers of the server's messages: the administrators' editor data. Update messages keep the definition
// tables current for every player; list messages fill the record picker; record messages store a record and
// open its editor, returning once the editor is closed.
#include "dispatch/handlers.h"

#include "core/fieldreader.h"
#include "core/recordlayouts.h"
#include "core/tables.h"
#include "dispatch/editorservices.h"
#include "dispatch/handlerservices.h"

#include <optional>
#include <utility>

namespace {

// Reads the record number and then the record into a copy of that record, so that fields a message does not
// carry keep their values; stores it only when the whole message was sound. Gives the number stored.
template <class Record, class Read>
std::optional<std::int32_t> StoreRecord(FieldReader& fields, Table<Record>& table, Read read) {
  fields.requireCount(1 + LayoutFieldCount<Record>());  // the number, then the record
  const std::int32_t n = fields.number();
  if (!fields.require(table.contains(n))) {
    return std::nullopt;
  }
  Record staged = std::as_const(table)(n);
  read(fields, staged);
  if (!fields.ok()) {
    return std::nullopt;
  }
  table(n) = std::move(staged);
  return n;
}

// An editor opens on the record the picker chose. Before any pick, or after a pick outside the table, there is
// no such record: its Ok could save nothing while looking like a save, so the record stays stored and no
// editor opens.
void OpenEditorOnRecord(RecordEditor kind, bool recordExists) {
  if (recordExists) {
    OpenRecordEditor(kind);
  }
}

// The NPC that the NPC editor shows while its open routine runs; 0 when it is closed. The editor's drop
// controls work on the table entry itself, so an update of that NPC must not wipe the drops it shows.
std::int32_t NpcInEditor = 0;

// The picker lists one row per record, "n: name".
template <class Name>
void ShowPicker(bool& flag, std::int64_t first, std::int64_t last, Name name) {
  flag = true;
  QStringList rows;
  for (std::int64_t n = first; n <= last; ++n) {
    rows << QStringLiteral("%1: %2").arg(n).arg(name(n));
  }
  AdminWindows().ShowRecordPicker(rows);
}

// A name-only update: the number and the name; nothing else of the record changes.
template <class Record>
bool StoreName(FieldReader& fields, Table<Record>& table) {
  fields.requireCount(2);
  const std::int32_t n = fields.number();
  const QString name = fields.text();
  if (!fields.require(table.contains(n))) {
    return false;
  }
  table(n).Name = name;
  return true;
}

}  // namespace

// --- Items --------------------------------------------------------------------------------------------------------

bool HandleItemEditor(FieldReader& /*fields*/) {
  ShowPicker(EditingItems, 1, MaxItems, [](std::int64_t n) { return std::as_const(Items)(n).Name.trimmed(); });
  return true;
}

bool HandleUpdateItem(FieldReader& fields) { return StoreRecord(fields, Items, ReadItemFields).has_value(); }

bool HandleEditItem(FieldReader& fields) {
  if (!StoreRecord(fields, Items, ReadItemFields)) {
    return false;
  }
  OpenEditorOnRecord(RecordEditor::Item, Items.contains(EditRecordNum));
  return true;
}

// --- NPCs ---------------------------------------------------------------------------------------------------------

bool HandleNpcEditor(FieldReader& /*fields*/) {
  ShowPicker(EditingNpcs, 1, MaxNpcs, [](std::int64_t n) { return std::as_const(Npcs)(n).Name.trimmed(); });
  return true;
}

// What players need of an NPC: its name, looks, health and skill. The rest of the record is the editors'
// business and is cleared.
bool HandleUpdateNpc(FieldReader& fields) {
  fields.requireCount(7);
  const std::int32_t n = fields.number();
  const QString name = fields.text();
  const std::int32_t sprite = fields.number();
  const std::int32_t big = fields.number();
  const std::int32_t startHp = fields.number();
  const std::int16_t skillNum = fields.number16();
  const std::int32_t skillExp = fields.number();
  if (!fields.require(Npcs.contains(n))) {
    return false;
  }
  Npc& npc = Npcs(n);
  npc.Name = name;
  npc.Sprite = sprite;
  npc.Big = big;
  npc.StartHP = startHp;
  npc.SkillNum = skillNum;
  npc.SkillExp = skillExp;
  npc.AttackSay = QString();
  npc.SpawnSecs = 0;
  npc.Behavior = 0;
  npc.Range = 0;
  npc.Str = 0;
  npc.Def = 0;
  npc.Speed = 0;
  npc.Magi = 0;
  npc.ExpGive = 0;
  if (n != NpcInEditor) {
    for (std::int64_t d = npc.Drops.first(); d <= npc.Drops.last(); ++d) {
      npc.Drops(d) = NpcDrop{};
    }
  }
  return true;
}

bool HandleEditNpc(FieldReader& fields) {
  if (!StoreRecord(fields, Npcs, ReadNpcFields)) {
    return false;
  }
  if (!Npcs.contains(EditRecordNum)) {
    return true;
  }
  // Kept across a nested edit and restored however the editor ends.
  struct EditorOpen {
    explicit EditorOpen(std::int32_t npc) : previous(std::exchange(NpcInEditor, npc)) {}
    ~EditorOpen() { NpcInEditor = previous; }
    EditorOpen(const EditorOpen&) = delete;
    EditorOpen& operator=(const EditorOpen&) = delete;
    std::int32_t previous;
  } open(EditRecordNum);
  OpenRecordEditor(RecordEditor::Npc);
  return true;
}

// --- Shops, spells ------------------------------------------------------------------------------------------------

bool HandleShopEditor(FieldReader& /*fields*/) {
  ShowPicker(EditingShops, 1, MaxShops, [](std::int64_t n) { return std::as_const(Shops)(n).Name.trimmed(); });
  return true;
}

bool HandleUpdateShop(FieldReader& fields) { return StoreName(fields, Shops); }

bool HandleEditShop(FieldReader& fields) {
  if (!StoreRecord(fields, Shops, ReadShopFields)) {
    return false;
  }
  OpenEditorOnRecord(RecordEditor::Shop, Shops.contains(EditRecordNum));
  return true;
}

bool HandleSpellEditor(FieldReader& /*fields*/) {
  ShowPicker(EditingSpells, 1, MaxSpells, [](std::int64_t n) { return std::as_const(Spells)(n).Name.trimmed(); });
  return true;
}

bool HandleUpdateSpell(FieldReader& fields) { return StoreName(fields, Spells); }

bool HandleEditSpell(FieldReader& fields) {
  if (!StoreRecord(fields, Spells, ReadSpellFields)) {
    return false;
  }
  OpenEditorOnRecord(RecordEditor::Spell, Spells.contains(EditRecordNum));
  return true;
}

// --- Emoticons, arrows --------------------------------------------------------------------------------------------

// The emoticon rows start at emoticon 0, so the picked number is the emoticon's plus one.
bool HandleEmoticonEditor(FieldReader& /*fields*/) {
  ShowPicker(EditingEmoticons, 0, MaxEmoticons,
             [](std::int64_t n) { return std::as_const(Emoticons)(n).Command.trimmed(); });
  return true;
}

bool HandleUpdateEmoticon(FieldReader& fields) {
  return StoreRecord(fields, Emoticons, ReadEmoticonFields).has_value();
}

bool HandleEditEmoticon(FieldReader& fields) {
  if (!StoreRecord(fields, Emoticons, ReadEmoticonFields)) {
    return false;
  }
  OpenEditorOnRecord(RecordEditor::Emoticon, Emoticons.contains(std::int64_t{EditRecordNum} - 1));
  return true;
}

bool HandleArrowEditor(FieldReader& /*fields*/) {
  ShowPicker(EditingArrows, Arrows.first(), Arrows.last(),
             [](std::int64_t n) { return std::as_const(Arrows)(n).Name.trimmed(); });
  return true;
}

bool HandleUpdateArrow(FieldReader& fields) {
  return StoreRecord(fields, Arrows, ReadArrowFields).has_value();
}

// Only the name travels; the editor shows the picture and range the last update left.
bool HandleEditArrow(FieldReader& fields) {
  if (!StoreName(fields, Arrows)) {
    return false;
  }
  OpenEditorOnRecord(RecordEditor::Arrow, Arrows.contains(EditRecordNum));
  return true;
}

// --- Skills, maps -------------------------------------------------------------------------------------------------

bool HandleEditSkill(FieldReader& /*fields*/) {
  OpenRecordEditor(RecordEditor::SkillList);
  return true;
}

// The server alone decides who may edit a map.
bool HandleEditMap(FieldReader& /*fields*/) {
  MapEditorHandler().open();
  return true;
}

bool HandleMapReport(FieldReader& fields) {
  if (!fields.requireCount(MaxMaps)) {
    return false;
  }
  QStringList rows;
  for (std::int32_t n = 1; n <= MaxMaps; ++n) {
    rows << QStringLiteral("%1: %2").arg(n).arg(fields.trimmedText());
  }
  AdminWindows().ShowMapReport(rows);
  return true;
}
