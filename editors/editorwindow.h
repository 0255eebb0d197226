#pragma once

#include "platform/editbox.h"
#include "platform/windowframe.h"

#include <cstdint>
#include <optional>

#include <QString>
#include <QWidget>

// The common frame of the record editors: a fixed window without a close box whose only ways out are its Ok and
// Cancel buttons. Esc, Enter and a close request from the window manager do nothing (a QDialog would reject on Esc
// and press its default button on Enter). Each editor is loaded afresh at every opening and shown modally, so its
// open routine returns once Ok or Cancel has unloaded it.
class EditorWindow : public QWidget {
  Q_OBJECT

 public:
  // Most editors: a fixed border, no control box, no minimise or maximise button, not in the task bar.
  static constexpr platform::WindowFrame kFrame{.border = platform::Border::FixedSingle,
                                                .controlBox = false,
                                                .minButton = false,
                                                .maxButton = false,
                                                .showInTaskbar = false,
                                                .startUp = platform::StartUp::CenterScreen};
  // The same where the system places the window.
  static constexpr platform::WindowFrame kFrameBySystem{.border = platform::Border::FixedSingle,
                                                        .controlBox = false,
                                                        .minButton = false,
                                                        .maxButton = false,
                                                        .showInTaskbar = false};
  // The same with a task-bar entry.
  static constexpr platform::WindowFrame kFrameInTaskbar{.border = platform::Border::FixedSingle,
                                                         .controlBox = false,
                                                         .minButton = false,
                                                         .maxButton = false};
  EditorWindow(const QString& caption, int width, int height, const platform::WindowFrame& frame = kFrame);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// Where an editor opens: most are centred on the screen; the small ones leave the place to the window manager.
enum class EditorPlacement { Centred, BySystem };

// Shows a loaded editor modally and returns once it has gone. `Form` is a LoadedForm; a second record message
// for the same kind while its editor is open finds it loaded, and then nothing more opens (the handler has stored
// the record already). Returns false in that case, before `fill` runs.
template <class Form, class Fill>
bool RunEditor(Fill fill, EditorPlacement placement = EditorPlacement::Centred);

// A number box read by the leading-number rule into a signed 32-bit field. A number that does not fit its field
// is not stored: the box's caption is named in a message and nothing is returned, so the caller stores and sends
// nothing and its window stays open.
std::optional<std::int32_t> ReadNumberBox(const platform::EditBox& box, const QString& caption);

// The same number, or nothing when it does not fit, without a message (for steps that run at each keystroke).
std::optional<std::int32_t> NumberInBox(const platform::EditBox& box);

void ShowEditorModal(QWidget& form, EditorPlacement placement = EditorPlacement::Centred);

template <class Form, class Fill>
bool RunEditor(Fill fill, EditorPlacement placement) {
  if (Form::isLoaded()) {
    return false;
  }
  Form& form = Form::get();
  fill(form);
  ShowEditorModal(form, placement);
  return true;
}
