#include "core/fieldreader.h"

#include "core/framing.h"
#include "platform/numbers.h"

#include <cmath>

FieldReader::FieldReader(const QString& message) : message_(message) {
  const QStringView text(message_);
  pieces_.reserve(static_cast<std::size_t>(text.count(FieldSeparator)) + 1);
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(FieldSeparator); at >= 0; at = text.indexOf(FieldSeparator, from)) {
    pieces_.push_back(text.sliced(from, at - from));
    from = at + 1;
  }
  pieces_.push_back(text.sliced(from));
  name_ = pieces_.front().toString();
  count_ = static_cast<qsizetype>(pieces_.size()) - 1;
  if (count_ > 0 && pieces_.back().isEmpty()) {
    --count_;  // what follows the separator after the last field
  }
}

QString FieldReader::field(qsizetype i) const {
  return i >= 1 && i <= count_ ? pieces_[static_cast<std::size_t>(i)].toString() : QString();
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
  return pieces_[static_cast<std::size_t>(next_++)];
}

QString FieldReader::text() {
  const std::optional<QStringView> t = take();
  return t ? t->toString() : QString();
}

QString FieldReader::trimmedText() {
  const std::optional<QStringView> t = take();
  return t ? t->trimmed().toString() : QString();
}

std::int32_t FieldReader::number() {
  const std::optional<QStringView> t = take();
  const std::optional<std::int32_t> value = t ? platform::ToInt32(platform::LeadingNumber(*t)) : std::nullopt;
  require(value.has_value());
  return value.value_or(0);
}

std::int16_t FieldReader::number16() {
  const std::optional<QStringView> t = take();
  const std::optional<std::int16_t> value = t ? platform::ToInt16(platform::LeadingNumber(*t)) : std::nullopt;
  require(value.has_value());
  return value.value_or(0);
}

std::uint8_t FieldReader::byte() {
  const std::optional<QStringView> t = take();
  const std::optional<std::uint8_t> value = t ? platform::ToByte(platform::LeadingNumber(*t)) : std::nullopt;
  require(value.has_value());
  return value.value_or(0);
}

double FieldReader::floating() {
  const std::optional<QStringView> t = take();
  const double value = t ? platform::LeadingNumber(*t) : 0.0;
  require(t.has_value() && std::isfinite(value));
  return ok_ ? value : 0.0;
}
