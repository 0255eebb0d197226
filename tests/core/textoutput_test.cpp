/*
 * Tests the chat and text drawing output. AddText writes a line into the box of whatever
 * ChatOutput SetChatOutput installed, colours it from the sixteen console colours, and moves the
 * caret and view only while auto-scroll is on. AddRichText writes into a given box and reads
 * colours of sixteen and above as RGB values. FakeChat supplies its own RichTextBox and an
 * auto-scroll flag the tests flip, and each test uninstalls it before it is destroyed. The
 * outlined-text tests compare DrawOutlinedText and DrawOutlinedTextDark pixel by pixel with the
 * plain text of the font that SetFont installs.
 */
#include "core/textoutput.h"

#include "core/chatoutput.h"
#include "platform/font.h"
#include "platform/richtextbox.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextCursor>

#include <limits>

namespace {

// A chat box of its own and an auto-scroll switch the test turns.
class FakeChat : public ChatOutput {
 public:
  // Its own box, so the tests can read back the text, colours and caret.
  platform::RichTextBox& chatBox() override { return box; }
  bool autoScrollOn() override { return autoScroll; }

  platform::RichTextBox box;
  bool autoScroll = true;
};

class AddTextTest : public ::testing::Test {
 protected:
  // Installed before each test and removed after it, so AddText never reaches a destroyed
  // FakeChat.
  void SetUp() override { SetChatOutput(&chat); }
  void TearDown() override { SetChatOutput(nullptr); }

  FakeChat chat;
};

TEST_F(AddTextTest, EveryLineStartsWithABreakInItsConsoleColourAndTheCaretEndsOneBeforeTheEnd) {
  AddText(QStringLiteral("Hola"), 12);
  // "\nHola" has length 5, so a caret at 4 sits one before the end. "Hola" occupies indexes 1 to
  // 4.
  EXPECT_EQ(chat.box.text(), QStringLiteral("\nHola"));  // the first line stays empty
  EXPECT_EQ(chat.box.selStart(), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(chat.box.colorAt(i), RgbColor(255, 0, 0)) << i;
  }
  // The tags stay as plain characters; the line is not read as markup.
  AddText(QStringLiteral("<i>Adiós</i>"), 10);
  EXPECT_EQ(chat.box.text(), QStringLiteral("\nHola\n<i>Adiós</i>"));
  EXPECT_EQ(chat.box.selStart(), chat.box.textLength() - 1);
  // Index 4 is the last letter of "Hola", index 5 is the new break, and index 6 is the first
  // character of the line in colour 10.
  EXPECT_EQ(chat.box.colorAt(4), RgbColor(255, 0, 0));
  EXPECT_EQ(chat.box.colorAt(6), RgbColor(0, 255, 0));
  EXPECT_EQ(chat.box.colorAt(chat.box.textLength() - 1), RgbColor(0, 255, 0));
}

TEST_F(AddTextTest, WithAutoScrollOffNeitherTheCaretNorTheViewFollows) {
  // A small, shown box, so 60 lines overflow it and the scroll bar gets a range.
  chat.box.resize(240, 80);
  chat.box.show();
  // Whether the end of the text is in view: where a caret at the end would be drawn lies inside the viewport.
  const auto endInView = [this] {
    QTextCursor end(chat.box.document());
    end.movePosition(QTextCursor::End);
    return chat.box.viewport()->rect().contains(chat.box.cursorRect(end));
  };
  for (int i = 0; i < 60; ++i) {
    AddText(QStringLiteral("línea %1").arg(i), 15);
  }
  QScrollBar& bar = *chat.box.verticalScrollBar();
  ASSERT_GT(bar.maximum(), 0);
  EXPECT_TRUE(endInView());

  // The test requires that putting the caret near the start brings the view up, leaving the end
  // out of sight.
  chat.box.setSelStart(3);
  ASSERT_FALSE(endInView());
  const int top = bar.value();
  chat.autoScroll = false;
  AddText(QStringLiteral("no se ve"), 15);
  // With auto-scroll off the line is still appended, but neither the caret nor the scroll position
  // changes.
  EXPECT_EQ(chat.box.selStart(), 3);
  EXPECT_EQ(bar.value(), top);
  EXPECT_FALSE(endInView());
  EXPECT_TRUE(chat.box.text().endsWith(QStringLiteral("\nno se ve")));

  chat.autoScroll = true;
  // Turning auto-scroll back on moves the caret one before the end and brings the end into view.
  AddText(QStringLiteral("se ve"), 15);
  EXPECT_EQ(chat.box.selStart(), chat.box.textLength() - 1);
  EXPECT_TRUE(endInView());
}

// Wherever the caret and the view stand, new lines with auto-scroll off leave both where they were, even when the
// remembered caret still lies inside the view after the lines came in.
TEST(AddTextHeldView, WithAutoScrollOffNewLinesMoveNeitherTheCaretNorTheViewWhereverTheyStand) {
  enum class Caret { Start, Middle, End };
  enum class View { Top, Middle, Bottom, WithTheCaret };
  const struct {
    const char* name;
    Caret caret;
    View view;
    int lines;
  } cases[] = {
      {"a full box at its bottom, four lines", Caret::End, View::WithTheCaret, 4},
      {"a full box at its bottom, one line", Caret::End, View::WithTheCaret, 1},
      {"caret at the start, in view", Caret::Start, View::WithTheCaret, 4},
      {"caret at the start, view at the bottom", Caret::Start, View::Bottom, 4},
      {"caret at the end, view at the top", Caret::End, View::Top, 4},
      {"caret and view in the middle", Caret::Middle, View::WithTheCaret, 20},
      {"caret at the end, view in the middle", Caret::End, View::Middle, 4},
  };
  // Each case starts from a fresh chat box with the same 60 lines.
  for (const auto& c : cases) {
    FakeChat chat;
    SetChatOutput(&chat);
    chat.box.resize(240, 80);
    chat.box.show();
    for (int i = 0; i < 60; ++i) {
      AddText(QStringLiteral("línea %1").arg(i), 15);
    }
    QScrollBar& bar = *chat.box.verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << c.name;
    // Index 3 falls inside the text of the first line, after its leading break.
    const int caret = c.caret == Caret::Start    ? 3
                      : c.caret == Caret::Middle ? chat.box.textLength() / 2
                                                 : chat.box.textLength() - 1;
    chat.box.setSelStart(caret);
    // For WithTheCaret the scroll bar stays wherever setSelStart left it.
    if (c.view == View::Top) {
      bar.setValue(0);
    } else if (c.view == View::Middle) {
      bar.setValue(bar.maximum() / 2);
    } else if (c.view == View::Bottom) {
      bar.setValue(bar.maximum());
    }
    const int top = bar.value();
    // The horizontal position is kept as well, so no scrolling on either axis goes unnoticed.
    const int left = chat.box.horizontalScrollBar()->value();
    chat.autoScroll = false;
    for (int i = 0; i < c.lines; ++i) {
      AddText(QStringLiteral("nueva %1").arg(i), 15);
    }
    EXPECT_EQ(chat.box.selStart(), caret) << c.name;
    EXPECT_EQ(bar.value(), top) << c.name;
    EXPECT_EQ(chat.box.horizontalScrollBar()->value(), left) << c.name;
    EXPECT_TRUE(chat.box.text().endsWith(QStringLiteral("\nnueva %1").arg(c.lines - 1))) << c.name;
    // Uninstalled before this iteration's chat goes out of scope.
    SetChatOutput(nullptr);
  }
}

// Unlike AddRichText, AddText does not read these values as RGB; any colour outside 0..15 gives
// white.
TEST_F(AddTextTest, AColourOutsideTheConsoleRangeShowsTheLineInWhite) {
  // The chat messages carry their colour from the server.
  for (const int colour : {16, 255, -1, 32767, -32768}) {
    AddText(QStringLiteral("x"), colour);
    EXPECT_EQ(chat.box.colorAt(chat.box.textLength() - 1), RgbColor(255, 255, 255)) << colour;
  }
  EXPECT_EQ(chat.box.text(), QStringLiteral("\nx\nx\nx\nx\nx"));
}

// With no output installed, the call must simply return.
TEST(AddText, WithoutAGameWindowNothingHappens) {
  SetChatOutput(nullptr);
  AddText(QStringLiteral("nadie"), 15);
  SUCCEED();
}

TEST(AddRichText, ColoursBelowSixteenAreConsoleColoursOthersRgbValues) {
  const struct {
    std::int32_t colour;
    std::uint32_t shown;
  } cases[] = {
      {15, RgbColor(255, 255, 255)},
      {255, RgbColor(255, 0, 0)},  // read as an RGB value, red in the low byte
      {0, RgbColor(0, 0, 0)},
      {7, RgbColor(192, 192, 192)},
      {16, RgbColor(16, 0, 0)},
      {0x8000FF, RgbColor(255, 0, 128)},
  };
  platform::RichTextBox box;
  box.setSelStart(0);
  // Each call adds a new line, and the caret must end one before the end after each.
  for (const auto& c : cases) {
    AddRichText(box, QStringLiteral("ab"), c.colour);
    EXPECT_EQ(box.colorAt(box.textLength() - 1), c.shown) << c.colour;
    EXPECT_EQ(box.selStart(), box.textLength() - 1) << c.colour;
  }
  EXPECT_EQ(box.text(), QStringLiteral("\nab\nab\nab\nab\nab\nab"));
}

// Spot checks of the console table at indexes 0, 1, 6, 7, 8, 9, 12 and 14.
TEST(ConsoleColors, HoldTheSixteenConsoleColours) {
  EXPECT_EQ(ConsoleColor(0), RgbColor(0, 0, 0));
  EXPECT_EQ(ConsoleColor(1), RgbColor(0, 0, 128));
  EXPECT_EQ(ConsoleColor(6), RgbColor(128, 128, 0));
  EXPECT_EQ(ConsoleColor(7), RgbColor(192, 192, 192));
  EXPECT_EQ(ConsoleColor(8), RgbColor(128, 128, 128));
  EXPECT_EQ(ConsoleColor(9), RgbColor(0, 0, 255));
  EXPECT_EQ(ConsoleColor(12), RgbColor(255, 0, 0));
  EXPECT_EQ(ConsoleColor(14), RgbColor(255, 255, 0));
}

// Outlined text, compared with the plain text of the same font: whatever shape the characters have, the text's
// own pixels take the colour, the pixels one step beside them the outline, and nothing else changes.
class OutlinedTextTest : public ::testing::Test {
 protected:
  // The background differs from the black and white that Plain uses, so fill, outline and
  // background can all be told apart.
  static constexpr QRgb kBackground = 0xff203040;

  void SetUp() override { SetFont(QStringLiteral("Fixedsys"), 18); }

  // The plain text's pixels on a surface of the given size.
  static platform::Surface Plain(int width, int height, int x, int y, const QString& text) {
    platform::Surface s(width, height);
    s.fill(0xff000000);
    s.drawText(x, y, text, *TextFont, 0xffffffff);
    return s;
  }

  static bool Inked(const platform::Surface& plain, int x, int y) { return plain.pixel(x, y) == 0xffffffffu; }

  // The fill goes on inked pixels and the outline on their four direct neighbours. Diagonal
  // neighbours and all other pixels must keep the background.
  static QRgb Expected(const platform::Surface& plain, int x, int y, QRgb fill, QRgb outline) {
    if (Inked(plain, x, y)) {
      return fill;
    }
    const bool beside = Inked(plain, x - 1, y) || Inked(plain, x + 1, y) || Inked(plain, x, y - 1) ||
                        Inked(plain, x, y + 1);
    return beside ? outline : kBackground;
  }
};

TEST_F(OutlinedTextTest, TheTextIsDrawnOverItsOutlineInBothForms) {
  const QString text = QStringLiteral("Ragnar [GM]");
  const struct {
    // Both forms share one signature; the test expects them to differ only in outline colour.
    void (*draw)(platform::Surface&, int, int, const QString&, std::uint32_t);
    QRgb outline;
  } forms[] = {{DrawOutlinedText, 0xff320000}, {DrawOutlinedTextDark, 0xff220000}};
  for (const auto& form : forms) {
    platform::Surface s(120, 30);
    s.fill(kBackground);
    form.draw(s, 10, 6, text, RgbColor(255, 255, 0));
    const platform::Surface plain = Plain(120, 30, 10, 6, text);
    int fills = 0;
    int outlines = 0;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        const QRgb expected = Expected(plain, x, y, 0xffffff00, form.outline);
        ASSERT_EQ(s.pixel(x, y), expected) << x << "," << y;
        fills += expected == 0xffffff00 ? 1 : 0;
        outlines += expected == form.outline ? 1 : 0;
      }
    }
    // Keeps an empty drawing from passing the pixel comparison trivially.
    EXPECT_GT(fills, 20);
    EXPECT_GT(outlines, fills / 2);
  }
}

TEST_F(OutlinedTextTest, OutlineAndTextAreClippedAtTheSurfaceEdges) {
  const QString text = QStringLiteral("Hola");
  // Half the first character over the left edge, the top rows over the top edge, the last ones over the right.
  platform::Surface s(24, 10);
  s.fill(kBackground);
  DrawOutlinedText(s, -4, -3, text, RgbColor(0, 255, 0));
  // The plain surface is 20 larger and its text sits 10 further right and down, so plain pixel
  // (x+10, y+10) matches pixel (x, y) of s. Ink just past the edges of s can then still mark
  // outline pixels on its border.
  const platform::Surface plain = Plain(24 + 20, 10 + 20, 10 - 4, 10 - 3, text);
  int drawn = 0;
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      ASSERT_EQ(s.pixel(x, y), Expected(plain, x + 10, y + 10, 0xff00ff00, 0xff320000)) << x << "," << y;
      drawn += s.pixel(x, y) != kBackground ? 1 : 0;
    }
  }
  EXPECT_GT(drawn, 20);

  platform::Surface untouched(24, 10);
  untouched.fill(kBackground);
  const QImage before = untouched.image().copy();
  // Extreme coordinates must neither draw anything nor fail by overflow.
  DrawOutlinedText(untouched, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), text, 0xFFFFFF);
  DrawOutlinedTextDark(untouched, std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), text, 0xFFFFFF);
  EXPECT_EQ(untouched.image(), before);
}

TEST_F(OutlinedTextTest, CharactersTheCodePageCannotHoldShowAsQuestionMarks) {
  platform::Surface a(40, 20);
  platform::Surface b(40, 20);
  // A character outside the code page must draw exactly as a question mark does.
  DrawOutlinedText(a, 4, 2, QStringLiteral("a\u4e2db"), RgbColor(255, 255, 255));
  DrawOutlinedText(b, 4, 2, QStringLiteral("a?b"), RgbColor(255, 255, 255));
  EXPECT_EQ(a.image(), b.image());
}

TEST(SetFont, MakesTheFontOfTheGameViewWithEightPixelCharacters) {
  SetFont(QStringLiteral("Fixedsys"), 18);
  ASSERT_TRUE(TextFont);
  // Every character of the game view's font is 8 pixels wide.
  EXPECT_EQ(TextFont->fixedAdvance(), 8);
}

}  // namespace
