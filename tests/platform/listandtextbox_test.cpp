// The multi-line box's typing limit and line breaks, the list box's double click anywhere in the list, and what a
// control shows of a long text.
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/listview.h"
#include "platform/richtextbox.h"
#include "platform/showntext.h"
#include "platform/textbox.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

namespace {

// Sends each character as its own key press, and a newline as a Return key, so line breaks pass
// through the box's key handling and its length limit like any typed key.
void Type(QWidget& w, const QString& text) {
  for (const QChar c : text) {
    if (c == u'\n') {
      QTest::keyClick(&w, Qt::Key_Return);
    } else {
      QTest::keyClicks(&w, QString(c));
    }
  }
}

// With a limit of 5 and a break counted as two: "ab\ncdef" keeps a, b, the break (4) and c (5); in
// "abcd\nef" the break needs two of the one left and is refused, but e still fits; "\n\n\n" keeps
// two breaks (4).
TEST(TextBox, TheMaximumLengthLimitsTypingAndPastingAndCountsABreakAsTwo) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"abcdef", "abcde"},
      {"ab\ncdef", "ab\nc"},   // the break takes two of the five
      {"abcd\nef", "abcde"},   // no room for a whole break, room for one more letter
      {"\n\n\n", "\n\n"},
  };
  for (const auto& c : cases) {
    platform::TextBox box;
    box.setMaxLength(5);
    Type(box, QString::fromUtf8(c.typed));
    EXPECT_EQ(box.text(), QString::fromUtf8(c.kept)) << c.typed;
  }

  platform::TextBox box;
  box.setMaxLength(5);
  Type(box, QStringLiteral("abc"));
  // Pasted onto "abc", only x fits: after it one unit remains, too few for the break, so nothing
  // more of the paste is kept.
  QGuiApplication::clipboard()->setText(QStringLiteral("x\r\nyz"));
  box.paste();
  EXPECT_EQ(box.text(), QStringLiteral("abcx"));
  // With everything selected, the whole limit is free: x, the break (2), y and z make 5, and the
  // "\r\n" becomes "\n".
  box.selectAll();
  box.paste();  // the selection makes room
  EXPECT_EQ(box.text(), QStringLiteral("x\nyz"));
  // Backspace takes z off and frees one unit, which the typed q then fills.
  QTest::keyClick(&box, Qt::Key_Backspace);
  Type(box, QStringLiteral("q"));
  EXPECT_EQ(box.text(), QStringLiteral("x\nyq"));
}

TEST(TextBox, TextFromCodeIsKeptWholeAndItsWindowsBreaksAreLineBreaks) {
  platform::TextBox box;
  box.setMaxLength(4);
  // Text set from code ignores the limit of 4 and is kept whole.
  box.setText(QStringLiteral("uno\r\ndos\ntres"));
  EXPECT_EQ(box.text(), QStringLiteral("uno\ndos\ntres"));
  // Three blocks show that each Windows break became a real paragraph break.
  EXPECT_EQ(box.document()->blockCount(), 3);
  // The text is already past the limit, so a typed key adds nothing.
  Type(box, QStringLiteral("x"));
  EXPECT_EQ(box.text(), QStringLiteral("uno\ndos\ntres"));
  box.setReadOnly(true);
  // The limit is set to 0 while the box is read-only, and typing still leaves the text as it was.
  box.setMaxLength(0);
  Type(box, QStringLiteral("x"));
  EXPECT_EQ(box.text(), QStringLiteral("uno\ndos\ntres"));
}

class ListDoubleClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    // 120 by 120 leaves room below the two rows, where the click at (60, 110) lands.
    list.setGeometry(0, 0, 120, 120);
    list.addItem(QStringLiteral("Ana"));
    list.addItem(QStringLiteral("Luis"));
    // Each dblClick adds the list's text at that moment, so `chosen` records how many times it
    // fired and what it saw.
    QObject::connect(&list, &platform::ListBox::dblClick, [this] { chosen << list.text(); });
    list.show();
  }

  QPoint Row(int row) { return list.visualItemRect(list.item(row)).center(); }

  platform::ListBox list;
  QStringList chosen;
};

TEST_F(ListDoubleClicks, ALeftDoubleClickOnAnEntryOrBelowTheLastFiresOnce) {
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, Row(1));
  EXPECT_EQ(chosen, QStringList{QStringLiteral("Luis")});
  EXPECT_EQ(list.listIndex(), 1);

  // With no selection, a double click below the last row still fires once: the text is empty and
  // the index stays -1.
  list.setListIndex(-1);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 110));
  EXPECT_EQ(chosen, (QStringList{QStringLiteral("Luis"), QString()}));
  EXPECT_EQ(list.listIndex(), -1);

  // A right double click fires nothing, so the count stays 2.
  QTest::mouseDClick(list.viewport(), Qt::RightButton, Qt::NoModifier, Row(0));
  EXPECT_EQ(chosen.size(), 2);
}

}  // namespace

namespace {

// What a control shows of a text: all of it up to the bound, else its start, never half of a surrogate pair.
TEST(ShownText, KeepsTheStartUpToTheBoundAndNoHalfCharacter) {
  constexpr qsizetype n = platform::kShownTextLength;
  // One character outside the basic plane, which takes two UTF-16 units.
  const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
  const struct {
    QString text;
    QString shown;
  } cases[] = {
      {QString(), QString()},
      {QString(n, u'a'), QString(n, u'a')},
      {QString(n + 1, u'a'), QString(n, u'a')},
      {QString(n - 1, u'a') + pair, QString(n - 1, u'a')},
      {QString(n - 2, u'a') + pair + u'b', QString(n - 2, u'a') + pair},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(platform::ShownText(c.text) == c.shown) << c.text.size();
  }
}

// Every control that lays out a text cuts it itself, so no caller cuts by hand; only a box asked to keep a text
// whole holds all of it.
TEST(ShownText, EveryControlThatLaysOutATextCutsIt) {
  // Ten units past the bound, so every control that cuts must drop them.
  const QString word(platform::kShownTextLength + 10, u'w');
  const QString shown = platform::ShownText(word);
  platform::TextBox box;
  platform::RichTextBox rich;
  platform::ListBox list;
  platform::ComboBox combo;
  platform::ListView view;
  platform::Label label;
  const struct {
    const char* control;
    std::function<QString()> held;
    QString expected;
  } cases[] = {
      {"TextBox::setText", [&] { box.setText(word); return box.text(); }, shown},
      {"TextBox::appendText, each text on its own",
       [&] {
         // Each appended text is cut on its own, so the box ends up holding more than the bound in
         // total.
         box.setText(QStringLiteral("a"));
         box.appendText(word);
         box.appendText(word);
         return box.text();
       },
       QStringLiteral("a") + shown + shown},
      {"TextBox::setTextCutToMaxLength without a limit", [&] { box.setTextCutToMaxLength(word); return box.text(); },
       shown},
      {"TextBox::setWholeText", [&] { box.setWholeText(word); return box.text(); }, word},
      {"RichTextBox::setSelText", [&] { rich.setSelText(word); return rich.text(); }, shown},
      {"ListBox::addItem", [&] { list.addItem(word); return list.list(0); }, shown},
      {"ComboBox::addItem", [&] { combo.addItem(word); return combo.list(0); }, shown},
      {"ListView::addRow", [&] { view.addRow(word, word, 1); return view.rowText(0) + view.subItem(0); },
       shown + shown},
      {"ListView::setSubItem", [&] { view.setSubItem(0, word + u'x'); return view.subItem(0); }, shown},
      {"Label::setCaption", [&] { label.setCaption(word); return label.caption(); }, shown},
  };
  for (const auto& c : cases) {
    const QString held = c.held();
    // Comparing sizes first makes a failure report the lengths rather than two very long strings.
    EXPECT_EQ(held.size(), c.expected.size()) << c.control;
    EXPECT_TRUE(held == c.expected) << c.control;
  }
}

}  // namespace
