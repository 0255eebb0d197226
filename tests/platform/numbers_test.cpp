/*
 * Tests for the platform number helpers. LeadingNumber reads the longest number at the start of a
 * text, and StrictNumber takes a text only if it is all one number. DecimalText writes a double in
 * plain decimal and RoundHalfEven sends ties to the even neighbour. The ToByte, ToInt16 and
 * ToInt32 conversions round and then refuse values outside their width. Each test runs a table of
 * cases in a loop and puts the input in the failure message.
 */
#include "platform/numbers.h"

#include <cmath>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

struct LeadingCase {
  const char* text;
  double value;
};

// Leading blanks are skipped, as " 7" and "\t 7 8" both give 7. A text with no number gives 0. An
// exponent counts only when digits follow it, so "1e+" gives 1. "0x10" stops after the "0", a
// comma is not a decimal point, and a non-ASCII digit gives 0.
TEST(LeadingNumber, ReadsTheLongestNumberAtTheStart) {
  const LeadingCase cases[] = {
      {"12abc", 12},   {"abc", 0},       {" 7", 7},        {"\t 7 8", 7},     {"", 0},           {"-3", -3},
      {"+4x", 4},      {"2.5", 2.5},     {".5", 0.5},      {"5.", 5},         {"-.25", -0.25},   {"1e3", 1000},
      {"1E+2z", 100},  {"2e-1", 0.2},    {"1e", 1},        {"1e+", 1},        {"-", 0},          {"+.", 0},
      {"1.2.3", 1.2},  {"0x10", 0},      {"007", 7},       {"3 ", 3},         {"1,5", 1},        {"٣", 0},
  };
  for (const LeadingCase& c : cases) {
    // The texts are decoded as UTF-8 because the last case is not ASCII.
    EXPECT_DOUBLE_EQ(platform::LeadingNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
  }
}

// Whole numbers are read on a short path; it must give the very double the general reading gives, sign of zero
// included, at every length around where it hands over.
TEST(LeadingNumber, WholeNumbersOfEveryLengthReadAsTheGeneralReadingDoes) {
  QStringList texts = {QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("+0"), QStringLiteral("000123"),
                       QStringLiteral("-000"), QStringLiteral("+7"), QStringLiteral("2147483647"),
                       QStringLiteral("-2147483648"), QStringLiteral("4294967296")};
  QString digits;
  // Each length appends the digit (length * 7) % 10, so the texts grow as "7", "74", "741" and so
  // on. Twenty digits pass well beyond the range where a double holds every whole number exactly.
  for (int length = 1; length <= 20; ++length) {
    digits += QChar(u'0' + (length * 7) % 10);
    texts << digits << u'-' + digits << u'+' + digits << QString(length, u'9') << u'-' + QString(length, u'9');
  }
  for (const QString& text : texts) {
    bool ok = false;
    const double expected = text.toDouble(&ok);
    ASSERT_TRUE(ok) << text.toStdString();
    const double read = platform::LeadingNumber(text);
    // Exact equality is used rather than EXPECT_DOUBLE_EQ. The signbit check is needed because -0
    // == 0 holds, so "-0" read as +0 would otherwise pass.
    EXPECT_EQ(read, expected) << text.toStdString();
    EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text.toStdString();
  }
}

// 1e400 exceeds the largest double, and ToInt32 refuses the infinity it becomes.
TEST(LeadingNumber, TooLargeReadsAsInfinity) {
  EXPECT_TRUE(std::isinf(platform::LeadingNumber(u"1e400")));
  EXPECT_LT(platform::LeadingNumber(u"-1e400"), 0);
  EXPECT_FALSE(platform::ToInt32(platform::LeadingNumber(u"1e400")).has_value());
}

// Blanks around the number are allowed. Trailing junk, a blank-only text, an inner blank or a lone
// "." give no value.
TEST(StrictNumber, AcceptsOnlyAWholeNumberText) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12", 12}, {" 12 ", 12}, {"-1.5", -1.5}, {"1e2", 100}, {"12abc", std::nullopt}, {"", std::nullopt},
      {"  ", std::nullopt}, {"abc", std::nullopt}, {"1 2", std::nullopt}, {".", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::StrictNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
  }
}

// -0.0 is written without its sign, and 1e10 is written in full rather than with an exponent.
TEST(DecimalText, WritesTheFewestDigitsWithoutExponentOrBlank) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.5"}, {10, "10"}, {-0.25, "-0.25"}, {-0.0, "0"}, {1e10, "10000000000"}, {0.1, "0.1"},
               {2147483647, "2147483647"}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DecimalText(c.value), QString::fromUtf8(c.text)) << c.text;
  }
}

// 1e10 + 0.5 is exact in a double, so it is a true tie and goes to the even 1e10.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const struct {
    double in, out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3},
               {-0.4, 0}, {7, 7}, {1e10 + 0.5, 1e10}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(platform::RoundHalfEven(c.in), c.out) << c.in;
  }
}

TEST(Widths, ValuesOutsideTheirWidthAreRefused) {
  EXPECT_EQ(platform::ToByte(255), 255);
  EXPECT_EQ(platform::ToByte(255.4), 255);
  EXPECT_FALSE(platform::ToByte(255.5));
  EXPECT_FALSE(platform::ToByte(256));
  EXPECT_FALSE(platform::ToByte(-1));
  EXPECT_EQ(platform::ToByte(-0.5), 0);
  EXPECT_EQ(platform::ToInt16(32767), 32767);
  EXPECT_FALSE(platform::ToInt16(32768));
  EXPECT_EQ(platform::ToInt16(-32768), -32768);
  EXPECT_FALSE(platform::ToInt16(-32769));
  EXPECT_EQ(platform::ToInt32(2147483647.0), 2147483647);
  EXPECT_FALSE(platform::ToInt32(2147483647.5));
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  EXPECT_EQ(platform::ToInt32(-2147483648.0), -2147483647 - 1);
  EXPECT_FALSE(platform::ToInt32(-2147483649.0));
  EXPECT_FALSE(platform::ToInt32(NAN));
  EXPECT_EQ(platform::ToInt32(2.5), 2);
  EXPECT_EQ(platform::ToInt32(3.5), 4);
}

}  // namespace
