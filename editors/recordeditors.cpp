#include "editors/recordeditors.h"

#include "dispatch/editorservices.h"
#include "editors/frmitemeditor.h"
#include "editors/frmnpceditor.h"

void RegisterRecordEditors() {
  SetRecordEditorOpener(RecordEditor::Item, OpenItemEditor);
  SetRecordEditorOpener(RecordEditor::Npc, OpenNpcEditor);
}
