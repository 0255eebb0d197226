/*
 * Builds byte images of small movie files in the layout a header with "FWS", "CWS" or "ZWS"
 * describes, for tests that load them: a header with signature, version and length, a frame
 * rectangle, rate and frame count, then tags. Body makes a minimal body and Movie a full one of
 * tags and actions, and Packed compresses either to match the signature. Tag, DoAction and the
 * action builders produce the bytes that go into frames. Tags walks a plain movie's tags back out.
 */
#include "moviefiles.h"

#include <lzma.h>
#include <zlib.h>

#include <cstring>

namespace moviefiles {
namespace {

// The frame rectangle (15 bits a value), the rate in 8.8 and the frame count, then a tag's worth of padding.
QByteArray Body(int rate256, int frames) {
  // 5 bits of value width then four 15-bit values make 65 bits, which fit in 9 bytes. The values
  // stay zero. The top five bits of the first byte, 15 << 3, hold the width 15.
  QByteArray body(9, '\0');
  body[0] = static_cast<char>(15 << 3);
  // For example, 24 frames a second is 6144 in 8.8, written as 0x00 0x18. The result is 9 + 2 + 2
  // + 64 = 77 bytes.
  body.append(static_cast<char>(rate256 & 0xFF)).append(static_cast<char>(rate256 >> 8));
  body.append(static_cast<char>(frames & 0xFF)).append(static_cast<char>(frames >> 8));
  body.append(QByteArray(64, '\x40'));
  return body;
}

}  // namespace

// Little-endian: 0x12345678 becomes 78 56 34 12.
QByteArray Le32(std::uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) {
    b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  return b;
}

QByteArray Plain(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  // The length counts the 8 header bytes (signature, version, length) plus the body, for example 8
  // + 77 = 85.
  return QByteArray("FWS\x0a", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) + body;
}

QByteArray Deflate(const QByteArray& bytes) {
  // compressBound gives the worst-case size. compress then writes the real size back into `size`,
  // which the buffer is trimmed to.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  QByteArray packed(static_cast<qsizetype>(size), '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
           static_cast<uLong>(bytes.size()));
  packed.resize(static_cast<qsizetype>(size));
  return packed;
}

namespace {

// A movie body behind its header, packed as its signature says ("CWS" zlib, "ZWS" LZMA, else plain).
QByteArray Packed(const QByteArray& body, const char* signature, int version) {
  // The length stated in the header is always that of the uncompressed movie.
  const QByteArray length = Le32(static_cast<std::uint32_t>(8 + body.size()));
  const QByteArray head = QByteArray(signature, 3) + static_cast<char>(version) + length;
  if (QByteArray(signature) == "CWS") {
    return head + Deflate(body);
  }
  if (QByteArray(signature) == "ZWS") {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::uint8_t props[5] = {};
    // The five encoded properties are written after the compressed length, ahead of the raw LZMA
    // data.
    lzma_properties_encode(&filters[0], props);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
      return {};
    }
    QByteArray packed(body.size() + 4096, '\0');
    stream.next_in = reinterpret_cast<const std::uint8_t*>(body.constData());
    stream.avail_in = static_cast<std::size_t>(body.size());
    stream.next_out = reinterpret_cast<std::uint8_t*>(packed.data());
    stream.avail_out = static_cast<std::size_t>(packed.size());
    // With LZMA_FINISH, lzma_code keeps returning LZMA_OK until the whole input is encoded, then
    // returns another code. The output space left over gives the compressed size.
    while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
    }
    packed.resize(packed.size() - static_cast<qsizetype>(stream.avail_out));
    lzma_end(&stream);
    return head + Le32(static_cast<std::uint32_t>(packed.size())) +
           QByteArray(reinterpret_cast<const char*>(props), 5) + packed;
  }
  return head + body;
}

}  // namespace

QByteArray Zlib(int rate256, int frames) { return Packed(Body(rate256, frames), "CWS", 10); }

QByteArray Lzma(int rate256, int frames) { return Packed(Body(rate256, frames), "ZWS", 13); }

QByteArray Tag(int code, const QByteArray& body) {
  QByteArray tag;
  // Bodies under 63 bytes put their length in the low 6 bits of the 16-bit head: Tag(9, 3 bytes)
  // is 9 << 6 | 3 = 0x243, written 43 02. Longer bodies set 0x3F there and follow with a 32-bit
  // length.
  if (body.size() < 0x3F) {
    const auto head = static_cast<std::uint16_t>(code << 6 | static_cast<int>(body.size()));
    tag.append(static_cast<char>(head & 0xFF)).append(static_cast<char>(head >> 8));
  } else {
    const auto head = static_cast<std::uint16_t>(code << 6 | 0x3F);
    tag.append(static_cast<char>(head & 0xFF)).append(static_cast<char>(head >> 8));
    tag += Le32(static_cast<std::uint32_t>(body.size()));
  }
  return tag + body;
}

namespace {

QByteArray Le16(int v) {
  QByteArray b;
  b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
  return b;
}

// An action with a body: its code, its length, the body.
QByteArray Action(std::uint8_t code, const QByteArray& body) {
  // The 16-bit length follows the one-byte code.
  return QByteArray(1, static_cast<char>(code)) + Le16(static_cast<int>(body.size())) + body;
}

QByteArray PushString(const QByteArray& text) { return Action(0x96, '\0' + text + '\0'); }

QByteArray PushNumber(float v) {
  QByteArray body(1, '\x01');  // a 32-bit float
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return Action(0x96, body + Le32(bits));
}

}  // namespace

// The list of actions is closed by a zero byte inside the tag.
QByteArray DoAction(const QByteArray& actions) { return Tag(12, actions + '\0'); }

QByteArray StopAction() { return QByteArray(1, '\x07'); }

// The 16-bit argument is the frame. The whole jump is 1 + 2 + 2 + 1 = 6 bytes.
QByteArray GoToAndPlayAction(int frame) { return Action(0x81, Le16(frame)) + '\x06'; }

QByteArray KeepTimeAction(const QByteArray& variable) {
  return PushString(variable) + '\x34' /* getTimer */ + '\x1D' /* set the variable */;
}

// The branch's offset is the jump's size, 6 bytes, so taking the branch skips exactly the
// GoToAndPlay.
QByteArray GoToWhileSooner(const QByteArray& variable, int ms, int frame) {
  const QByteArray jump = GoToAndPlayAction(frame);
  return QByteArray(1, '\x34') /* getTimer */ + PushString(variable) + '\x1C' /* its value */ +
         '\x0B' /* minus */ + PushNumber(static_cast<float>(ms)) + '\x0F' /* less */ + '\x12' /* not */ +
         Action(0x9D, Le16(static_cast<int>(jump.size()))) /* past the jump when not sooner */ + jump;
}

QByteArray Background(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  QByteArray rgb;
  rgb.append(static_cast<char>(r)).append(static_cast<char>(g)).append(static_cast<char>(b));
  return Tag(9, rgb);
}

QByteArray ActionScript3() { return Tag(69, QByteArray("\x08\0\0\0", 4)); }

QByteArray Movie(int rate256, const QList<QByteArray>& frames, const QByteArray& lead, const char* signature,
                 int version) {
  // The stage, 0..11000 x 0..8000 twips in 15-bit values.
  QByteArray body(9, '\0');
  {
    int bit = 0;
    const auto put = [&](std::uint32_t v, int width) {
      for (int i = width - 1; i >= 0; --i, ++bit) {
        if ((v >> i) & 1) {
          body[bit / 8] = static_cast<char>(body[bit / 8] | (0x80 >> (bit % 8)));
        }
      }
    };
    put(15, 5);
    for (const std::uint32_t v : {0u, 11000u, 0u, 8000u}) {
      put(v, 15);
    }
  }
  // The frame count is that of `frames`. `lead` holds tags placed before the first frame.
  body += Le16(rate256) + Le16(static_cast<int>(frames.size())) + lead;
  for (const QByteArray& frame : frames) {
    // An empty tag of code 1 closes each frame's tags.
    body += frame + Tag(1, {});
  }
  // An empty tag of code 0 ends the movie.
  body += Tag(0, {});
  return Packed(body, signature, version);
}

QList<ReadTag> Tags(const QByteArray& plainMovie) {
  QList<ReadTag> tags;
  const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(plainMovie.at(i)); };
  // Skips the header and the rectangle, whose bit width is the top 5 bits of byte 8, then the rate
  // and count. With width 15: 8 + (5 + 60 + 7) / 8 + 4 = 21.
  qsizetype at = 8 + (5 + 4 * (byte(8) >> 3) + 7) / 8 + 4;
  while (at + 2 <= plainMovie.size()) {
    const int head = byte(at) | byte(at + 1) << 8;
    qsizetype size = head & 0x3F;
    at += 2;
    if (size == 0x3F) {
      size = static_cast<qsizetype>(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
                                    static_cast<std::uint32_t>(byte(at + 3)) << 24);
      at += 4;
    }
    // mid clamps at the end, so a size past the data yields the shortened rest and ends the loop.
    tags.append({head >> 6, plainMovie.mid(at, size)});
    at += size;
  }
  return tags;
}

}  // namespace moviefiles
