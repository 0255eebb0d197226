#include "moviefiles.h"

#include <lzma.h>
#include <zlib.h>

namespace moviefiles {
namespace {

// The frame rectangle (15 bits a value), the rate in 8.8 and the frame count, then a tag's worth of padding.
QByteArray Body(int rate256, int frames) {
  QByteArray body(9, '\0');
  body[0] = static_cast<char>(15 << 3);
  body.append(static_cast<char>(rate256 & 0xFF)).append(static_cast<char>(rate256 >> 8));
  body.append(static_cast<char>(frames & 0xFF)).append(static_cast<char>(frames >> 8));
  body.append(QByteArray(64, '\x40'));
  return body;
}

}  // namespace

QByteArray Le32(std::uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) {
    b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  return b;
}

QByteArray Plain(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  return QByteArray("FWS\x0a", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) + body;
}

QByteArray Deflate(const QByteArray& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  QByteArray packed(static_cast<qsizetype>(size), '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
           static_cast<uLong>(bytes.size()));
  packed.resize(static_cast<qsizetype>(size));
  return packed;
}

QByteArray Zlib(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  return QByteArray("CWS\x0a", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) + Deflate(body);
}

QByteArray Lzma(int rate256, int frames) {
  const QByteArray body = Body(rate256, frames);
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  std::uint8_t props[5] = {};
  lzma_properties_encode(&filters[0], props);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
    return {};
  }
  QByteArray packed(4096, '\0');
  stream.next_in = reinterpret_cast<const std::uint8_t*>(body.constData());
  stream.avail_in = static_cast<std::size_t>(body.size());
  stream.next_out = reinterpret_cast<std::uint8_t*>(packed.data());
  stream.avail_out = static_cast<std::size_t>(packed.size());
  while (lzma_code(&stream, LZMA_FINISH) == LZMA_OK) {
  }
  packed.resize(packed.size() - static_cast<qsizetype>(stream.avail_out));
  lzma_end(&stream);
  return QByteArray("ZWS\x0d", 4) + Le32(static_cast<std::uint32_t>(8 + body.size())) +
         Le32(static_cast<std::uint32_t>(packed.size())) + QByteArray(reinterpret_cast<const char*>(props), 5) +
         packed;
}

}  // namespace moviefiles
