#pragma once

#include <optional>

#include <QString>

// Received text cut into messages at each MessageTerminator. A message is taken out of the buffer before the
// caller dispatches it, and each search starts from the buffer as it is at that moment, so calls nested inside
// a handler (more data arriving while it pumps events) and the call that resumes afterwards share one buffer
// without taking any message twice or skipping one.
class MessageBuffer {
 public:
  // Far above the largest real message (a whole "mapdata" of a 256 x 256 map with long tile texts).
  static constexpr qsizetype kDefaultPendingLimit = qsizetype{64} << 20;

  explicit MessageBuffer(qsizetype pendingLimit = kDefaultPendingLimit) : pendingLimit_(pendingLimit) {}

  // Appends arrived text. A message still unterminated after more than the limit is dropped whole: what is held
  // of it is let go, and what follows of it is discarded up to its terminator.
  void append(QStringView text);

  // The text before the first terminator, removed from the buffer together with the terminator; nothing when the
  // buffer holds no terminator. Empty pieces (two terminators in a row) come out as empty texts.
  std::optional<QString> takeMessage();

  // What is held and not yet taken.
  QString pending() const { return text_.mid(start_); }
  qsizetype size() const { return text_.size() - start_; }

  // Forgets everything, also a message being discarded.
  void clear();

 private:
  void compact();

  qsizetype pendingLimit_;
  QString text_;
  qsizetype start_ = 0;      // text_ before it has been taken
  qsizetype scanned_ = 0;    // no terminator in text_ from start_ up to here
  qsizetype tailStart_ = 0;  // just after the last terminator held (the unterminated tail begins here)
  bool discarding_ = false;  // dropping the rest of an oversized message
};
