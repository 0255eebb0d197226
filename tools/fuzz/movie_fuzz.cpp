// A movie: any file as the movie player reads its header and as the movie screen gives it with its frame reports.
// Whatever the bytes, the header reader and the rewriting end, and a rewritten movie is plain, keeps the version,
// the stage, the rate and the count, states its own length, stays within its limits, and gives back the movie's
// own bytes once its reports are taken away. A well-formed movie made of the same bytes is always rewritten. The
// rewriting is given limits far below the program's, so that inputs reach them (a few kilobytes of packed data
// pass a megabyte, a few hundred bytes a thousand frames) and each input's work and memory stay small.

#include "platform/movieplayer.h"
#include "tools/fuzz/fuzzsupport.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <optional>

namespace {

constexpr qsizetype kLargest = qsizetype{1} << 20;
constexpr int kMostFrames = 1000;

platform::FrameReportLimits Limits() {
  platform::FrameReportLimits limits;
  limits.maxBytes = kLargest;
  limits.maxFrames = kMostFrames;
  return limits;
}
constexpr int kShowFrame = 1;
constexpr int kDoAction = 12;
constexpr int kFileAttributes = 69;

std::uint32_t Le(QByteArrayView bytes, qsizetype at, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) {
    v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  }
  return v;
}

QByteArray LeBytes(std::uint32_t v, int width) {
  QByteArray out;
  for (int i = 0; i < width; ++i) {
    out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  return out;
}

// The movie's body after its first eight bytes as the format defines it, unpacked here apart from the program
// (in pieces, up to the stated length); nothing when the packed data is broken.
std::optional<QByteArray> Body(const QByteArray& movie) {
  const qsizetype wanted = static_cast<qsizetype>(Le(movie, 4, 4)) - 8;
  const QByteArray signature = movie.left(3);
  if (signature == "FWS") {
    return movie.mid(8, wanted);
  }
  QByteArray out;
  if (signature == "CWS") {
    z_stream z{};
    inflateInit(&z);
    const QByteArray packed = movie.mid(8);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK && out.size() < wanted) {
      char piece[4096];
      z.next_out = reinterpret_cast<Bytef*>(piece);
      z.avail_out = static_cast<uInt>(std::min<qsizetype>(sizeof piece, wanted - out.size()));
      const uInt room = z.avail_out;
      status = inflate(&z, Z_NO_FLUSH);
      out.append(piece, static_cast<qsizetype>(room - z.avail_out));
      if (z.avail_out > 0 && z.avail_in == 0) {
        break;
      }
    }
    inflateEnd(&z);
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR ? std::optional(out) : std::nullopt;
  }
  if (signature == "ZWS" && movie.size() >= 17) {
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    const auto* props = reinterpret_cast<const std::uint8_t*>(movie.constData() + 12);
    if (lzma_properties_decode(&filters[0], nullptr, props, 5) != LZMA_OK) {
      return std::nullopt;
    }
    static_cast<lzma_options_lzma*>(filters[0].options)->dict_size =
        static_cast<std::uint32_t>(std::clamp<qsizetype>(wanted, LZMA_DICT_SIZE_MIN, kLargest));
    lzma_stream x = LZMA_STREAM_INIT;
    const lzma_ret started = lzma_raw_decoder(&x, filters);
    free(filters[0].options);  // NOLINT: liblzma allocates it with malloc
    if (started != LZMA_OK) {
      return std::nullopt;
    }
    x.next_in = props + 5;
    x.avail_in = static_cast<std::size_t>(movie.size() - 17);
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK && out.size() < wanted) {
      char piece[4096];
      x.next_out = reinterpret_cast<std::uint8_t*>(piece);
      x.avail_out = static_cast<std::size_t>(std::min<qsizetype>(sizeof piece, wanted - out.size()));
      const std::size_t room = x.avail_out;
      status = lzma_code(&x, LZMA_RUN);
      out.append(piece, static_cast<qsizetype>(room - x.avail_out));
      if (x.avail_out > 0 && x.avail_in == 0) {
        break;
      }
    }
    lzma_end(&x);
    return status == LZMA_OK || status == LZMA_STREAM_END ? std::optional(out) : std::nullopt;
  }
  return std::nullopt;
}

QByteArray TagBytes(int code, const QByteArray& body) {
  if (body.size() < 0x3F) {
    return LeBytes(static_cast<std::uint32_t>(code << 6 | static_cast<int>(body.size())), 2) + body;
  }
  return LeBytes(static_cast<std::uint32_t>(code << 6 | 0x3F), 2) + LeBytes(static_cast<std::uint32_t>(body.size()), 4) +
         body;
}

QByteArray ReportTag(int frame) {
  const QByteArray text = QByteArray(platform::kFrameReportPrefix) + QByteArray::number(frame);
  return TagBytes(kDoAction, QByteArray("\x96", 1) + LeBytes(static_cast<std::uint32_t>(text.size() + 2), 2) +
                                 QByteArray(1, '\0') + text + QByteArray("\0\x26\0", 3));
}

QByteArray GoToTag(int frame) {
  return TagBytes(kDoAction, QByteArray("\x81\x02\x00", 3) + LeBytes(static_cast<std::uint32_t>(frame), 2) +
                                 QByteArray("\x06\0", 2));
}

// The rewritten movie's tags up to its end tag with the reports (and the first frame's jump) taken away, and the
// rest of it as it stands. Fails when a frame does not start with its own report.
QByteArray WithoutReports(QByteArrayView tags, int startFrame) {
  struct Span {
    int code;
    QByteArrayView bytes;
  };
  QList<Span> spans;
  qsizetype at = 0;
  while (at + 2 <= tags.size()) {
    const std::uint32_t head = Le(tags, at, 2);
    const int code = static_cast<int>(head >> 6);
    qsizetype length = 2 + (head & 0x3F);
    if ((head & 0x3F) == 0x3F) {
      if (at + 6 > tags.size()) {
        fuzz::Fail("a rewritten movie has a tag cut short");
      }
      length = 6 + Le(tags, at + 2, 4);
    }
    if (length > tags.size() - at) {
      fuzz::Fail("a rewritten movie has a tag past its end");
    }
    if (code == 0) {
      break;
    }
    spans.append({code, tags.sliced(at, length)});
    at += length;
  }
  QByteArray kept;
  kept.reserve(tags.size());
  int frame = 1;
  bool frameStart = true;
  qsizetype firstFrameEnd = -1;
  qsizetype lastFrameEnd = -1;
  for (qsizetype i = 0; i < spans.size(); ++i) {
    if (spans[i].code == kShowFrame) {
      firstFrameEnd = firstFrameEnd < 0 ? i : firstFrameEnd;
      lastFrameEnd = i;
    }
  }
  for (qsizetype i = 0; i < spans.size(); ++i) {
    const Span& span = spans[i];
    if (i > lastFrameEnd) {
      kept += span.bytes;
      continue;
    }
    if (frameStart && i == 0 && span.code == kFileAttributes) {
      kept += span.bytes;
      continue;
    }
    if (frameStart) {
      if (span.bytes != ReportTag(frame)) {
        fuzz::Fail("a frame of a rewritten movie does not start with its report", QString::number(frame));
      }
      frameStart = false;
      continue;
    }
    if (startFrame > 0 && i + 1 == firstFrameEnd) {
      if (span.bytes != GoToTag(std::min(startFrame, 0xFFFF))) {
        fuzz::Fail("the first frame of a rewritten movie does not end with its jump");
      }
      continue;
    }
    kept += span.bytes;
    if (span.code == kShowFrame) {
      ++frame;
      frameStart = true;
    }
  }
  if (frame - 1 > kMostFrames) {
    fuzz::Fail("a rewritten movie reports more frames than its limit");
  }
  kept.append(tags.sliced(at));
  return kept;
}

// The properties of one movie and its rewriting; whether it was rewritten.
bool Check(const QByteArray& movie, int startFrame) {
  const std::optional<platform::MovieHeader> header = platform::ReadMovieHeader(movie);
  const std::optional<QByteArray> rewritten = platform::WithFrameReports(movie, startFrame, Limits());
  if (!rewritten) {
    if (!platform::RewriteWithFrameReports(movie, Limits()).movie.isEmpty()) {
      fuzz::Fail("a movie rewritten for frame 0 is not for another");
    }
    return false;
  }
  const QByteArray& r = *rewritten;
  // The movie rewritten for frame 0 and given its start frame afterwards, as the screen goes to a frame.
  if (platform::StartingAt(platform::RewriteWithFrameReports(movie, Limits()), startFrame) != r) {
    fuzz::Fail("a rewritten movie given its start frame afterwards is another");
  }
  if (r.size() < 8 || r.left(3) != "FWS" || r.at(3) != movie.at(3)) {
    fuzz::Fail("a rewritten movie is not plain or has another version");
  }
  if (Le(r, 4, 4) != static_cast<std::uint32_t>(r.size()) || r.size() > kLargest) {
    fuzz::Fail("a rewritten movie does not state its own length or passes the bound");
  }
  const std::optional<QByteArray> body = Body(movie);
  if (!body || body->isEmpty()) {
    fuzz::Fail("a movie whose body does not unpack was rewritten");
  }
  const qsizetype tagsAt = (5 + 4 * (static_cast<std::uint8_t>(body->at(0)) >> 3) + 7) / 8 + 4;
  if (r.mid(8, tagsAt) != body->left(tagsAt)) {
    fuzz::Fail("a rewritten movie has another stage, rate or count");
  }
  const std::optional<platform::MovieHeader> again = platform::ReadMovieHeader(r);
  if (!again || (header && (again->version != header->version || again->frameRate != header->frameRate ||
                            again->frameCount != header->frameCount))) {
    fuzz::Fail("the header of a rewritten movie reads otherwise than the movie's");
  }
  if (WithoutReports(QByteArrayView(r).sliced(8 + tagsAt), startFrame) != QByteArrayView(*body).sliced(tagsAt)) {
    fuzz::Fail("a rewritten movie without its reports is not the movie");
  }
  return true;
}

// A well-formed ActionScript 2 movie of the input's bytes: its stage, rate and count, then tags of kinds the
// rewriting passes through, a frame end after some of them, at least one frame, and the end tag.
QByteArray WellFormed(fuzz::InputReader& input, const char* signature) {
  const int bits = input.byte() % 32;
  QByteArray body(static_cast<qsizetype>((5 + 4 * bits + 7) / 8), '\0');
  body[0] = static_cast<char>(bits << 3);
  body += LeBytes(input.byte(), 1) + LeBytes(input.byte(), 1) + LeBytes(input.byte(), 1) + LeBytes(input.byte(), 1);
  if ((input.byte() & 1) != 0) {
    body += TagBytes(kFileAttributes, QByteArray(1, static_cast<char>(input.byte() & ~0x08)) + QByteArray(3, '\0'));
  }
  for (int tags = 0; tags < 64; ++tags) {
    const QByteArray piece = input.shortPiece();
    if (piece.isEmpty()) {
      break;
    }
    const int code = 2 + static_cast<std::uint8_t>(piece.at(0)) % 60;  // neither an end, a frame end nor attributes
    body += TagBytes(code, piece.mid(1));
    if ((static_cast<std::uint8_t>(piece.at(0)) & 0x80) != 0) {
      body += TagBytes(kShowFrame, {});
    }
  }
  body += TagBytes(kShowFrame, {}) + TagBytes(0, {});
  QByteArray movie = QByteArray(signature, 3) + static_cast<char>(input.byte()) +
                     LeBytes(static_cast<std::uint32_t>(8 + body.size()), 4);
  if (QByteArray(signature) == "CWS") {
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.constData()),
             static_cast<uLong>(body.size()));
    return movie + packed.left(static_cast<qsizetype>(packedSize));
  }
  return movie + body;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray movie(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const int startFrame = static_cast<int>(size % 3);
  Check(movie, startFrame);
  for (const char* signature : {"FWS", "CWS"}) {
    fuzz::InputReader input(data, size);
    if (!Check(WellFormed(input, signature), startFrame)) {
      fuzz::Fail("a well-formed movie was not rewritten", QString::fromLatin1(signature));
    }
  }
  return 0;
}
