#pragma once

// The settings file config.ini in the program folder: its keys, the first-run defaults and the reading rule of
// its on/off switches. Values are read when they are used; a frame reads each once (IniReadsOfOneFrame).

#include <optional>

#include <QString>

inline const QString kConfigFile = QStringLiteral("\\config.ini");

// Writes the defaults of every key, in the file's documented order. Called at start-up when the file is missing.
void WriteDefaultSettings();

// Whether config.ini exists in the program folder.
bool SettingsFileExists();

// A key of section CONFIG as an on/off switch: on when it reads as the number 1. A value that is missing, empty
// or does not begin with a number has the key's first-run default (on for every switch that has one; off for
// "chica" and "grande", which have none).
bool ConfigSwitchOn(const QString& key);

// A key of section CONFIG read as a number that is on when it is not 0 (the map editor's grid); a value that does
// not begin with a number has the key's default.
bool ConfigNumberIsNotZero(const QString& key);

// Writes a switch of section CONFIG as "1" or "0".
void SetConfigSwitch(const QString& key, bool on);

// The display mode chosen in the login window: true for 800 x 600, false for 1024 x 768. Neither key written
// (or neither on) means 800 x 600.
bool SmallDisplayModeChosen();

// The password remembered in CONFIG "Password", for the login window. The value is never plain text: it yields a
// password only when the stored value is one that platform::ProtectForCurrentUser made for this user; anything
// else (empty, plain text, garbage, a changed value, another user's value) gives nothing and is neither shown nor
// logged. The client itself only ever writes the key empty, with the defaults.
std::optional<QString> RememberedPassword();
