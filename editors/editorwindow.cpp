#include "editors/editorwindow.h"

#include "frontend/designedlook.h"
#include "gamewindow/frmsolvane.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/windowing.h"

#include <QCloseEvent>
#include <QKeyEvent>

EditorWindow::EditorWindow(const QString& caption, int width, int height, const platform::WindowFrame& frame) {
  platform::SetFrame(*this, frame, {width, height});
  setWindowTitle(caption);
}

void EditorWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void EditorWindow::keyPressEvent(QKeyEvent* event) {
  // Esc and Enter reach the window when no control takes them; they do nothing here.
  event->accept();
}

void ShowEditorModal(QWidget& form, EditorPlacement placement) {
  // Owned by the game window it blocks: kept over it, and minimised and brought back with it.
  if (frmSolvane::isLoaded() && platform::Owner(form) == nullptr) {
    platform::SetOwner(form, &frmSolvane::get());
  }
  if (placement == EditorPlacement::Centred) {
    CenterOnScreen(form);
  }
  platform::ShowModal(form);
}

std::optional<std::int32_t> NumberInBox(const platform::EditBox& box) {
  return platform::ToInt32(platform::LeadingNumber(box.text()));
}

std::optional<std::int32_t> ReadNumberBox(const platform::EditBox& box, const QString& caption) {
  const std::optional<std::int32_t> number = NumberInBox(box);
  if (!number) {
    platform::MsgBox(QStringLiteral("El número de \"%1\" es demasiado grande para guardarlo (de -2147483648 a "
                                    "2147483647).")
                         .arg(caption),
                     platform::vbExclamation);
  }
  return number;
}
