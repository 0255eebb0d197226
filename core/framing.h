#pragma once

// The message syntax of the game's protocol, both directions: a message is its name, then each field followed by
// FieldSeparator, then MessageTerminator ("name SEP a SEP b SEP END"; with no fields "name SEP END"). There is no
// length prefix and no escaping, so no field can hold either character. Numbers travel as decimal text, text as
// Windows-1252 bytes. Outgoing messages are built with OutgoingMessage, incoming ones read with FieldReader.

#include <QChar>

constexpr QChar FieldSeparator{0};
// The byte 0xED on the wire, "í" in the code page.
constexpr QChar MessageTerminator{0xED};
