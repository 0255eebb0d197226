// The arrow editor, opened by "editarrow" after the picture and range came with "updatearrow".
#include "recordeditorfixture.h"
#include "screenshots.h"

#include "core/recordlayouts.h"
#include "editors/frmeditarrows.h"

namespace {

// Opens frmEditArrows the way the server does, with two messages, and builds the text the editor
// is expected to send.
class ArrowEditor : public RecordEditorTest {
 protected:
  // "updatearrow" then "editarrow" for arrow 1: the second brings only the name.
  void Open(const Arrow& held, const QString& name, const std::function<void(frmEditArrows&)>& act) {
    // "updatearrow" for arrow 1 is handled first, so Arrows(1) holds the picture and range that
    // the editor later reads; "editarrow" brings only the name.
    OutgoingMessage update(u"updatearrow");
    update.addNumber(1);
    AddArrowFields(update, held);
    // chopped(1) removes the terminator, so the dispatcher gets the message without it, as from a
    // read.
    HandleServerMessage(update.text().chopped(1));
    OutgoingMessage edit(u"editarrow");
    edit.addNumber(1).addText(name);
    // The flag is raised here because the list message would have raised it; every test checks
    // that closing the editor lowers it again.
    EditingArrows = true;
    Edit(edit, [act](QWidget& editor) { act(static_cast<frmEditArrows&>(editor)); });
  }

  // The exact "SAVEARROW" text for arrow 1 with the given fields, without its terminator, so it
  // can be compared with SentTexts().
  static QString Saved(const Arrow& arrow) {
    OutgoingMessage saved(u"SAVEARROW");
    saved.addNumber(1);
    AddArrowFields(saved, arrow);
    return saved.text().chopped(1);
  }
};

// Fields are {Name, Pic, Range}. A held 0 is shown and sent as 1, while values no bar can hold are
// kept: Pic 150 is above the arrow bar's maximum of 100, Range 40 is above the range bar's maximum
// of 30, and Pic -2 is below 1.
TEST_F(ArrowEditor, OkOnAnUnchangedEditorSendsTheArrowItHeldWithZerosRaisedToOne) {
  const struct {
    const char* name;
    Arrow held;
    Arrow sent;
  } rows[] = {
      {"plain", {QString(), 3, 7}, {QStringLiteral("Flecha"), 3, 7}},
      {"zeros go out as one", {QString(), 0, 0}, {QStringLiteral("Flecha"), 1, 1}},
      {"beyond the bars, kept", {QString(), 150, 40}, {QStringLiteral("Flecha"), 150, 40}},
      {"negative row, kept", {QString(), -2, 30}, {QStringLiteral("Flecha"), -2, 30}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The name "Flecha" from "editarrow" replaces the empty name in the held record.
    Open(row.held, QStringLiteral("Flecha"), [](frmEditArrows& form) { QTest::mouseClick(form.cmdOk, Qt::LeftButton); });
    EXPECT_EQ(SentTexts(), QStringList{Saved(row.sent)});
    // After OK, the local record matches what went out, including the zeros raised to 1.
    EXPECT_TRUE(Arrows(1) == row.sent);
    EXPECT_FALSE(EditingArrows);
    EXPECT_FALSE(frmEditArrows::isLoaded());
  }
}

TEST_F(ArrowEditor, OpensOnTheNameAsStoredAndTheHeldRowAndRange) {
  Open({QString(), 0, 0}, QStringLiteral("  Flecha de fuego  "), [](frmEditArrows& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Editar Flechas"));
    EXPECT_EQ(form.txtName->text(), QStringLiteral("  Flecha de fuego  "));
    EXPECT_EQ(form.lblArrow->text(), QStringLiteral("Arrow: 1"));
    EXPECT_EQ(form.lblRange->text(), QStringLiteral("Range: 1"));
    EXPECT_EQ(form.scrlArrow->max(), 100);
    EXPECT_EQ(form.scrlRange->max(), 30);
    // Arrow 1 is drawn from the sheet's block at y 32, one 32-pixel step per arrow.
    EXPECT_TRUE(ShowsBlock(*form.picArrows, Sheet(QStringLiteral("arrows.bmp")), 0, 32));
    // The bars at their ends: no further.
    form.scrlArrow->setFocus();
    QTest::keyClick(form.scrlArrow, Qt::Key_End);
    QTest::keyClick(form.scrlArrow, Qt::Key_Right);
    EXPECT_EQ(form.lblArrow->text(), QStringLiteral("Arrow: 100"));
    // After Home and two Right steps the bar reads 3, so each step is 1, and the picture moves to
    // y 96, which is 3 × 32.
    QTest::keyClick(form.scrlArrow, Qt::Key_Home);
    QTest::keyClick(form.scrlArrow, Qt::Key_Right);
    QTest::keyClick(form.scrlArrow, Qt::Key_Right);
    EXPECT_EQ(form.lblArrow->text(), QStringLiteral("Arrow: 3"));
    EXPECT_TRUE(ShowsBlock(*form.picArrows, Sheet(QStringLiteral("arrows.bmp")), 0, 96));
    form.scrlRange->setFocus();
    QTest::keyClick(form.scrlRange, Qt::Key_End);
    EXPECT_EQ(form.lblRange->text(), QStringLiteral("Range: 30"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
  });
  // Cancel sends nothing; the ones that opening wrote stay in the local record.
  EXPECT_EQ(SentTexts(), QStringList{});
  // Opening wrote the raised values 1 and 1 into Arrows(1), and cancelling does not undo that.
  EXPECT_EQ(Arrows(1).Pic, 1);
  EXPECT_EQ(Arrows(1).Range, 1);
  EXPECT_EQ(Arrows(1).Name, QStringLiteral("  Flecha de fuego  "));
  EXPECT_FALSE(EditingArrows);
}

TEST_F(ArrowEditor, OkStoresTheMovedBarsAndTheTypedName) {
  Open({QString(), 150, 40}, QStringLiteral("Vieja"), [](frmEditArrows& form) {
    form.scrlArrow->setFocus();
    QTest::keyClick(form.scrlArrow, Qt::Key_Home);
    // The bar stands at its end for a range of 40; it changes only once it is moved.
    form.scrlRange->setFocus();
    QTest::keyClick(form.scrlRange, Qt::Key_End);
    EXPECT_EQ(form.lblRange->text(), QStringLiteral("Range: 40"));
    // The label shows the held 40 while the bar is untouched. After Left moves the bar, End stops
    // at the bar's own maximum of 30, and that is the value sent.
    QTest::keyClick(form.scrlRange, Qt::Key_Left);
    QTest::keyClick(form.scrlRange, Qt::Key_End);
    Retype(form.txtName, QStringLiteral("Nueva"));
    QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  });
  EXPECT_EQ(SentTexts(), QStringList{Saved({QStringLiteral("Nueva"), 1, 30})});
}

// Runs only when AMBERFALL_SCREENSHOTS names a folder, and saves the editor's picture there.
TEST_F(ArrowEditor, Screenshots) {
  const QString target = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (target.isEmpty()) {
    GTEST_SKIP() << kScreenshotsOnly;
  }
  Open({QString(), 2, 6}, QStringLiteral("Flecha de fuego"), [&](frmEditArrows& form) {
    EXPECT_TRUE(form.grab().save(target + QStringLiteral("/arrow-editor.png")));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
  });
}

}  // namespace
