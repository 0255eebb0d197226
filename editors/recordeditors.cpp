/*
 * Ties each record-editor kind to the routine that opens its window, through
 * SetRecordEditorOpener. The skill list kind is given the local skill list instead of a record
 * window.
 */
#include "editors/recordeditors.h"

#include "dispatch/editorservices.h"
#include "editors/frmeditarrows.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmitemeditor.h"
#include "editors/frmnpceditor.h"
#include "editors/frmshopeditor.h"
#include "editors/frmspelleditor.h"
#include "editors/localeditors.h"

void RegisterRecordEditors() {
  SetRecordEditorOpener(RecordEditor::Item, OpenItemEditor);
  SetRecordEditorOpener(RecordEditor::Npc, OpenNpcEditor);
  SetRecordEditorOpener(RecordEditor::Shop, OpenShopEditor);
  SetRecordEditorOpener(RecordEditor::Spell, OpenSpellEditor);
  SetRecordEditorOpener(RecordEditor::Emoticon, OpenEmoticonEditor);
  SetRecordEditorOpener(RecordEditor::Arrow, OpenArrowEditor);
  SetRecordEditorOpener(RecordEditor::SkillList, ShowSkillList);
}
