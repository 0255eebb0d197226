#pragma once

#include <QString>

// A text field of exactly N characters: a shorter text is padded with blanks on the right, a longer one cut.
// Readers show and send it trimmed.
template <int N>
class FixedText {
 public:
  static constexpr int kWidth = N;

  FixedText() : text_(N, u' ') {}
  FixedText(const QString& text) : text_(Fit(text)) {}  // NOLINT: assigning a text stores it fitted
  FixedText& operator=(const QString& text) {
    text_ = Fit(text);
    return *this;
  }

  // The N characters as stored.
  const QString& raw() const { return text_; }
  QString trimmed() const { return text_.trimmed(); }

  friend bool operator==(const FixedText&, const FixedText&) = default;

 private:
  static QString Fit(const QString& text) { return text.size() >= N ? text.left(N) : text.leftJustified(N, u' '); }

  QString text_;
};
