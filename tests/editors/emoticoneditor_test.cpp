// The emoticon editor: emoticon 0 is the picker's first line, so it is edited with EditRecordNum 1.
#include "recordeditorfixture.h"
#include "screenshots.h"

#include "core/recordlayouts.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmindex.h"

namespace {

// SetUp gives each emoticon i the picture i and the command "/e<i>", so any other emoticon's
// command can clash with a typed one.
class EmoticonEditor : public RecordEditorTest {
 protected:
  void SetUp() override {
    RecordEditorTest::SetUp();
    for (std::int64_t i = Emoticons.first(); i <= Emoticons.last(); ++i) {
      Emoticons(i) = Emoticon{static_cast<std::int32_t>(i), QStringLiteral("/e%1").arg(i)};
    }
  }

  // "editemoticon" for emoticon 0 picked as the first line.
  void Open(const Emoticon& emoticon, const std::function<void(frmEmoticonEditor&)>& act) {
    OutgoingMessage record(u"editemoticon");
    record.addNumber(0);
    AddEmoticonFields(record, emoticon);
    // Emoticon 0 is the picker's first line, and that line is numbered 1 in EditRecordNum.
    EditRecordNum = 1;
    EditingEmoticons = true;
    Edit(record, [act](QWidget& editor) {
      auto& form = static_cast<frmEmoticonEditor&>(editor);
      // With the timer off, tests fire it themselves and read the picture's position between
      // ticks.
      form.Timer1->setEnabled(false);  // the test moves the picture itself
      act(form);
    });
  }

  // The expected "SAVEEMOTICON" text: emoticon 0, the command and the picture number, without the
  // terminator.
  static QString Saved(const QString& command, std::int32_t pic) {
    OutgoingMessage saved(u"SAVEEMOTICON");
    saved.addNumber(0).addText(command).addNumber(pic);
    return saved.text().chopped(1);
  }
};

// An empty command is sent empty, and one without a slash gets a slash in front. Pic 40 is above
// the bar and is kept. A 20-character command is kept whole, although typing stops at 15.
TEST_F(EmoticonEditor, OkOnAnUnchangedEditorSendsEmoticonZero) {
  const QString longCommand = QStringLiteral("/a-command-of-twenty");
  const struct {
    const char* name;
    Emoticon came;
    QString command;  // what goes out
  } rows[] = {
      {"plain", {2, QStringLiteral("/wave")}, QStringLiteral("/wave")},
      {"empty stays empty", {1, QString()}, QString()},
      {"no slash gets one", {1, QStringLiteral("hola")}, QStringLiteral("/hola")},
      {"a row above the bar, kept", {40, QStringLiteral("/x")}, QStringLiteral("/x")},
      {"longer than the box takes, kept whole", {0, longCommand}, longCommand},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Open(row.came, [](frmEmoticonEditor& form) { QTest::mouseClick(form.cmdOk, Qt::LeftButton); });
    EXPECT_EQ(SentTexts(), QStringList{Saved(row.command, row.came.Pic)});
    EXPECT_EQ(Emoticons(0).Pic, row.came.Pic);
    EXPECT_EQ(Emoticons(0).Command, row.command);
    EXPECT_FALSE(EditingEmoticons);
    EXPECT_FALSE(frmEmoticonEditor::isLoaded());
  }
}

// The whole road: the picker's first line asks for emoticon 0 with 1, and the save names emoticon 0.
TEST_F(EmoticonEditor, TheFirstPickerLineIsEmoticonZeroSavedAsZero) {
  OutgoingMessage list(u"emoticoneditor");
  HandleServerMessage(list.text().chopped(1));
  ASSERT_TRUE(frmIndex::isLoaded());
  frmIndex& picker = frmIndex::get();
  EXPECT_EQ(picker.lstIndex->listIndex(), 0);
  QTest::mouseClick(picker.cmdOk, Qt::LeftButton);
  platform::FlushDeferredDeletes();
  EXPECT_EQ(SentTexts(), QStringList{OutgoingMessage(u"EDITEMOTICON").addNumber(1).text().chopped(1)});
  OutgoingMessage record(u"editemoticon");
  record.addNumber(0);
  // Emoticon 1 already has "/e1" from SetUp, so the first OK is refused as a duplicate and the
  // editor stays open.
  AddEmoticonFields(record, Emoticon{3, QStringLiteral("/e1")});  // emoticon 1's command on emoticon 0
  messageBoxes.clear();
  Edit(record, [](QWidget& editor) {
    auto& form = static_cast<frmEmoticonEditor&>(editor);
    EXPECT_EQ(form.lblEmoticon->text(), QStringLiteral("3"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
    ASSERT_TRUE(frmEmoticonEditor::isLoaded());  // a duplicate of emoticon 1
    form.txtCommand->setFocus();
    form.txtCommand->selectAll();
    // After select-all, typing "cero" gives "/cero", because the slash is kept in front.
    QTest::keyClicks(form.txtCommand, QStringLiteral("cero"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("There already is a /e1 command!")});
  EXPECT_EQ(SentTexts(), QStringList{Saved(QStringLiteral("/cero"), 3)});
  EXPECT_FALSE(EditingEmoticons);
}

// The leading slash cannot be removed: Backspace on "/" and Delete at Home both leave it. A key
// typed at Home goes after the slash, and the space that follows lands at the end.
TEST_F(EmoticonEditor, TheCommandRuleAsTheKeysAreTyped) {
  Open({1, QStringLiteral("/ab")}, [](frmEmoticonEditor& form) {
    platform::EditBox* box = form.txtCommand;
    box->setFocus();
    const struct {
      Qt::Key key;
      const char* text;
    } steps[] = {
        {Qt::Key_End, "/ab"},       {Qt::Key_Backspace, "/a"}, {Qt::Key_Backspace, "/"},
        {Qt::Key_Backspace, "/"},   {Qt::Key_Home, "/"},       {Qt::Key_Delete, "/"},
        {Qt::Key_X, "/x"},          {Qt::Key_Home, "/x"},      {Qt::Key_Delete, "/x"},
        {Qt::Key_Space, "/x "},
    };
    for (const auto& step : steps) {
      QTest::keyClick(box, step.key);
      EXPECT_EQ(box->text(), QString::fromUtf8(step.text)) << step.text;
    }
    // Typing over the whole text: the slash comes back in front and the caret goes to the end.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("hola"));
    EXPECT_EQ(box->text(), QStringLiteral("/hola"));
    // Typing stops at fifteen characters.
    QTest::keyClicks(box, QStringLiteral("abcdefghijklmnop"));
    // "/hola" plus sixteen letters stops at 15 characters in all.
    EXPECT_EQ(box->text().size(), 15);
    QTest::mouseClick(form.Command1, Qt::LeftButton);
  });
  EXPECT_EQ(SentTexts(), QStringList{});
  // Cancel sends nothing, and emoticon 0 keeps its command.
  EXPECT_EQ(Emoticons(0).Command, QStringLiteral("/ab"));
}

// The typed command is compared with each other emoticon's command with trailing blanks dropped,
// so "/wave  " and "/wave " clash. The comparison is case-sensitive. A bare slash never counts as
// a duplicate, and emoticon 0's own "/e0" does not clash with itself.
TEST_F(EmoticonEditor, ADuplicateCommandIsRefusedWithAMessage) {
  const struct {
    const char* name;
    QString others;  // the command of emoticons 1 to 3
    QString typed;
    QString message;  // none: saved
  } rows[] = {
      {"its own command", QStringLiteral("/x"), QStringLiteral("/e0"), QString()},
      {"another's command", QStringLiteral("/wave"), QStringLiteral("/wave"),
       QStringLiteral("There already is a /wave command!")},
      {"another's with trailing blanks", QStringLiteral("/wave  "), QStringLiteral("/wave "),
       QStringLiteral("There already is a /wave command!")},
      {"letter case differs", QStringLiteral("/Wave"), QStringLiteral("/wave"), QString()},
      {"bare slash, others empty", QString(), QStringLiteral("/"), QString()},
      {"bare slash, others slash", QStringLiteral("/"), QStringLiteral("/"), QString()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (std::int64_t i = 1; i <= Emoticons.last(); ++i) {
      Emoticons(i).Command = row.others;
    }
    messageBoxes.clear();
    bool stayedOpen = false;
    Open({0, QStringLiteral("/e0")}, [&](frmEmoticonEditor& form) {
      form.txtCommand->setFocus();
      form.txtCommand->selectAll();
      // Backspace over the selection leaves only "/". The row's command is then typed without its
      // own slash.
      QTest::keyClick(form.txtCommand, Qt::Key_Backspace);
      QTest::keyClicks(form.txtCommand, row.typed.mid(1));
      QTest::mouseClick(form.cmdOk, Qt::LeftButton);
      // Staying open needs both the form loaded and the flag still set.
      stayedOpen = frmEmoticonEditor::isLoaded() && EditingEmoticons;
      if (stayedOpen) {
        QTest::mouseClick(form.Command1, Qt::LeftButton);
      }
    });
    if (row.message.isEmpty()) {
      EXPECT_EQ(messageBoxes, QStringList{});
      EXPECT_FALSE(stayedOpen);
      EXPECT_EQ(SentTexts().size(), 1);
    } else {
      EXPECT_EQ(messageBoxes, QStringList{row.message});
      EXPECT_TRUE(stayedOpen);
      EXPECT_EQ(SentTexts(), QStringList{});
      EXPECT_EQ(Emoticons(0).Command, QStringLiteral("/e0"));
    }
  }
}

TEST_F(EmoticonEditor, ThePictureShowsTheRowAndCyclesColumnsOneToEleven) {
  const platform::Surface sheet = Sheet(QStringLiteral("emoticons.bmp"));
  Open({2, QStringLiteral("/e0")}, [&](frmEmoticonEditor& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Editar Emoticons"));
    EXPECT_EQ(form.lblEmoticon->text(), QStringLiteral("2"));
    EXPECT_EQ(form.scrlEmoticon->max(), MaxEmoticons);
    EXPECT_EQ(form.Timer1->interval(), 108);
    // Row 2 starts at y 64, 32 pixels per row, in column 0.
    EXPECT_TRUE(ShowsBlock(*form.picEmoticon, sheet, 0, 64));
    std::vector<int> columns;
    for (int tick = 0; tick < 13; ++tick) {
      form.Timer1->fire();
      columns.push_back(form.pictureLeft() / 32);
    }
    // Each tick moves one 32-pixel column through 1 to 11 and then back to 1. Column 0 is shown
    // only before the first tick.
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));
    // Another row keeps the column.
    form.scrlEmoticon->setFocus();
    QTest::keyClick(form.scrlEmoticon, Qt::Key_Right);
    EXPECT_EQ(form.lblEmoticon->text(), QStringLiteral("3"));
    // A new row moves the picture to y 96, which is 3 × 32, and keeps the current column.
    EXPECT_EQ(form.pictureTop(), 96);
    QTest::keyClick(form.scrlEmoticon, Qt::Key_Right);
    // The bar's maximum is MaxEmoticons, here 3, so a further Right changes nothing.
    EXPECT_EQ(form.lblEmoticon->text(), QStringLiteral("3"));  // no further than MaxEmoticons
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(SentTexts(), QStringList{Saved(QStringLiteral("/e0"), 3)});
}

TEST_F(EmoticonEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Open({1, QStringLiteral("/wave")}, [&](frmEmoticonEditor& form) {
    // One tick moves the picture off column 0 before the capture.
    form.Timer1->fire();
    EXPECT_TRUE(form.grab().save(target + QStringLiteral("/emoticon-editor.png")));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
  });
}

}  // namespace
