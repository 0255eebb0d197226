#pragma once

#include "platform/editbox.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/textbox.h"

#include <cstdint>

#include <QPushButton>
#include <QWidget>

// The bug report and suggestion window: a title and details, sent to the server as "bugsuggest". Modal; it is
// unloaded once a report is sent or the window is closed, so that it opens empty the next time.
class frmBugAndSuggest : public platform::LoadedForm<frmBugAndSuggest> {
  Q_OBJECT
  friend class platform::LoadedForm<frmBugAndSuggest>;

 public:
  // The kind of report, "BUG" or "SUGERENCIA": the window's caption and the first field of the report.
  QString pAccion;

  platform::EditBox* txtTitulo;
  platform::TextBox* txtInfo;
  QPushButton* Command1;  // "Enviar"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmBugAndSuggest();
  void Command1_Click();
};

// Opens the window for a bug (kind 0) or a suggestion (kind 1) and returns once it is closed; any other kind
// does nothing.
void OpenBugOrSuggestion(std::int16_t kind);
