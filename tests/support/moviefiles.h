#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>

// Flash movie files built byte by byte, for the movie player's and the movie window's tests: a header whose frame
// rectangle, rate (8.8 fixed point) and frame count a test sets, stored plain ("FWS"), packed with zlib ("CWS")
// or with LZMA ("ZWS"), and a tag's worth of padding after it; and movies of real tags, with frame scripts.
namespace moviefiles {

QByteArray Plain(int rate256, int frames);
QByteArray Zlib(int rate256, int frames);
QByteArray Lzma(int rate256, int frames);

// Bytes packed with zlib, as a "CWS" movie carries what follows its first eight bytes.
QByteArray Deflate(const QByteArray& bytes);

// A number as the format stores it: four bytes, lowest first.
QByteArray Le32(std::uint32_t v);

// A tag: its code and length (the long form from 63 bytes), then its body.
QByteArray Tag(int code, const QByteArray& body);
// A frame script (DoAction) of these actions, ended.
QByteArray DoAction(const QByteArray& actions);
// Actions: stop(); a jump to a frame (from 0) that plays on; the timer's milliseconds into a variable; a jump to
// `frame` (from 0) while fewer than `ms` milliseconds passed since the variable's time.
QByteArray StopAction();
QByteArray GoToAndPlayAction(int frame);
QByteArray KeepTimeAction(const QByteArray& variable);
QByteArray GoToWhileSooner(const QByteArray& variable, int ms, int frame);
// The background colour, as the first frame sets it.
QByteArray Background(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// The file attributes with the ActionScript 3 flag.
QByteArray ActionScript3();

// A movie of these frames, each its tags followed by the end of the frame, then the end tag: `lead` tags come
// first (file attributes, the background), the header's count is the number of frames, its stage 550 x 400.
// "FWS", "CWS" or "ZWS" as `signature` says.
QByteArray Movie(int rate256, const QList<QByteArray>& frames, const QByteArray& lead = {},
                 const char* signature = "FWS", int version = 8);

// The tags of an uncompressed movie after its header (rectangle, rate and count): code and body of each.
struct ReadTag {
  int code;
  QByteArray body;
};
QList<ReadTag> Tags(const QByteArray& plainMovie);

}  // namespace moviefiles
