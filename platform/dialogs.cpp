/*
 * Shows the Windows-style message box and input box with Qt widgets, or hands the request to a
 * test responder instead. Both functions open a ModalWait, fill in the application's title, and
 * then either call the responder after running the wait's work or build the dialog. The dialog is
 * framed as a fixed dialog owned by the active window and queues RunModalWaitWork so that it runs
 * once the dialog's loop starts. The application title and the two responders are function-local
 * statics shared by every call.
 */
#include "platform/dialogs.h"

#include "platform/modalwait.h"
#include "platform/showntext.h"
#include "platform/windowframe.h"
#include "platform/windowing.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {

// An empty function means the real box is shown.
std::function<int(const MsgBoxRequest&)>& MsgBoxResponder() {
  static std::function<int(const MsgBoxRequest&)> responder;
  return responder;
}

std::function<QString(const InputBoxRequest&)>& InputBoxResponder() {
  static std::function<QString(const InputBoxRequest&)> responder;
  return responder;
}

// Kept as given; only the application name receives the ShownText form.
QString& Title() {
  static QString title;
  return title;
}

// A given title wins even when it is empty; only a missing one falls back to the application's
// title.
QString ShownTitle(const std::optional<QString>& title) { return title ? *title : Title(); }

struct ButtonSpec {
  int result;
  const char* caption;
  QMessageBox::ButtonRole role;
};

// The interface is Spanish whatever the desktop's language.
QList<ButtonSpec> Buttons(int style) {
  // The low three bits pick the buttons: vbYesNo + vbQuestion = 36, and 36 & 7 = 4 gives Yes and
  // No. Values 6 and 7 fall to the single OK button.
  switch (style & 7) {
    case vbOKCancel:
      return {{vbOK, "Aceptar", QMessageBox::AcceptRole}, {vbCancel, "Cancelar", QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
      return {{vbAbort, "Anular", QMessageBox::RejectRole},
              {vbRetry, "Reintentar", QMessageBox::AcceptRole},
              {vbIgnore, "Omitir", QMessageBox::AcceptRole}};
    case vbYesNoCancel:
      return {{vbYes, "Sí", QMessageBox::YesRole},
              {vbNo, "No", QMessageBox::NoRole},
              {vbCancel, "Cancelar", QMessageBox::RejectRole}};
    case vbYesNo:
      return {{vbYes, "Sí", QMessageBox::YesRole}, {vbNo, "No", QMessageBox::NoRole}};
    case vbRetryCancel:
      return {{vbRetry, "Reintentar", QMessageBox::AcceptRole}, {vbCancel, "Cancelar", QMessageBox::RejectRole}};
    default:
      return {{vbOK, "Aceptar", QMessageBox::AcceptRole}};
  }
}

QMessageBox::Icon IconOf(int style) {
  // Bits 4 to 6 pick the icon: 36 & 0x70 = 32 gives Question. Any other combination, such as 80,
  // shows no icon.
  switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A Windows message box: a dialog border with a close box, owned by the program's active window, as the window
// manager reports none on some desktops. Its caption is exactly the one given, so an empty one stays empty (Qt
// would show the program's name).
void FrameAsMessageBox(QWidget& box) {
  // No minimize or maximize box, and placed by the code rather than by the window manager.
  SetFrame(box, {.border = Border::FixedDialog, .minButton = false, .maxButton = false, .startUp = StartUp::Manual});
  if (QWidget* active = ActiveWindow()) {
    SetOwner(box, active);
  }
}

}  // namespace

void SetApplicationTitle(const QString& title) {
  Title() = title;
  QGuiApplication::setApplicationName(ShownText(title));
}

QString ApplicationTitle() { return Title(); }

int MsgBox(const QString& prompt, int style, const std::optional<QString>& title) {
  const MsgBoxRequest request{prompt, style, ShownTitle(title)};
  // The wait spans both branches, so a test responder answers inside the same wait a shown box
  // would.
  const ModalWait wait;
  if (const auto& responder = MsgBoxResponder()) {
    RunModalWaitWork();
    return responder(request);
  }
  QMessageBox box(IconOf(style), ShownText(request.title), ShownText(prompt));
  FrameAsMessageBox(box);
  box.setTextFormat(Qt::PlainText);
  const QList<ButtonSpec> specs = Buttons(style);
  QList<QPushButton*> buttons;
  for (const ButtonSpec& spec : specs) {
    buttons.append(box.addButton(QString::fromUtf8(spec.caption), spec.role));
  }
  // The first button of each set is the default, for example Yes for Yes/No.
  box.setDefaultButton(buttons.front());
  // The queued call is delivered only once exec has started its event loop, so the wait's work
  // runs with the box already open.
  QMetaObject::invokeMethod(&box, &RunModalWaitWork, Qt::QueuedConnection);
  box.exec();
  // Closing with the close box leaves clickedButton null, so indexOf returns -1.
  const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
  // Closing the box with its close button answers as its cancelling button would.
  if (pressed < 0) {
    // With vbYesNo the answer is vbNo, and with a single OK button it is vbOK.
    return specs.size() == 1 ? specs.front().result : (style & 7) == vbYesNo ? vbNo : vbCancel;
  }
  return specs[pressed].result;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                 std::optional<QPoint> topLeft) {
  // Unlike MsgBox, an empty title here falls back to the application's title.
  const InputBoxRequest request{prompt, title.isEmpty() ? ShownTitle(std::nullopt) : title, defaultText, topLeft};
  const ModalWait wait;
  if (const auto& responder = InputBoxResponder()) {
    RunModalWaitWork();
    return responder(request);
  }
  QInputDialog dialog;
  FrameAsMessageBox(dialog);
  dialog.setWindowTitle(ShownText(request.title));
  dialog.setLabelText(ShownText(prompt));
  dialog.setTextValue(defaultText);
  dialog.setOkButtonText(QStringLiteral("Aceptar"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  // Without a position the dialog stays where Qt places it.
  if (topLeft) {
    MoveFrameTo(dialog, *topLeft);
  }
  QMetaObject::invokeMethod(&dialog, &RunModalWaitWork, Qt::QueuedConnection);
  // A cancelled dialog and an accepted empty entry both return "", so callers cannot tell them
  // apart.
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void SetMsgBoxResponder(std::function<int(const MsgBoxRequest&)> responder) {
  MsgBoxResponder() = std::move(responder);
}

void SetInputBoxResponder(std::function<QString(const InputBoxRequest&)> responder) {
  InputBoxResponder() = std::move(responder);
}

}  // namespace platform
