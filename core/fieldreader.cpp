#include "core/fieldreader.h"

#include "core/framing.h"
#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace {

// Where the field that starts at `from` ends: the next separator, or the end of the text. Fields are a few
// characters long, shorter than a search routine takes to set up.
qsizetype FieldEnd(QStringView text, qsizetype from) {
  const char16_t* const begin = text.utf16();
  const char16_t* const end = begin + text.size();
  const char16_t separator = FieldSeparator.unicode();
  const char16_t* at = begin + from;
  while (at != end && *at != separator) {
    ++at;
  }
  return at - begin;
}

}  // namespace

FieldReader::FieldReader(const QString& message) : message_(message) {
  const QStringView text(message_);
  const qsizetype nameEnd = FieldEnd(text, 0);
  name_ = text.first(nameEnd).toString();
  if (nameEnd == text.size()) {
    return;  // no separator: a name alone
  }
  firstField_ = nameEnd + 1;
  cursorAt_ = firstField_;
  // A field before each later separator, and what follows the last one when it is not empty.
  count_ = text.count(FieldSeparator);
  if (text.back() == FieldSeparator) {
    --count_;
  }
}

QStringView FieldReader::piece(qsizetype i) const {
  const QStringView text(message_);
  if (i < cursorField_) {
    cursorField_ = 1;
    cursorAt_ = firstField_;
  }
  while (cursorField_ < i) {
    cursorAt_ = FieldEnd(text, cursorAt_) + 1;
    ++cursorField_;
  }
  const qsizetype start = cursorAt_;
  const qsizetype end = FieldEnd(text, start);
  cursorField_ = i + 1;
  cursorAt_ = end + 1;
  return text.sliced(start, end - start);
}

QString FieldReader::field(qsizetype i) const {
  return i >= 1 && i <= count_ ? piece(i).toString() : QString();
}

bool FieldReader::requireCount(qsizetype atLeast) { return require(count_ >= atLeast); }

bool FieldReader::requireExactCount(qsizetype exactly) { return require(count_ == exactly); }

bool FieldReader::require(bool condition) {
  if (!condition) {
    ok_ = false;
  }
  return ok_;
}

std::optional<QStringView> FieldReader::take() {
  if (!ok_ || next_ < 1 || next_ > count_) {
    ok_ = false;
    return std::nullopt;
  }
  return piece(next_++);
}

QString FieldReader::text() {
  const std::optional<QStringView> t = take();
  return t ? t->toString() : QString();
}

QString FieldReader::trimmedText() {
  const std::optional<QStringView> t = take();
  return t ? t->trimmed().toString() : QString();
}

namespace {

// A field's number in the width `Int`: nearly every field is a short whole number written plainly, read without
// going through a double; any other text takes the general reading and its rounding.
template <typename Int>
std::optional<Int> NumberIn(QStringView text, std::optional<Int> (*general)(double)) {
  if (const std::optional<std::int32_t> whole = platform::PlainWholeNumber(text)) {
    if (*whole < std::numeric_limits<Int>::min() || *whole > std::numeric_limits<Int>::max()) {
      return std::nullopt;
    }
    return static_cast<Int>(*whole);
  }
  return general(platform::LeadingNumber(text));
}

}  // namespace

std::int32_t FieldReader::number() {
  const std::optional<QStringView> t = take();
  const std::optional<std::int32_t> value = t ? NumberIn<std::int32_t>(*t, &platform::ToInt32) : std::nullopt;
  require(value.has_value());
  return value.value_or(0);
}

std::int16_t FieldReader::number16() {
  const std::optional<QStringView> t = take();
  const std::optional<std::int16_t> value = t ? NumberIn<std::int16_t>(*t, &platform::ToInt16) : std::nullopt;
  require(value.has_value());
  return value.value_or(0);
}

std::uint8_t FieldReader::byte() {
  const std::optional<QStringView> t = take();
  const std::optional<std::uint8_t> value = t ? NumberIn<std::uint8_t>(*t, &platform::ToByte) : std::nullopt;
  require(value.has_value());
  return value.value_or(0);
}

double FieldReader::floating() {
  const std::optional<QStringView> t = take();
  const double value = t ? platform::LeadingNumber(*t) : 0.0;
  require(t.has_value() && std::isfinite(value));
  return ok_ ? value : 0.0;
}
