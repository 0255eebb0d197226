#pragma once

// The wired client with the tables the record editors read, and the road of one edit: a record message in, acts
// inside the modal editor it opens, and what the client sent meanwhile.

#include "../gamewindow/gamewindowfixture.h"

#include "core/framing.h"
#include "dispatch/dispatcher.h"
#include "editors/frmeditarrows.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmitemeditor.h"
#include "editors/frmnpceditor.h"
#include "editors/frmshopeditor.h"
#include "editors/frmspelleditor.h"
#include "editors/recordeditors.h"
#include "platform/dialogs.h"
#include "editors/sheetcellview.h"
#include "platform/editbox.h"
#include "platform/eventpump.h"
#include "platform/paths.h"
#include "platform/surface.h"
#include "platform/windowing.h"

#include <functional>

#include <QTest>

class RecordEditorTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    RegisterRecordEditors();
    MaxClasses = 3;
    Classes = Table<CharacterClass>(0, MaxClasses);
    Classes(2).Name = QStringLiteral("Guerrero");
    Arrows = Table<Arrow>(1, kMaxArrows);
    for (std::int64_t i = 1; i <= kMaxArrows; ++i) {
      Arrows(i).Name = QStringLiteral("Flecha %1").arg(i);
      Arrows(i).Pic = static_cast<std::int32_t>(i % 8);
    }
    Spells(1).Name = QStringLiteral("Fuego");
    Skills(1).Name = QStringLiteral("Pesca");
    Items(1).Name = QStringLiteral("Espada");
    EditRecordNum = 1;
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& box) {
      messageBoxes << box.prompt;
      return platform::vbOK;
    });
  }

  static void UnloadEditors() {
    frmItemEditor::Unload();
    frmNpcEditor::Unload();
    frmShopEditor::Unload();
    frmSpellEditor::Unload();
    frmEmoticonEditor::Unload();
    frmEditArrows::Unload();
  }

  void TearDown() override {
    platform::SetModalHook({});
    platform::SetMsgBoxResponder({});
    UnloadEditors();
    EditingItems = EditingNpcs = EditingShops = EditingSpells = EditingEmoticons = EditingArrows = false;
    EditRecordNum = 0;
    GameWindowTest::TearDown();
  }

  // Hands `record` to the client as the server sends it and runs `act` inside the editor that it opens; returns
  // once the handler has returned. An editor that `act` leaves open is cancelled by `close`.
  void Edit(const OutgoingMessage& record, const std::function<void(QWidget&)>& act) {
    platform::SetModalHook([act](QWidget& editor) {
      platform::SetModalHook({});
      act(editor);
    });
    HandleServerMessage(record.text().chopped(1));
    platform::SetModalHook({});
    platform::FlushDeferredDeletes();
  }

  // The messages the client sent since the last call, each as its text before the terminator.
  QStringList SentTexts() {
    OutgoingMessage(u"marker").send();
    QStringList texts;
    for (;;) {
      if (!server.waitForMessages(seen + 1)) {
        ADD_FAILURE() << "no marker";
        return texts;
      }
      const QString text = server.messages().at(seen++);
      if (text.startsWith(QStringLiteral("marker"))) {
        return texts;
      }
      texts << text;
    }
  }

  // What Ok on an unchanged editor sends: the record message's own fields under the save message's name.
  static QString AsSaved(const OutgoingMessage& record, const QString& saveName) {
    QString text = record.text().chopped(1);
    return saveName + text.mid(text.indexOf(FieldSeparator));
  }

  // A box's text replaced by typing, as the keyboard does it. A box that keeps a text of its own (the emoticon
  // command's slash) is typed after it, not waited on.
  static void Retype(platform::EditBox* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    for (qsizetype keys = box->text().size(); keys > 0 && !box->text().isEmpty(); --keys) {
      QTest::keyClick(box, Qt::Key_Backspace);
    }
    QTest::keyClicks(box, text);
  }

  // A sheet of the generated game files ("items.bmp").
  static platform::Surface Sheet(const QString& name) {
    return platform::Surface::loadBitmap(platform::ResolvePath(QStringLiteral("\\GFX\\") + name))
        .value_or(platform::Surface());
  }

  // Whether a cell view shows the block of its size at (x, y) of the sheet, pixel for pixel.
  static bool ShowsBlock(const SheetCellView& view, const platform::Surface& sheet, int x, int y) {
    for (int row = 0; row < view.canvas().height(); ++row) {
      for (int column = 0; column < view.canvas().width(); ++column) {
        if (view.canvas().pixel(column, row) != sheet.pixel(x + column, y + row)) {
          return false;
        }
      }
    }
    return !sheet.isNull();
  }

  QStringList messageBoxes;
};
