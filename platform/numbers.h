#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

namespace platform {

// The number at the start of a text: leading blanks skipped, then an optional sign, digits, an optional decimal
// point with digits and an optional exponent; reading stops at the first character that does not fit. A text
// that does not begin with a number reads as 0. Values too large for a double read as infinity.
double LeadingNumber(QStringView text);

// The same number, or nothing when the text does not begin with one (so that "0" and "abc" can be told apart).
std::optional<double> LeadingNumberIfAny(QStringView text);

// The whole text as one number (blanks allowed around it), or nothing when anything else is in it or it is empty.
std::optional<double> StrictNumber(QStringView text);

// A text that is nothing but an optional minus and one to nine digits, as a whole number: the value both readings
// above give it, found without them. Anything else gives nothing, and is left to them.
inline std::optional<std::int32_t> PlainWholeNumber(QStringView text) {
  const qsizetype first = !text.isEmpty() && text.front() == u'-' ? 1 : 0;
  const qsizetype digits = text.size() - first;
  if (digits < 1 || digits > 9) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  for (qsizetype i = first; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = 10 * value + (c - u'0');
  }
  return first == 1 ? -value : value;
}

// A number as plain decimal text: the fewest digits that read back as the same value, no exponent, no blank
// before it ("2.5", "10", "-0.25"); minus zero is "0".
QString DecimalText(double value);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// A value rounded half to even into a width, or nothing when it lies outside the width (or is not finite).
std::optional<std::int32_t> ToInt32(double value);
std::optional<std::int16_t> ToInt16(double value);
std::optional<std::uint8_t> ToByte(double value);

}  // namespace platform
