#pragma once

#include <functional>
#include <optional>

#include <QPoint>
#include <QString>

namespace platform {

// The button sets, icons and answers of the Windows message box (their numeric values are the ones
// callers combine with "+", e.g. vbYesNo + vbQuestion).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
};

enum MsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// The application's title, which a box without a title of its own shows: empty until the game sets it to its own
// title. Setting it also makes it the program's name, which the system shows for a window without a caption (an
// empty title, the executable's name). It is never added to a window's caption, which is always exactly its own.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Shows a modal message box and returns the button pressed. Without a title it shows the application's title; a
// given title is shown as it is, even when empty. Events keep running while it is open.
int MsgBox(const QString& prompt, int style = vbOKOnly, const std::optional<QString>& title = std::nullopt);

// Shows a modal prompt with one line of input; returns the text, or "" when cancelled. With a position, the box's
// top-left corner is placed there (screen coordinates), else it is centred.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 std::optional<QPoint> topLeft = std::nullopt);

// Both boxes are modal waits (platform/modalwait.h): the wait's work runs first thing inside the box's loop.

// Tests answer the boxes: while a responder is set, it is called instead of showing anything, after the modal
// wait's work has run, as it would once the box is open.
struct MsgBoxRequest {
  QString prompt;
  int style;
  QString title;  // as shown, the application's title filled in
};
struct InputBoxRequest {
  QString prompt;
  QString title;
  QString defaultText;
  std::optional<QPoint> topLeft;
};
void SetMsgBoxResponder(std::function<int(const MsgBoxRequest&)> responder);
void SetInputBoxResponder(std::function<QString(const InputBoxRequest&)> responder);

}  // namespace platform
