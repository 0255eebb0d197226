#include "platform/movieplayer.h"

#include "platform/httptransfer.h"
#include "platform/tickcount.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// The frame rectangle takes at most 5 + 4 x 31 bits (17 bytes); the rate and the count follow it.
constexpr int kHeaderBodyBytes = 17 + 4;
// What the header's 21 bytes may take of a packed movie: the first block of any real movie gives them within a
// few hundred bytes; a stream that gives nothing for longer is not read on.
constexpr qsizetype kHeaderPackedBytes = 4096;
constexpr int kLzmaPropsBytes = 5;
// The largest dictionary an LZMA movie may state: no movie the program unpacks (at most 256 MiB) needs more.
constexpr std::uint32_t kMaxLzmaDictionary = std::uint32_t{256} << 20;
// A movie is read whole, from its file or over HTTP, before it is shown; larger files are not movies the game
// shows (of those only the header is read).
constexpr std::int64_t kMaxDownloadBytes = std::int64_t{64} << 20;

// The rectangle, rate and count from the bytes that follow the eight-byte file header.
std::optional<MovieHeader> ParseBody(int version, const QByteArray& body) {
  if (body.isEmpty()) {
    return std::nullopt;
  }
  const auto byte = [&body](qsizetype i) { return static_cast<std::uint8_t>(body.at(i)); };
  const int bits = byte(0) >> 3;
  const qsizetype rectBytes = (5 + 4 * bits + 7) / 8;
  if (body.size() < rectBytes + 4) {
    return std::nullopt;
  }
  MovieHeader header;
  header.version = version;
  header.frameRate = byte(rectBytes + 1) + byte(rectBytes) / 256.0;
  header.frameCount = byte(rectBytes + 2) | (byte(rectBytes + 3) << 8);
  return header;
}

QByteArray ReadPlain(QIODevice& file) { return file.read(kHeaderBodyBytes); }

QByteArray InflateZlib(QIODevice& file) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return {};
  }
  std::array<unsigned char, kHeaderBodyBytes> out{};
  stream.next_out = out.data();
  stream.avail_out = out.size();
  QByteArray piece = file.read(kHeaderPackedBytes);
  stream.next_in = reinterpret_cast<Bytef*>(piece.data());
  stream.avail_in = static_cast<uInt>(piece.size());
  int status = Z_OK;
  while (stream.avail_in > 0 && stream.avail_out > 0 && status == Z_OK) {
    status = inflate(&stream, Z_NO_FLUSH);
  }
  const auto produced = static_cast<qsizetype>(out.size() - stream.avail_out);
  inflateEnd(&stream);
  if (status != Z_OK && status != Z_STREAM_END) {
    return {};
  }
  return QByteArray(reinterpret_cast<const char*>(out.data()), produced);
}

// A raw LZMA decoder for the five bytes of properties at `props`, its dictionary no larger than `largest`
// (what is to be unpacked; matches reach no further back). False for properties that are not LZMA's, and for a
// dictionary larger than any movie needs: the file does not choose how much memory is reserved.
// `limited` tells whether the dictionary is smaller than the properties state.
bool StartLzma(lzma_stream& stream, const std::uint8_t* props, std::uint64_t largest, bool* limited = nullptr) {
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, props, kLzmaPropsBytes) != LZMA_OK) {
    return false;
  }
  auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
  const bool fits = options->dict_size <= kMaxLzmaDictionary;
  const std::uint32_t stated = std::max(options->dict_size, LZMA_DICT_SIZE_MIN);
  options->dict_size = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(largest, LZMA_DICT_SIZE_MIN, stated));
  if (limited != nullptr) {
    *limited = options->dict_size < stated;
  }
  const lzma_ret started = fits ? lzma_raw_decoder(&stream, filters) : LZMA_OPTIONS_ERROR;
  free(filters[0].options);  // NOLINT: liblzma allocates it with malloc
  return started == LZMA_OK;
}

// The LZMA movie: four bytes of compressed length, five of LZMA properties, then raw LZMA data.
QByteArray InflateLzma(QIODevice& file) {
  const QByteArray lead = file.read(4 + kLzmaPropsBytes);
  if (lead.size() < 4 + kLzmaPropsBytes) {
    return {};
  }
  lzma_stream stream = LZMA_STREAM_INIT;
  if (!StartLzma(stream, reinterpret_cast<const std::uint8_t*>(lead.constData() + 4), kHeaderBodyBytes)) {
    return {};
  }
  std::array<std::uint8_t, kHeaderBodyBytes> out{};
  stream.next_out = out.data();
  stream.avail_out = out.size();
  const QByteArray piece = file.read(kHeaderPackedBytes);
  stream.next_in = reinterpret_cast<const std::uint8_t*>(piece.constData());
  stream.avail_in = static_cast<std::size_t>(piece.size());
  lzma_ret status = LZMA_OK;
  while (stream.avail_in > 0 && stream.avail_out > 0 && status == LZMA_OK) {
    status = lzma_code(&stream, LZMA_RUN);
  }
  const auto produced = static_cast<qsizetype>(out.size() - stream.avail_out);
  lzma_end(&stream);
  if (status != LZMA_OK && status != LZMA_STREAM_END) {
    return {};
  }
  return QByteArray(reinterpret_cast<const char*>(out.data()), produced);
}

std::uint32_t Le32(const QByteArray& bytes, qsizetype at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  }
  return v;
}

QString LastPart(const QString& source) {
  QString name = source;
  name.replace(u'\\', u'/');
  while (name.endsWith(u'/')) {
    name.chop(1);
  }
  return name.mid(name.lastIndexOf(u'/') + 1);
}

}  // namespace

std::optional<MovieHeader> ReadMovieHeader(QIODevice& file, QString* refusal) {
  const QByteArray head = file.read(8);
  if (head.size() < 8) {
    return std::nullopt;
  }
  const int version = static_cast<std::uint8_t>(head.at(3));
  const QByteArray signature = head.left(3);
  if (signature == "FWS") {
    return ParseBody(version, ReadPlain(file));
  }
  if (signature == "CWS") {
    return ParseBody(version, InflateZlib(file));
  }
  if (signature == "ZWS") {
    // The dictionary the properties state (after the packed length and the properties' first byte).
    if (const QByteArray lead = file.peek(4 + kLzmaPropsBytes); lead.size() == 4 + kLzmaPropsBytes) {
      if (const std::uint32_t dictionary = Le32(lead, 5); dictionary > kMaxLzmaDictionary && refusal != nullptr) {
        *refusal = QStringLiteral("its LZMA dictionary of %1 bytes is above %2 MiB")
                       .arg(dictionary)
                       .arg(kMaxLzmaDictionary >> 20);
      }
    }
    return ParseBody(version, InflateLzma(file));
  }
  return std::nullopt;
}

std::optional<MovieHeader> ReadMovieHeader(const QByteArray& start, QString* refusal) {
  QBuffer buffer;
  buffer.setData(start);
  buffer.open(QIODevice::ReadOnly);
  return ReadMovieHeader(buffer, refusal);
}

namespace {

// An unpacked movie's buffer starts at this and doubles as its data comes, up to what the header states.
constexpr qsizetype kFirstUnpackBytes = qsizetype{64} << 10;
// What one call of the unpacker may give at most, so that a rewriting that is no longer wanted ends soon.
constexpr qsizetype kUnpackStepBytes = qsizetype{1} << 20;
// The first dictionary an LZMA movie is unpacked with.
constexpr std::uint64_t kFirstLzmaDictionary = std::uint64_t{1} << 20;
// How many tags the walk reads between two looks at whether it is still wanted.
constexpr int kTagsBetweenLooks = 4096;

enum TagCode : int { kTagEnd = 0, kTagShowFrame = 1, kTagDoAction = 12, kTagFileAttributes = 69 };
constexpr std::uint8_t kActionScript3 = 0x08;  // of the file attributes' flags

std::atomic<void (*)(qsizetype)> rewriteWatch{nullptr};

std::uint32_t Le(QByteArrayView bytes, qsizetype at, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) {
    v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  }
  return v;
}

void AppendLe(QByteArray& out, std::uint32_t v, int width) {
  for (int i = 0; i < width; ++i) {
    out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
}

QByteArray Tag(int code, const QByteArray& body) {
  QByteArray tag;
  if (body.size() < 0x3F) {
    AppendLe(tag, static_cast<std::uint32_t>(code << 6 | static_cast<int>(body.size())), 2);
  } else {
    AppendLe(tag, static_cast<std::uint32_t>(code << 6 | 0x3F), 2);
    AppendLe(tag, static_cast<std::uint32_t>(body.size()), 4);
  }
  return tag + body;
}

// trace(kFrameReportPrefix + frame), the number written into the text.
QByteArray ReportAction(int frame) {
  const QByteArray text = QByteArray(kFrameReportPrefix) + QByteArray::number(frame);
  QByteArray actions("\x96", 1);  // push
  AppendLe(actions, static_cast<std::uint32_t>(text.size() + 2), 2);
  actions.append('\0');  // a string
  actions += text;
  actions.append('\0');
  actions.append('\x26');  // trace
  actions.append('\0');  // the end of the actions
  return Tag(kTagDoAction, actions);
}

// gotoAndPlay of `frame` (from 0).
QByteArray GoToAction(int frame) {
  QByteArray actions("\x81\x02\x00", 3);  // go to the frame
  AppendLe(actions, static_cast<std::uint32_t>(frame), 2);
  actions.append('\x06');  // play
  actions.append('\0');
  return Tag(kTagDoAction, actions);
}

// What one rewriting holds and whether it is still wanted.
class Rewriting {
 public:
  explicit Rewriting(const FrameReportLimits& limits) : limits_(limits) { tell(0); }
  bool cancelled() const { return limits_.cancelled != nullptr && limits_.cancelled->load(std::memory_order_relaxed); }
  qsizetype most() const { return limits_.maxBytes; }
  // The packed data goes on past the stated length to more than the limit: a player that reads it to its end, as
  // the web engine's may when the movie is given unrewritten, would hold all of it.
  bool beyondLimit = false;
  // What the rewriting holds now.
  void holds(qsizetype bytes) {
    if (bytes > held_) {
      held_ = bytes;
      tell(bytes);
    }
  }

 private:
  static void tell(qsizetype bytes) {
    if (auto* watch = rewriteWatch.load()) {
      watch(bytes);
    }
  }
  const FrameReportLimits& limits_;
  qsizetype held_ = 0;
};

// Grows `out` (of which `filled` bytes are data) for more data, doubling up to `size`; the room it gives, at most
// one step.
qsizetype Grow(QByteArray& out, qsizetype filled, qsizetype size, Rewriting& rewriting) {
  if (out.size() == filled && filled < size) {
    out.resize(std::min(size, std::max(kFirstUnpackBytes, filled * 2)));
    rewriting.holds(out.capacity());
  }
  return std::min(out.size() - filled, kUnpackStepBytes);
}

// The whole body of a compressed movie, `size` bytes or what of them its data holds; nothing for broken data.
std::optional<QByteArray> UnpackZlib(QByteArrayView packed, qsizetype size, Rewriting& rewriting) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return std::nullopt;
  }
  QByteArray out;
  qsizetype filled = 0;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(std::min<qsizetype>(packed.size(), std::numeric_limits<uInt>::max()));
  int status = Z_OK;
  // Until the body is whole, or all the data is read and all it gave is out.
  for (qsizetype room = 0; status == Z_OK && !rewriting.cancelled() && (room = Grow(out, filled, size, rewriting)) > 0;) {
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
    stream.avail_out = static_cast<uInt>(room);
    status = inflate(&stream, Z_NO_FLUSH);
    filled += room - static_cast<qsizetype>(stream.avail_out);
    if (stream.avail_out > 0 && stream.avail_in == 0) {
      break;
    }
  }
  // What the data holds past the stated length is counted, not kept, up to the limit.
  std::array<char, 1 << 16> scratch{};
  for (qsizetype beyond = 8 + filled; status == Z_OK && stream.avail_in > 0 && !rewriting.cancelled();) {
    stream.next_out = reinterpret_cast<Bytef*>(scratch.data());
    stream.avail_out = static_cast<uInt>(scratch.size());
    const uInt before = stream.avail_in;
    const int more = inflate(&stream, Z_NO_FLUSH);
    beyond += static_cast<qsizetype>(scratch.size() - stream.avail_out);
    if (beyond > rewriting.most()) {
      rewriting.beyondLimit = true;
      break;
    }
    if (more != Z_OK || (stream.avail_out == scratch.size() && stream.avail_in == before)) {
      break;  // its end, or broken past the length: neither matters to the body
    }
  }
  out.resize(filled);
  inflateEnd(&stream);
  if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || rewriting.cancelled()) {
    return std::nullopt;
  }
  return out;
}

// The body unpacked with a dictionary of at most `dictionary` bytes; `tooSmall` when a match reached further back
// than that dictionary held while the movie's own would have held it.
std::optional<QByteArray> UnpackLzmaWith(QByteArrayView packed, qsizetype size, std::uint64_t dictionary,
                                         bool& tooSmall, Rewriting& rewriting) {
  tooSmall = false;
  const auto* props = reinterpret_cast<const std::uint8_t*>(packed.data());
  lzma_stream stream = LZMA_STREAM_INIT;
  bool limited = false;
  if (!StartLzma(stream, props, std::min(static_cast<std::uint64_t>(size), dictionary), &limited)) {
    return std::nullopt;
  }
  QByteArray out;
  qsizetype filled = 0;
  stream.next_in = props + kLzmaPropsBytes;
  stream.avail_in = static_cast<std::size_t>(packed.size() - kLzmaPropsBytes);
  lzma_ret status = LZMA_OK;
  // Until the body is whole, or all the data is read and all it gave is out.
  for (qsizetype room = 0;
       status == LZMA_OK && !rewriting.cancelled() && (room = Grow(out, filled, size, rewriting)) > 0;) {
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + filled);
    stream.avail_out = static_cast<std::size_t>(room);
    status = lzma_code(&stream, LZMA_RUN);
    filled += room - static_cast<qsizetype>(stream.avail_out);
    if (stream.avail_out > 0 && stream.avail_in == 0) {
      break;
    }
  }
  // What the data holds past the stated length is counted, not kept, up to the limit.
  std::array<std::uint8_t, 1 << 16> scratch{};
  for (qsizetype beyond = 8 + filled; status == LZMA_OK && stream.avail_in > 0 && !rewriting.cancelled();) {
    stream.next_out = scratch.data();
    stream.avail_out = scratch.size();
    const std::size_t before = stream.avail_in;
    const lzma_ret more = lzma_code(&stream, LZMA_RUN);
    beyond += static_cast<qsizetype>(scratch.size() - stream.avail_out);
    if (beyond > rewriting.most()) {
      rewriting.beyondLimit = true;
      break;
    }
    if (more != LZMA_OK || (stream.avail_out == scratch.size() && stream.avail_in == before)) {
      break;  // its end, or broken past the length: neither matters to the body
    }
  }
  out.resize(filled);
  lzma_end(&stream);
  if (rewriting.cancelled()) {
    return std::nullopt;
  }
  if (status != LZMA_OK && status != LZMA_STREAM_END) {
    tooSmall = status == LZMA_DATA_ERROR && limited && dictionary < static_cast<std::uint64_t>(size);
    return std::nullopt;
  }
  return out;
}

// `packed`: the five bytes of LZMA properties, then raw LZMA data. liblzma reserves the whole dictionary at once,
// so the dictionary is what the data needs, found by trying: a small one first, and each larger one only when a
// match reached further back than the last held (at most the movie's own, and never above its length).
std::optional<QByteArray> UnpackLzma(QByteArrayView packed, qsizetype size, Rewriting& rewriting) {
  if (packed.size() < kLzmaPropsBytes) {
    return std::nullopt;
  }
  for (std::uint64_t dictionary = kFirstLzmaDictionary;; dictionary *= 16) {
    bool tooSmall = false;
    std::optional<QByteArray> body = UnpackLzmaWith(packed, size, dictionary, tooSmall, rewriting);
    if (!tooSmall) {
      return body;
    }
  }
}

// Where the walk's bytes go: counted only on its first pass, written on its second.
struct Output {
  QByteArray* bytes = nullptr;
  qsizetype size = 0;
  void add(QByteArrayView piece) {
    if (bytes != nullptr) {
      bytes->append(piece);
    }
    size += piece.size();
  }
};

QString MiB(qsizetype bytes) { return QStringLiteral("%1 MiB").arg(bytes >> 20); }

// One pass over the tags of `body` (after the rate and the count at `tagsAt`) into `out`, which already holds the
// file header and the body up to `tagsAt`. A reason when the movie is not to be rewritten.
struct Refusal {
  QString why;
  bool tooLarge = false;
};

std::optional<Refusal> Walk(QByteArrayView body, qsizetype tagsAt, int startFrame, const FrameReportLimits& limits,
                            const Rewriting& rewriting, Output& out, qsizetype& jumpAt) {
  const QByteArray jump = startFrame > 0 ? GoToAction(std::min(startFrame, 0xFFFF)) : QByteArray();
  // Room is kept for a jump given later (`StartingAt`), so that a movie rewritten for frame 0 is for any other.
  const qsizetype most = limits.maxBytes - (jump.isEmpty() ? GoToAction(0).size() : 0);
  qsizetype frameAt = tagsAt;  // where the tags of the frame being read start
  int frame = 1;
  qsizetype at = tagsAt;
  for (int tags = 0; at + 2 <= body.size(); ++tags) {
    if (tags % kTagsBetweenLooks == kTagsBetweenLooks - 1 && rewriting.cancelled()) {
      return Refusal{QStringLiteral("no longer wanted")};
    }
    const std::uint32_t head = Le(body, at, 2);
    const int code = static_cast<int>(head >> 6);
    qsizetype bodyAt = at + 2;
    qsizetype size = head & 0x3F;
    if (size == 0x3F) {
      if (bodyAt + 4 > body.size()) {
        return Refusal{QStringLiteral("its tags run past its end")};
      }
      size = Le(body, bodyAt, 4);
      bodyAt += 4;
    }
    if (size > body.size() - bodyAt) {
      return Refusal{QStringLiteral("its tags run past its end")};
    }
    const qsizetype next = bodyAt + size;
    if (code == kTagEnd) {
      break;
    }
    if (code == kTagFileAttributes) {
      if (size > 0 && (static_cast<std::uint8_t>(body.at(bodyAt)) & kActionScript3) != 0) {
        return Refusal{QStringLiteral("it is an ActionScript 3 movie")};
      }
      // Read only as the movie's first tag: it stays there.
      if (at == tagsAt) {
        out.add(body.sliced(at, next - at));
        at = frameAt = next;
        continue;
      }
    }
    if (code == kTagShowFrame) {
      // The reports stay within the limit and what the header can count: past either the movie is given as it is
      // (and the walk ends here, however many frames follow).
      if (frame > limits.maxFrames) {
        return Refusal{QStringLiteral("it has more than %1 frames").arg(limits.maxFrames)};
      }
      const QByteArray report = ReportAction(frame);
      if (out.size + report.size() + (next - frameAt) + (frame == 1 ? jump.size() : 0) > most) {
        return Refusal{QStringLiteral("it would pass %1 with its frame reports").arg(MiB(limits.maxBytes)), true};
      }
      out.add(report);
      out.add(body.sliced(frameAt, at - frameAt));
      if (frame == 1) {
        jumpAt = out.size;
        out.add(jump);
      }
      out.add(body.sliced(at, next - at));
      frameAt = next;
      ++frame;
    }
    at = next;
  }
  if (frame == 1) {
    return Refusal{QStringLiteral("it has no frames")};
  }
  // What follows the last frame (its end tag and anything after it) stays as it was.
  out.add(body.sliced(frameAt));
  if (out.size > most) {
    return Refusal{QStringLiteral("it would pass %1 with its frame reports").arg(MiB(limits.maxBytes)), true};
  }
  return std::nullopt;
}

ReportedMovie Rewrite(const QByteArray& movie, int startFrame, const FrameReportLimits& limits) {
  Rewriting rewriting(limits);
  ReportedMovie reported;
  const auto refuse = [&reported](const QString& why, bool tooLarge = false) {
    reported.refusal = why;
    reported.tooLarge = tooLarge;
    return reported;
  };
  if (movie.size() < 8) {
    return refuse(QStringLiteral("it is not a Flash movie"));
  }
  const QByteArrayView signature = QByteArrayView(movie).first(3);
  const auto length = static_cast<qsizetype>(Le(movie, 4, 4));
  if (length > limits.maxBytes) {
    return refuse(QStringLiteral("it states %1 bytes unpacked, more than %2").arg(length).arg(MiB(limits.maxBytes)),
                  true);
  }
  if (length < 8) {
    return refuse(QStringLiteral("it states a length shorter than its header"));
  }
  std::optional<QByteArray> unpacked;
  QByteArrayView body;
  if (signature == "FWS") {
    body = QByteArrayView(movie).sliced(8, std::min<qsizetype>(length, movie.size()) - 8);
  } else if (signature == "CWS") {
    unpacked = UnpackZlib(QByteArrayView(movie).sliced(8), length - 8, rewriting);
  } else if (signature == "ZWS" && movie.size() >= 12) {
    unpacked = UnpackLzma(QByteArrayView(movie).sliced(12), length - 8, rewriting);  // after the packed length
  } else {
    return refuse(QStringLiteral("it is not a Flash movie"));
  }
  if (rewriting.cancelled()) {
    return refuse(QStringLiteral("no longer wanted"));
  }
  if (rewriting.beyondLimit) {
    return refuse(QStringLiteral("its packed data unpacks to more than %1").arg(MiB(limits.maxBytes)), true);
  }
  if (signature != "FWS") {
    if (!unpacked) {
      return refuse(QStringLiteral("its packed data is broken"));
    }
    body = *unpacked;
  }
  if (body.isEmpty()) {
    return refuse(QStringLiteral("it has no frames"));
  }
  const qsizetype rectBytes = (5 + 4 * (static_cast<std::uint8_t>(body.at(0)) >> 3) + 7) / 8;
  const qsizetype tagsAt = rectBytes + 4;  // after the rate and the count
  if (body.size() < tagsAt) {
    return refuse(QStringLiteral("it has no frames"));
  }
  // First only counted, so that a movie refused builds nothing; then written into a buffer of its size.
  Output counted;
  counted.size = 8 + tagsAt;
  qsizetype jumpAt = 0;
  if (const std::optional<Refusal> no = Walk(body, tagsAt, startFrame, limits, rewriting, counted, jumpAt)) {
    // Given unrewritten, a plain movie is given whole.
    if (!no->tooLarge && signature == "FWS" && movie.size() > limits.maxBytes) {
      return refuse(QStringLiteral("its file is larger than %1").arg(MiB(limits.maxBytes)), true);
    }
    return refuse(no->why, no->tooLarge);
  }
  QByteArray result;
  result.reserve(counted.size);
  rewriting.holds((unpacked ? unpacked->capacity() : 0) + result.capacity());
  result.append("FWS", 3);
  result.append(movie.at(3));
  AppendLe(result, static_cast<std::uint32_t>(counted.size), 4);
  result.append(body.first(tagsAt));
  Output written{&result, result.size()};
  if (const std::optional<Refusal> no = Walk(body, tagsAt, startFrame, limits, rewriting, written, jumpAt)) {
    return refuse(no->why, no->tooLarge);
  }
  reported.movie = std::move(result);
  reported.jumpAt = jumpAt;
  return reported;
}

}  // namespace

ReportedMovie RewriteWithFrameReports(const QByteArray& movie, const FrameReportLimits& limits) {
  return Rewrite(movie, 0, limits);
}

QByteArray StartingAt(const ReportedMovie& reported, int startFrame) {
  if (startFrame <= 0 || reported.movie.isEmpty()) {
    return reported.movie;
  }
  const QByteArray jump = GoToAction(std::min(startFrame, 0xFFFF));
  QByteArray out;
  out.reserve(reported.movie.size() + jump.size());
  out.append(QByteArrayView(reported.movie).first(reported.jumpAt));
  out.append(jump);
  out.append(QByteArrayView(reported.movie).sliced(reported.jumpAt));
  const auto length = static_cast<std::uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) {
    out[4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  }
  return out;
}

std::optional<QByteArray> WithFrameReports(const QByteArray& movie, int startFrame,
                                           const FrameReportLimits& limits) {
  ReportedMovie reported = Rewrite(movie, startFrame, limits);
  if (reported.movie.isEmpty()) {
    return std::nullopt;
  }
  return std::move(reported.movie);
}

void SetMovieRewriteWatch(void (*watch)(qsizetype held)) { rewriteWatch.store(watch); }

namespace {

MovieScreenFactory movieScreenFactory = nullptr;
void (*movieLog)(const QString&) = nullptr;

}  // namespace

void SetMovieScreenFactory(MovieScreenFactory factory) { movieScreenFactory = factory; }

void SetMovieLog(void (*log)(const QString& line)) { movieLog = log; }

void LogMovieLine(const QString& line) {
  if (movieLog != nullptr) {
    movieLog(line);
  }
}

void SayMovieLine(const QString& line) {
  LogMovieLine(line);
  // One line, whatever the movie's name holds.
  QString said = line;
  for (QChar& c : said) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      c = u' ';
    }
  }
  qWarning("%s", qPrintable(said));
}

namespace {

// Where movies are rewritten, one at a time: a rewriting no longer wanted ends within a step of its work.
QThreadPool& RewritePool() {
  static QPointer<QThreadPool> pool;
  if (pool == nullptr) {
    pool = new QThreadPool(QCoreApplication::instance());
    pool->setMaxThreadCount(1);
  }
  return *pool;
}

}  // namespace

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent) {}

MoviePlayer::~MoviePlayer() { cancelPreparation(); }

void MoviePlayer::cancelPreparation() {
  if (cancel_ != nullptr) {
    cancel_->store(true);
    cancel_.reset();
  }
  delete preparation_.data();
}

MovieScreen* MoviePlayer::attachScreen(QWidget* parent) {
  if (screen_ == nullptr && movieScreenFactory != nullptr) {
    MovieScreen* screen = movieScreenFactory(parent);
    screen_ = screen;
    if (screen != nullptr) {
      screen->hide();
      connect(screen, &MovieScreen::started, this, &MoviePlayer::onScreenStarted);
      connect(screen, &MovieScreen::frameReached, this, &MoviePlayer::onFrameReached);
      connect(screen, &MovieScreen::refused, this, &MoviePlayer::onScreenRefused);
    }
  }
  return screen_;
}

void MoviePlayer::loadMovie(int layer, const QString& source) {
  if (layer != 0) {
    return;
  }
  if (http_ != nullptr) {
    http_->cancel();
  }
  cancelPreparation();
  name_ = LastPart(source);
  frame_ = 0;
  since_ = TickCount();
  if (MovieScreen* screen = screen_.data()) {
    // The movie shown before is silenced while the next one comes (or turns out not to be one).
    if (screenLoads_ || screenShows_) {
      screen->setPlaying(false);
    }
    screen->hide();
  }
  screenLoads_ = false;
  screenShows_ = false;
  followed_ = false;
  reached_ = 0;
  heard_ = false;
  if (source.left(7).compare(QStringLiteral("http://"), Qt::CaseInsensitive) == 0) {
    header_.reset();
    if (http_ == nullptr) {
      http_ = new HttpTransfer(this);
      http_->setMaxBodySize(kMaxDownloadBytes);
      connect(http_, &HttpTransfer::stateChanged, this, &MoviePlayer::onHttpState);
    }
    if (!http_->execute(source)) {
      setHeader(std::nullopt);
    }
    return;
  }
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) {
    setHeader(std::nullopt);
    return;
  }
  if (file.size() > kMaxDownloadBytes) {
    if (screen_ != nullptr) {
      SayMovieLine(QStringLiteral("Movie %1 not shown: its file is larger than %2 MiB")
                       .arg(name_)
                       .arg(kMaxDownloadBytes >> 20));
    }
    setHeader(ReadMovieHeader(file));
    return;
  }
  setMovie(file.readAll());
}

void MoviePlayer::onHttpState(int state) {
  if (state != HttpTransfer::icResponseCompleted || !http_->succeeded()) {
    setHeader(std::nullopt);
    return;
  }
  QByteArray body;
  for (QByteArray piece = http_->getChunk(1 << 16); !piece.isEmpty(); piece = http_->getChunk(1 << 16)) {
    body += piece;
  }
  setMovie(body);
}

void MoviePlayer::setMovie(const QByteArray& movie) {
  QString refusal;
  std::optional<MovieHeader> header = ReadMovieHeader(movie, &refusal);
  MovieScreen* screen = screen_.data();
  if (screen == nullptr || !header) {
    if (!header && (screen != nullptr || !refusal.isEmpty())) {
      SayMovieLine(QStringLiteral("Movie %1 not shown: %2")
                       .arg(name_, refusal.isEmpty() ? QStringLiteral("not a Flash movie") : refusal));
    }
    setHeader(header);
    return;
  }
  // The header's figures stand until the screen has read its own; the clock waits for the screen, which is given
  // the movie once it is rewritten, off this thread (the progress view shows meanwhile).
  header_ = header;
  screenLoads_ = true;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  auto* watcher = new QFutureWatcher<ReportedMovie>(this);
  preparation_ = watcher;
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, movie] {
    preparation_ = nullptr;
    cancel_.reset();
    watcher->deleteLater();
    onPrepared(movie, watcher->result());
  });
  watcher->setFuture(QtConcurrent::run(&RewritePool(), [movie, cancel] {
    FrameReportLimits limits;
    limits.cancelled = cancel.get();
    return RewriteWithFrameReports(movie, limits);
  }));
  emit loaded();
}

void MoviePlayer::onPrepared(const QByteArray& movie, const ReportedMovie& reported) {
  MovieScreen* screen = screen_.data();
  if (!screenLoads_ || screen == nullptr) {
    return;
  }
  if (reported.tooLarge) {
    // Not given to the screen: the header's length stands, and its clock starts now, as without a screen.
    SayMovieLine(QStringLiteral("Movie %1 not shown: %2").arg(name_, reported.refusal));
    screenLoads_ = false;
    frame_ = 0;
    since_ = TickCount();
    emit loaded();
    return;
  }
  PreparedMovie prepared;
  if (reported.movie.isEmpty()) {
    SayMovieLine(QStringLiteral("Movie %1 shown without its frame reports, its frames counted by the clock: %2")
                     .arg(name_, reported.refusal));
    prepared.bytes = movie;
  } else {
    prepared.bytes = reported.movie;
    prepared.reportsFrames = true;
    prepared.jumpAt = reported.jumpAt;
  }
  screen->showMovie(prepared, playing_);
}

void MoviePlayer::onScreenStarted(int frames, double rate, bool reportsFrames) {
  // While the next movie is prepared the screen still has the one before.
  if (!screenLoads_ || preparation_ != nullptr) {
    return;
  }
  screenLoads_ = false;
  screenShows_ = true;
  followed_ = reportsFrames;
  reached_ = 0;
  heard_ = false;
  const int version = header_ ? header_->version : 0;
  header_ = MovieHeader{version, rate, frames};
  frame_ = 0;
  since_ = TickCount();
  shownSince_ = since_;
  if (MovieScreen* screen = screen_.data()) {
    screen->show();
  }
  emit loaded();
}

void MoviePlayer::onFrameReached(int frame) {
  if (screenShows_ && followed_) {
    reached_ = std::max(frame, 0);
    heard_ = true;
  }
}

void MoviePlayer::onScreenRefused(const QString& reason) {
  if ((!screenLoads_ && !screenShows_) || preparation_ != nullptr) {
    return;
  }
  const bool wasLoading = screenLoads_;
  screenLoads_ = false;
  screenShows_ = false;
  followed_ = false;
  if (MovieScreen* screen = screen_.data()) {
    screen->hide();
  }
  SayMovieLine(QStringLiteral("Movie %1 not shown: %2").arg(name_, reason));
  if (wasLoading) {
    // The header's length stands, and its clock starts now, as without a screen.
    frame_ = 0;
    since_ = TickCount();
  }
  emit loaded();
}

void MoviePlayer::setHeader(std::optional<MovieHeader> header) {
  header_ = header;
  // The clock starts when the movie is there to be played.
  frame_ = 0;
  since_ = TickCount();
  emit loaded();
}

double MoviePlayer::rate() const {
  return header_ && header_->frameRate > 0 ? header_->frameRate : kDefaultFrameRate;
}

void MoviePlayer::play() {
  if (!playing_) {
    frame_ = currentFrame();
    since_ = TickCount();
    playing_ = true;
    if (MovieScreen* screen = screen_.data(); screen != nullptr && screenHasMovie()) {
      screen->setPlaying(true);
    }
  }
}

void MoviePlayer::stop() {
  frame_ = currentFrame();
  since_ = TickCount();
  playing_ = false;
  if (MovieScreen* screen = screen_.data(); screen != nullptr && screenHasMovie()) {
    screen->setPlaying(false);
  }
}

void MoviePlayer::setFrameNum(int frame) {
  frame_ = std::clamp(frame, 0, std::max(totalFrames() - 1, 0));
  since_ = TickCount();
  reached_ = frame_;
  if (MovieScreen* screen = screen_.data(); screen != nullptr && screenShows_ && (frame_ == 0 || followed_)) {
    screen->goToFrame(frame_, playing_);
  }
}

bool MoviePlayer::followsMovie() const {
  return screenShows_ && followed_ && (heard_ || !TickReached(TickCount(), shownSince_ + kMovieSilenceMs));
}

int MoviePlayer::currentFrame() const {
  const int last = std::max(totalFrames() - 1, 0);
  if (followsMovie()) {
    return std::min(reached_, last);
  }
  if (!playing_ || screenLoads_) {
    return std::min(frame_, last);
  }
  const double advanced = std::floor(TicksBetween(since_, TickCount()) * rate() / 1000.0);
  return static_cast<int>(std::min<double>(frame_ + advanced, last));
}

}  // namespace platform
