#include "platform/numbers.h"

#include <cmath>
#include <limits>

#include <QLocale>
#include <QString>

namespace platform {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Length of the number that starts at `from`, 0 when none does.
qsizetype NumberLength(QStringView text, qsizetype from) {
  qsizetype i = from;
  const qsizetype n = text.size();
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    ++i;
  }
  qsizetype digits = 0;
  while (i < n && IsDigit(text[i])) {
    ++i;
    ++digits;
  }
  if (i < n && text[i] == u'.') {
    qsizetype j = i + 1;
    qsizetype fraction = 0;
    while (j < n && IsDigit(text[j])) {
      ++j;
      ++fraction;
    }
    // The point belongs to the number only when a digit stands before or after it.
    if (digits + fraction > 0) {
      i = j;
      digits += fraction;
    }
  }
  if (digits == 0) {
    return 0;
  }
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) {
      ++j;
    }
    const qsizetype exponentStart = j;
    while (j < n && IsDigit(text[j])) {
      ++j;
    }
    if (j > exponentStart) {
      i = j;
    }
  }
  return i - from;
}

double Parse(QStringView number) {
  // Nearly every number the server sends is a short whole number: read it directly. Up to 15 digits the value is
  // exact in a double, as the general reading below gives it.
  if (!number.isEmpty() && number.size() <= 16) {
    const bool negative = number.front() == u'-';
    const qsizetype first = negative || number.front() == u'+' ? 1 : 0;
    if (number.size() > first && number.size() - first <= 15) {
      std::int64_t whole = 0;
      qsizetype i = first;
      for (; i < number.size() && number[i] >= u'0' && number[i] <= u'9'; ++i) {
        whole = 10 * whole + (number[i].unicode() - u'0');
      }
      if (i == number.size()) {
        return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
      }
    }
  }
  // QString::toDouble reads the C locale whatever the machine's locale; an overflow reports failure.
  bool ok = false;
  const double value = number.toString().toDouble(&ok);
  if (ok) {
    return value;
  }
  if (number.isEmpty()) {
    return 0.0;
  }
  return number.front() == u'-' ? -HUGE_VAL : HUGE_VAL;
}

qsizetype SkipBlanks(QStringView text, qsizetype i) {
  while (i < text.size() && IsBlank(text[i])) {
    ++i;
  }
  return i;
}

template <typename Int>
std::optional<Int> ToWidth(double value) {
  // Rounds before the range test, so 2.5 becomes 2 and fits, while 255.5 becomes 256 and gives
  // nothing for a byte; NaN and the infinities fail isfinite.
  const double rounded = RoundHalfEven(value);
  if (!std::isfinite(rounded) || rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(rounded);
}

}  // namespace

std::optional<double> LeadingNumberIfAny(QStringView text) {
  const qsizetype start = SkipBlanks(text, 0);
  const qsizetype length = NumberLength(text, start);
  if (length == 0) {
    return std::nullopt;
  }
  return Parse(text.mid(start, length));
}

double LeadingNumber(QStringView text) { return LeadingNumberIfAny(text).value_or(0.0); }

std::optional<double> StrictNumber(QStringView text) {
  const qsizetype start = SkipBlanks(text, 0);
  const qsizetype length = NumberLength(text, start);
  if (length == 0 || SkipBlanks(text, start + length) != text.size()) {
    return std::nullopt;
  }
  return Parse(text.mid(start, length));
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) {
    return value;
  }
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction < 0.5) {
    return floor;
  }
  if (fraction > 0.5) {
    return floor + 1.0;
  }
  // Traced for -2.5: floor is -3, fraction 0.5 and fmod(-3, 2) is -1, so the result is -2, the
  // even neighbour.
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<std::int32_t> ToInt32(double value) { return ToWidth<std::int32_t>(value); }
std::optional<std::int16_t> ToInt16(double value) { return ToWidth<std::int16_t>(value); }
std::optional<std::uint8_t> ToByte(double value) { return ToWidth<std::uint8_t>(value); }

QString DecimalText(double value) {
  // Adding 0.0 turns minus zero into plus zero, so it prints as "0".
  return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
}

}  // namespace platform
