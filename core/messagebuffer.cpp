/*
 * Keeps received text in one string with offsets rather than cutting it. append first drops the
 * already taken prefix and notes where the unterminated tail begins. takeMessage cuts messages
 * from the front and resumes its search where the last failed search stopped.
 */
#include "core/messagebuffer.h"

#include "core/framing.h"

#include <algorithm>

void MessageBuffer::append(QStringView text) {
  if (discarding_) {
    const qsizetype end = text.indexOf(MessageTerminator);
    if (end < 0) {
      return;
    }
    discarding_ = false;
    text = text.sliced(end + 1);
  }
  compact();
  const qsizetype at = text_.size();
  const qsizetype lastEnd = text.lastIndexOf(MessageTerminator);
  if (lastEnd >= 0) {
    tailStart_ = at + lastEnd + 1;
  }
  text_.append(text);
  // With a limit of 10, a held 3-character message plus 12 new unterminated characters gives a
  // tail of 12, so text_ shrinks back to those 3 and discarding starts.
  if (text_.size() - tailStart_ > pendingLimit_) {
    text_.truncate(tailStart_);
    scanned_ = std::min(scanned_, tailStart_);
    discarding_ = true;
  }
}

std::optional<QString> MessageBuffer::takeMessage() {
  const qsizetype from = std::max(start_, scanned_);
  const qsizetype end = text_.indexOf(MessageTerminator, from);
  if (end < 0) {
    scanned_ = text_.size();
    return std::nullopt;
  }
  QString message = text_.mid(start_, end - start_);
  start_ = end + 1;
  scanned_ = start_;
  // Keeps tailStart_ at or after start_, so compact never moves it below zero.
  tailStart_ = std::max(tailStart_, start_);
  if (start_ == text_.size()) {
    text_.clear();
    start_ = scanned_ = tailStart_ = 0;
  }
  return message;
}

void MessageBuffer::clear() {
  text_.clear();
  start_ = scanned_ = tailStart_ = 0;
  discarding_ = false;
}

void MessageBuffer::compact() {
  if (start_ == 0) {
    return;
  }
  text_.remove(0, start_);
  scanned_ -= start_;
  tailStart_ -= start_;
  start_ = 0;
}
