#pragma once

// What the handlers of the administrators' editing cycle use of the content editors' layer: the record picker,
// the map report and the open routine of each kind's editor. The editors' layer registers the windows; each
// editor registers its own open routine when it exists. Until then a record arrives, is stored, and nothing
// opens.

#include <functional>

#include <QStringList>

class AdminWindowsService {
 public:
  virtual ~AdminWindowsService() = default;
  // Shows the record picker modeless with these rows, the first one selected.
  virtual void ShowRecordPicker(const QStringList& rows) = 0;
  // Shows the map report, owned by the game window, with these rows and none selected.
  virtual void ShowMapReport(const QStringList& rows) = 0;
};

void SetAdminWindowsService(AdminWindowsService* service);
// The registered service; before one is registered, one that shows nothing.
AdminWindowsService& AdminWindows();

// The editors that a record message opens, and the skill list.
enum class RecordEditor { Item, Npc, Shop, Spell, Emoticon, Arrow, SkillList };

// Registers the routine that fills the kind's editor from its record (EditRecordNum; for emoticons
// EditRecordNum - 1) and shows it modally, returning once it is closed. An empty function removes it.
void SetRecordEditorOpener(RecordEditor kind, std::function<void()> open);

// Runs the kind's open routine; a kind with none registered opens nothing.
void OpenRecordEditor(RecordEditor kind);
