/*
 * Edits one Emoticons entry: its picture row and a chat command that begins with a slash, with an
 * animated preview. EditRecordNum counts from 1, so the table index is EditRecordNum − 1. A 108 ms
 * timer steps the preview's column, the scroll bar picks its row, and place draws the cell at both
 * offsets. Ok refuses a command that another entry already uses, then stores, sends and unloads.
 */
#include "editors/frmemoticoneditor.h"

#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"

#include <algorithm>

#include <QTabWidget>

namespace {

constexpr int kCell = 32;
// Beyond column 10 the picture starts again at column 0.
constexpr int kLastLeft = 10 * kCell;
// This is the command box's maximum length, leading slash included.
constexpr int kCommandLength = 15;

const QString kSlash = QStringLiteral("/");

}  // namespace

frmEmoticonEditor::frmEmoticonEditor() : LoadedForm(QStringLiteral("Editar Emoticons"), 260, 196, kFrameInTaskbar) { build(); }

void frmEmoticonEditor::build() {
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(4, 4, 252, 188);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Editar"));

  Caption(QStringLiteral("Emoticon :"), page, 8, 10, 70);
  SET_CONTROL(lblEmoticon, Caption(QString(), page, 80, 10, 100));
  NEW_CONTROL(scrlEmoticon, Qt::Horizontal, page)->setGeometry(8, 32, 180, 16);
  scrlEmoticon->setMin(0);
  scrlEmoticon->setMax(0);
  NEW_CONTROL(Picture1, page)->setGeometry(198, 10, kCell + 8, kCell + 8);
  Picture1->setAutoFillBackground(true);
  QPalette frame = Picture1->palette();
  frame.setColor(QPalette::Window, Qt::darkGray);
  Picture1->setPalette(frame);
  NEW_CONTROL(picEmoticon, kCell, kCell, Picture1)->move(4, 4);

  Caption(QStringLiteral("Comando :"), page, 8, 66, 70);
  NEW_CONTROL(txtCommand, page)->setGeometry(80, 64, 158, 22);
  txtCommand->setMaxLength(kCommandLength);
  txtCommand->setText(kSlash);

  NEW_CONTROL(cmdOk, QStringLiteral("Ok"), page)->setGeometry(8, 120, 110, 26);
  NEW_CONTROL(Command1, QStringLiteral("Cancelar"), page)->setGeometry(128, 120, 110, 26);
  for (QPushButton* button : {cmdOk, Command1}) {
    button->setAutoDefault(false);
  }

  emoticon_ = new BarBinding(scrlEmoticon, lblEmoticon);
  emoticon_->onValue = [this](std::int32_t row) {
    // Row n starts at y = 32 × n. The column is still the one the timer last set.
    top_ = std::int64_t{kCell} * row;
    place();
  };
  connect(txtCommand, &QLineEdit::textChanged, this, &frmEmoticonEditor::commandRule);
  connect(cmdOk, &QPushButton::clicked, this, &frmEmoticonEditor::cmdOkClick);
  connect(Command1, &QPushButton::clicked, this, &frmEmoticonEditor::CloseEmoticonEditor);

  picEmoticon->loadSheet(QStringLiteral("\\GFX\\emoticons.bmp"));
  Timer1 = new platform::Timer(108, true, this);
  connect(Timer1, &platform::Timer::timer, this, &frmEmoticonEditor::Timer1Timer);
}

void frmEmoticonEditor::place() { picEmoticon->showBlock(left_, top_); }

// The box never loses its leading slash, whether the user or the program wrote the text.
void frmEmoticonEditor::commandRule() {
  const QString text = txtCommand->text();
  // Text that already starts with a slash is left alone. This also ends the textChanged call that
  // the setText below triggers.
  if (text.startsWith(kSlash)) {
    return;
  }
  if (text.trimmed().isEmpty()) {
    txtCommand->setText(kSlash);
  } else {
    // For example, "hi" becomes "/hi" with the cursor at the end, while a text of only spaces
    // becomes "/".
    txtCommand->setText(kSlash + text);
    txtCommand->setSelStart(static_cast<int>(txtCommand->text().size()));
  }
}

void frmEmoticonEditor::Timer1Timer() {
  // left_ cycles through 32, 64, … 352 and back to 32. The reset to 0 is followed at once by the
  // 32 step.
  if (left_ > kLastLeft) {
    left_ = 0;
  }
  left_ += kCell;
  place();
}

void frmEmoticonEditor::fill() {
  const Emoticon& emoticon = std::as_const(Emoticons)(std::int64_t{EditRecordNum} - 1);
  // The table size is capped at 32767 because the bar holds 16-bit values. A negative size gives
  // 0.
  scrlEmoticon->setMax(static_cast<std::int16_t>(std::clamp<std::int32_t>(MaxEmoticons, 0, 32767)));
  emoticon_->show(emoticon.Pic);
  txtCommand->setText(emoticon.Command.trimmed());
}

void frmEmoticonEditor::cmdOkClick() {
  const QString command = txtCommand->text().trimmed();
  // Only a real command is checked against the others, so a bare "/" may repeat. The test i + 1 !=
  // EditRecordNum skips the entry being edited.
  if (command != kSlash) {
    for (std::int64_t i = Emoticons.first(); i <= Emoticons.last(); ++i) {
      if (i + 1 != EditRecordNum && std::as_const(Emoticons)(i).Command.trimmed() == command) {
        platform::MsgBox(QStringLiteral("There already is a ") + command + QStringLiteral(" command!"),
                         platform::vbOKOnly);
        return;
      }
    }
  }
  SaveEmoticonFromEditor();
}

void frmEmoticonEditor::SaveEmoticonFromEditor() {
  Emoticon& emoticon = Emoticons(std::int64_t{EditRecordNum} - 1);
  emoticon.Pic = emoticon_->value();
  // A bare slash is stored as an empty command, and fill reads it back as "/" through commandRule.
  emoticon.Command = txtCommand->text() == kSlash ? QString() : txtCommand->text();
  // The index sent counts from 0, like the table.
  SendSaveEmoticon(EditRecordNum - 1);
  CloseEmoticonEditor();
}

void frmEmoticonEditor::CloseEmoticonEditor() {
  // The editing flag is cleared on both Ok and Cancel before the window unloads.
  EditingEmoticons = false;
  Unload();
}

void OpenEmoticonEditor() {
  // fill is the load step that RunEditor runs on the window.
  RunEditor<frmEmoticonEditor>([](frmEmoticonEditor& form) { form.fill(); }, EditorPlacement::BySystem);
}
