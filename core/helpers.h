#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace platform {
class TextBox;
}

// One key of an INI file under the program folder. `file` is the game's relative path ("\config.ini").
// A missing file, section or key reads as ""; a value is cut to its first 254 characters, as the
// 255-character buffer of the Windows profile calls does.
QString ReadIni(const QString& section, const QString& key, const QString& file);
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);

// While one lives, ReadIni reads each file once and gives every key from what it read, and every WriteIni forgets
// what it kept. A frame tests the same switches many times over; a change another program makes to a file shows
// from the next frame. They nest: what was kept is forgotten when the outermost one ends.
class IniReadsOfOneFrame {
 public:
  IniReadsOfOneFrame();
  ~IniReadsOfOneFrame();
  IniReadsOfOneFrame(const IniReadsOfOneFrame&) = delete;
  IniReadsOfOneFrame& operator=(const IniReadsOfOneFrame&) = delete;
};

// Whether `name` (relative to the program folder) is a regular file that is not hidden.
bool FileExists(const QString& name);

// The text before its first NUL character.
QString TrimAtNul(const QString& text);

// The text without the blanks at its two ends; line breaks and tabs there stay.
QString TrimBlanks(const QString& text);

// Appends text to a plain multi-line box, with a line break after it when `lineBreak` is set, and puts the caret
// one character before the end.
void AddTextToTextBox(platform::TextBox& box, const QString& text, bool lineBreak);

// A whole number from low to high, both included, from one generator seeded once.
std::int32_t RandomBetween(std::int32_t low, std::int32_t high);
// A fraction from 0 up to, not including, 1, from the same generator.
double RandomFraction();
// Replaces the source of RandomFraction (the thunder, the drops' starts) so that a test can drive it; an empty
// source brings the generator back.
void SetRandomFractionSource(std::function<double()> source);

// The part after the last `delimiter`, the whole text when it holds none.
QString GetLastPart(const QString& text, const QString& delimiter);

// The part after the last ".", the whole text when it holds none.
QString GetFileExtension(const QString& text);

// Where the mouse went down on a draggable picture box; its mouse-down handler stores it for
// platform::DragPictureBox.
extern int DragStartX;
extern int DragStartY;

// The first item number 1..MaxItems whose type is currency, 0 when there is none.
std::int32_t FindCurrencyItem();
