#pragma once

// What the login message tells the server about this program: its version and four identification texts. The
// texts are agreed with the server; each can be replaced in config.ini, section CLIENTID, keys Text1 to Text4
// (a missing or empty key keeps the built-in value). Their built-in form: 123, 125 and 119 lower-case letters,
// then 107 decimal digits.

#include <array>

#include <QString>

constexpr int kClientVersionMajor = 3;
constexpr int kClientVersionMinor = 1;
constexpr int kClientVersionRevision = 141;

inline const QString kClientIdSection = QStringLiteral("CLIENTID");

// The four texts, in the order they travel.
std::array<QString, 4> ClientIdentificationTexts();

// The built-in values.
std::array<QString, 4> DefaultClientIdentificationTexts();
