#pragma once

#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"
#include "platform/scrollbar.h"

#include <QLabel>
#include <QPushButton>

// The arrow editor: one arrow kind's name, the row of the arrow picture it flies as, and its range.
class frmEditArrows : public platform::LoadedForm<frmEditArrows, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmEditArrows, EditorWindow>;

 public:
  platform::EditBox* txtName;
  QLabel* lblArrow;
  platform::ScrollBar* scrlArrow;
  QWidget* Picture1;
  // The viewport onto the arrow picture: the first column of the chosen row.
  SheetCellView* picArrows;
  QLabel* lblRange;
  platform::ScrollBar* scrlRange;
  QPushButton* cmdOk;
  QPushButton* Command1;

  // Fills the window from Arrows(EditRecordNum); a picture or range of 0 becomes 1 in the record.
  void fill();
  // Ok: stores, sends, clears the flag and unloads.
  void SaveArrowFromEditor();
  // Cancel: clears the flag and unloads.
  void CloseArrowEditor();

 private:
  frmEditArrows();
  void build();

  BarBinding* arrow_;
  BarBinding* range_;
};

// The arrow kind's open routine.
void OpenArrowEditor();
