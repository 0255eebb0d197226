/*
 * Small services shared by core: config reads that can be cached, trimming helpers, a log append,
 * random numbers from one generator and the currency-item lookup. While any IniReadsOfOneFrame
 * object lives, ReadIni parses each file at most once and answers from that copy; nested scopes
 * share one depth counter, so the cache lasts until the outermost scope ends. WriteIni drops the
 * cache so later reads see the file anew.
 */
#include "core/helpers.h"

#include "core/tables.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/textbox.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>
#include <utility>

namespace {

// Every value ReadIni returns is cut to this length, whether it comes from the cache or from the
// file directly.
constexpr qsizetype kIniValueLimit = 254;

struct KeptFile {
  QString file;  // as the game names it
  platform::ini::Values values;
};

struct KeptReads {
  // The number of live IniReadsOfOneFrame objects; reads are cached only while it is above zero.
  int depth = 0;
  std::vector<KeptFile> reads;
};

KeptReads& Kept() {
  static KeptReads kept;
  return kept;
}

}  // namespace

IniReadsOfOneFrame::IniReadsOfOneFrame() { ++Kept().depth; }

IniReadsOfOneFrame::~IniReadsOfOneFrame() {
  // Only the end of the outermost scope drops the cache, so leaving a nested scope keeps the files
  // already parsed for the enclosing one.
  if (--Kept().depth == 0) {
    Kept().reads.clear();
  }
}

int DragStartX = 0;
int DragStartY = 0;

QString ReadIni(const QString& section, const QString& key, const QString& file) {
  KeptReads& kept = Kept();
  if (kept.depth == 0) {
    return platform::ini::ReadString(platform::ResolvePath(file), section, key).left(kIniValueLimit);
  }
  // Files are matched by the name as the caller wrote it, before resolution and with case, so two
  // spellings of one file are parsed separately.
  auto read = std::find_if(kept.reads.begin(), kept.reads.end(), [&](const KeptFile& f) { return f.file == file; });
  if (read == kept.reads.end()) {
    kept.reads.push_back({file, platform::ini::ReadValues(platform::ResolvePath(file))});
    read = std::prev(kept.reads.end());
  }
  return platform::ini::Lookup(read->values, section, key).left(kIniValueLimit);
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file) {
  // Every cached file is dropped, not only the one written, and the depth stays, so the next read
  // in the same scope parses the file again and sees the new value.
  Kept().reads.clear();
  platform::ini::WriteString(platform::ResolvePath(file), section, key, value);
}

bool FileExists(const QString& name) {
  return platform::IsVisibleFile(platform::ResolvePath(name));
}

QString TrimAtNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

// Only spaces are removed; tabs and line breaks at either end are kept.
QString TrimBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype end = text.size();
  while (first < end && text[first] == u' ') {
    ++first;
  }
  while (end > first && text[end - 1] == u' ') {
    --end;
  }
  return text.sliced(first, end - first);
}

void AddTextToTextBox(platform::TextBox& box, const QString& text, bool lineBreak) {
  box.appendText(text);
  if (lineBreak) {
    box.appendText(QStringLiteral("\n"));
  }
  // The length from the document, not from the text read back: a line costs the same however long the log is.
  box.setSelStart(box.textLength() - 1);
}

namespace {

// Seeded once: reseeding from the clock before each draw repeats the same number for every draw within one
// second.
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

std::int32_t RandomBetween(std::int32_t low, std::int32_t high) {
  if (high < low) {
    std::swap(low, high);
  }
  // Swapping makes RandomBetween(6, 1) draw from 1..6 inclusive, exactly like RandomBetween(1, 6).
  return std::uniform_int_distribution<std::int32_t>(low, high)(Generator());
}

namespace {

std::function<double()>& FractionSource() {
  static std::function<double()> source;
  return source;
}

}  // namespace

double RandomFraction() {
  // A registered source answers every call in place of the generator; without one the result lies
  // in [0, 1).
  if (const auto& source = FractionSource()) {
    return source();
  }
  return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

void SetRandomFractionSource(std::function<double()> source) { FractionSource() = std::move(source); }

// Returns the text after the last delimiter: GetLastPart("a.b.wav", ".") gives "wav", and "readme"
// with no dot comes back whole, as does any text when the delimiter is empty.
QString GetLastPart(const QString& text, const QString& delimiter) {
  if (delimiter.isEmpty()) {
    return text;
  }
  const qsizetype at = text.lastIndexOf(delimiter);
  return at < 0 ? text : text.mid(at + delimiter.size());
}

QString GetFileExtension(const QString& text) { return GetLastPart(text, QStringLiteral(".")); }

// Scans item numbers 1..MaxItems and returns the first whose type is currency, or 0 when none is.
std::int32_t FindCurrencyItem() {
  for (std::int32_t i = 1; i <= MaxItems; ++i) {
    if (Items(i).Type == ITEM_TYPE_CURRENCY) {
      return i;
    }
  }
  return 0;
}
