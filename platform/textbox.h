#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line plain text box. Text is always plain; the caret position is counted in characters from the
// start, as the Windows control's SelStart. The maximum length limits typing and pasting only (text set from
// code may be longer), and it counts each line break as the two characters (CR LF) the Windows control keeps,
// so a box never takes more typed text than its limit when its breaks are sent as CR LF.
class TextBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  // Line breaks read as "\n"; a text set from code may break its lines with CR LF or LF.
  QString text() const { return toPlainText(); }
  int textLength() const;  // text().size(), without reading the text
  // A text longer than a control lays out keeps its start (ShownText), as does each appended one.
  void setText(const QString& text);
  void appendText(const QString& text);
  // All of the text however long, for a text that must not lose its end: a record field that an editor sends
  // back to the server, the updater's list of the files that failed.
  void setWholeText(const QString& text);
  // The longest start of the text that the maximum length admits (without one, what setText keeps), for a box
  // that holds no more than it could be typed.
  void setTextCutToMaxLength(const QString& text);

  int selStart() const;
  void setSelStart(int position);

  void setMaxLength(int length);  // 0: no limit
  int maxLength() const { return maxLength_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // How many characters, counted as the limit counts them, still fit in place of the selection.
  qsizetype room() const;

  int maxLength_ = 0;
};

}  // namespace platform
