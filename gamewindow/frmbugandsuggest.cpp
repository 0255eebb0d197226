/*
 * Lays out the report window: a title, multi-line details and a send button. OpenBugOrSuggestion
 * sets the report kind, caption and owner on the single form and shows it modally. Command1_Click
 * checks both fields, encodes line breaks, sends the report and unloads. A close unloads without
 * sending.
 */
#include "gamewindow/frmbugandsuggest.h"

#include "core/messages.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmsolvane.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QGroupBox>

frmBugAndSuggest::frmBugAndSuggest() {
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .minButton = false,
                             .maxButton = false,
                             .showInTaskbar = false,
                             .startUp = platform::StartUp::CenterOwner}, {235, 276});
  auto* titleFrame = new QGroupBox(QStringLiteral("Titulo descriptivo"), this);
  titleFrame->setGeometry(8, 16, 217, 41);
  NEW_CONTROL(txtTitulo, titleFrame)->setGeometry(8, 16, 201, 19);
  auto* infoFrame = new QGroupBox(QStringLiteral("Información detallada"), this);
  infoFrame->setGeometry(8, 72, 217, 177);
  NEW_CONTROL(txtInfo, infoFrame)->setGeometry(8, 16, 201, 153);
  NEW_CONTROL(Command1, QStringLiteral("Enviar"), this)->setGeometry(72, 256, 89, 17);
  Command1->setAutoDefault(false);
  connect(Command1, &QPushButton::clicked, this, &frmBugAndSuggest::Command1_Click);
}

void frmBugAndSuggest::Command1_Click() {
  const QString title = txtTitulo->text();
  QString details = txtInfo->text();
  // The field cannot carry a line break; the server turns the token back into one.
  details.replace(QStringLiteral("\r\n"), QStringLiteral("[[nl]]")).replace(u'\n', QStringLiteral("[[nl]]"));
  // The check reads the unencoded field text; a title made only of blanks counts as empty.
  if (title.trimmed().isEmpty() || txtInfo->text().trimmed().isEmpty()) {
    platform::MsgBox(QStringLiteral("Por favor llena todos los datos"), platform::vbOKOnly);
    return;
  }
  // Sent before Unload, since the kind and the fields belong to the form that is discarded.
  SendBugSuggest(pAccion, title, details);
  ShowProblemMessage(QStringLiteral("Informacion enviada"));
  Unload();
}

// Closing discards the report: the next opening starts empty.
void frmBugAndSuggest::closeEvent(QCloseEvent* event) {
  event->ignore();
  Unload();
}

void OpenBugOrSuggestion(std::int16_t kind) {
  if (kind != 0 && kind != 1) {
    return;
  }
  frmBugAndSuggest& report = frmBugAndSuggest::get();
  // Set before showing, so the caption matches the kind that Enviar sends.
  report.pAccion = kind == 0 ? QStringLiteral("BUG") : QStringLiteral("SUGERENCIA");
  report.setWindowTitle(report.pAccion);
  // isLoaded is checked so that opening a report never loads the game window just to own it.
  platform::SetOwner(report, frmSolvane::isLoaded() ? &frmSolvane::get() : nullptr);
  platform::CenterOnOwner(report);
  platform::ShowModal(report);
}
