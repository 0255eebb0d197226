#pragma once

#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"
#include "platform/scrollbar.h"
#include "platform/timer.h"

#include <QLabel>
#include <QPushButton>

// The emoticon editor: the row of the emoticon picture an emoticon shows and the chat command that triggers it.
// A command that another emoticon already uses is refused.
class frmEmoticonEditor : public platform::LoadedForm<frmEmoticonEditor, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmEmoticonEditor, EditorWindow>;

 public:
  QLabel* lblEmoticon;
  platform::ScrollBar* scrlEmoticon;
  QWidget* Picture1;
  // The viewport onto the emoticon picture: the cell that the picture's place exposes.
  SheetCellView* picEmoticon;
  platform::EditBox* txtCommand;
  QPushButton* cmdOk;
  QPushButton* Command1;
  platform::Timer* Timer1;

  // Fills the window from Emoticons(EditRecordNum - 1).
  void fill();
  // Ok: refuses a duplicate command with a message, else saves.
  void cmdOkClick();
  void SaveEmoticonFromEditor();
  // Cancel: clears the flag and unloads.
  void CloseEmoticonEditor();
  // One tick of the animation: the picture moves one column to the left.
  void Timer1Timer();

  // How far the whole picture lies left of and above the viewport, in pixels.
  int pictureLeft() const { return left_; }
  std::int64_t pictureTop() const { return top_; }

 private:
  frmEmoticonEditor();
  void build();
  void commandRule();
  void place();

  BarBinding* emoticon_;
  int left_ = 0;
  std::int64_t top_ = 0;
};

// The emoticon kind's open routine.
void OpenEmoticonEditor();
