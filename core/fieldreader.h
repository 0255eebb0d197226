#pragma once

#include <cstdint>
#include <optional>

#include <QString>
#include <QStringView>

// The fields of one message from the server, read in wire order by its handler. Field 0 is the name; the element
// after the final separator is not a field. A number is the leading number of its text ("12abc" 12, "abc" 0,
// " 7" 7) rounded half to even into the width the handler asks for.
//
// A handler reads everything it needs first and changes nothing until ok() says the message was sound: a missing
// field, a number outside its width or a failed require() refuses the message whole. After a refusal every read
// gives 0 or "".
class FieldReader {
 public:
  // Reads a message (its terminator removed) whose fields lie between its separators. Fields are found as they
  // are read, from where the last read ended, so a "mapdata" of one and a half million fields is read in one pass
  // with no copy of the message and no table of its fields.
  explicit FieldReader(const QString& message);
  FieldReader(FieldReader&&) = default;
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  const QString& name() const { return name_; }
  // The fields after the name, 1..count().
  qsizetype count() const { return count_; }
  // Field i as received; "" outside 1..count().
  QString field(qsizetype i) const;

  // The field the next read takes, and a jump to another one.
  qsizetype position() const { return next_; }
  void seek(qsizetype field) { next_ = field; }

  // Each refuses the message unless it holds; each returns ok().
  bool requireCount(qsizetype atLeast);
  bool requireExactCount(qsizetype exactly);
  bool require(bool condition);

  QString text();
  QString trimmedText();
  std::int32_t number();
  std::int16_t number16();
  std::uint8_t byte();
  // The number as read, not rounded; refused when it is not finite.
  double floating();

  bool ok() const { return ok_; }

 private:
  std::optional<QStringView> take();
  // Field i, 1..count_.
  QStringView piece(qsizetype i) const;

  QString message_;
  QString name_;
  qsizetype firstField_ = 0;           // where field 1 starts in message_
  mutable qsizetype cursorField_ = 1;  // the field that starts at cursorAt_
  mutable qsizetype cursorAt_ = 0;
  qsizetype count_ = 0;
  qsizetype next_ = 1;
  bool ok_ = true;
};
