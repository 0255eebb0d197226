/*
 * Cuts text to kShownTextLength characters, one fewer when the cut would split a surrogate pair.
 */
#include "platform/showntext.h"

namespace platform {

QString ShownText(const QString& text) {
  if (text.size() <= kShownTextLength) {
    return text;
  }
  qsizetype length = kShownTextLength;
  if (text[length - 1].isHighSurrogate()) {
    --length;
  }
  return text.left(length);
}

}  // namespace platform
