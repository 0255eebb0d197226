/*
 * Checks that platform::RichTextBox inserts text at the caret in the current selection colour,
 * keeps markup as literal text, counts each line break as one character and clamps the caret to
 * the text.
 */
#include "platform/richtextbox.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kRed = 0x0000FF;  // red in the low byte
constexpr std::uint32_t kBlue = 0xFF0000;

TEST(RichTextBox, InsertsPlainTextInTheSelectionColour) {
  platform::RichTextBox box;
  box.setSelColor(kRed);
  box.setSelText(QStringLiteral("<b>rojo</b>"));
  box.setSelColor(kBlue);
  box.setSelText(QStringLiteral("&amp;"));
  EXPECT_EQ(box.text(), QStringLiteral("<b>rojo</b>&amp;"));  // markup is text like any other
  // "<b>rojo</b>" takes indices 0 to 10, so index 11 is where the blue "&amp;" begins, running to
  // 15.
  EXPECT_EQ(box.colorAt(0), kRed);
  EXPECT_EQ(box.colorAt(10), kRed);
  EXPECT_EQ(box.colorAt(11), kBlue);
  EXPECT_EQ(box.colorAt(15), kBlue);
  EXPECT_EQ(box.colorAt(16), 0u);  // past the end
  // After two insertions the caret sits at 16, just past the last inserted character.
  EXPECT_EQ(box.selStart(), box.textLength());
}

TEST(RichTextBox, EachKindOfLineBreakIsOneCharacter) {
  const struct {
    const char* inserted;
    int length;
  } cases[] = {
      {"\r\nab", 3},
      {"a\rb", 3},
      {"a\nb", 3},
      {"a\r\n\r\nb", 4},
  };
  for (const auto& c : cases) {
    platform::RichTextBox box;
    box.setSelText(QString::fromUtf8(c.inserted));
    EXPECT_EQ(box.textLength(), c.length) << c.inserted;
    // text() has the same length, so "\r\n" is one stored character, not two.
    EXPECT_EQ(box.text().size(), c.length) << c.inserted;
  }
}

TEST(RichTextBox, TheCaretIsClampedToTheTextAndInsertionHappensThere) {
  platform::RichTextBox box;
  box.setSelText(QStringLiteral("ad"));
  box.setSelStart(1);
  box.setSelText(QStringLiteral("bc"));
  EXPECT_EQ(box.text(), QStringLiteral("abcd"));
  // Inserting two characters at 1 leaves the caret at 3, after them.
  EXPECT_EQ(box.selStart(), 3);
  box.setSelStart(99);
  EXPECT_EQ(box.selStart(), 4);
  box.setSelStart(-5);
  EXPECT_EQ(box.selStart(), 0);
}

}  // namespace
