#include "platform/movieplayer.h"

#include "platform/httptransfer.h"
#include "platform/tickcount.h"

#include <QBuffer>
#include <QFile>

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

QString LastPart(const QString& source) {
  QString name = source;
  name.replace(u'\\', u'/');
  while (name.endsWith(u'/')) {
    name.chop(1);
  }
  return name.mid(name.lastIndexOf(u'/') + 1);
}

}  // namespace

std::optional<MovieHeader> ReadMovieHeader(QIODevice& file) {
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
    return ParseBody(version, InflateLzma(file));
  }
  return std::nullopt;
}

std::optional<MovieHeader> ReadMovieHeader(const QByteArray& start) {
  QBuffer buffer;
  buffer.setData(start);
  buffer.open(QIODevice::ReadOnly);
  return ReadMovieHeader(buffer);
}

namespace {

// What a movie may unpack to for its frames to be reported, and what it may become with its reports; a larger one
// is counted by the clock.
constexpr qsizetype kMaxReportedBytes = qsizetype{256} << 20;
// The most frames a movie's header can count; a movie of more frame ends is counted by the clock.
constexpr int kMaxReportedFrames = 0xFFFF;
// An unpacked movie's buffer starts at this and doubles as its data comes, up to what the header states.
constexpr qsizetype kFirstUnpackBytes = qsizetype{64} << 10;
// The first dictionary an LZMA movie is unpacked with.
constexpr std::uint64_t kFirstLzmaDictionary = std::uint64_t{1} << 20;

enum TagCode : int { kTagEnd = 0, kTagShowFrame = 1, kTagDoAction = 12, kTagFileAttributes = 69 };
constexpr std::uint8_t kActionScript3 = 0x08;  // of the file attributes' flags

std::uint32_t Le(const QByteArray& bytes, qsizetype at, int width) {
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

// Grows `out` (of which `filled` bytes are data) for more data, doubling up to `size`; the room it gives.
qsizetype Grow(QByteArray& out, qsizetype filled, qsizetype size) {
  if (out.size() == filled && filled < size) {
    out.resize(std::min(size, std::max(kFirstUnpackBytes, filled * 2)));
  }
  return out.size() - filled;
}

// The whole body of a compressed movie, `size` bytes or what of them its data holds; nothing for broken data.
std::optional<QByteArray> UnpackZlib(const QByteArray& packed, qsizetype size) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return std::nullopt;
  }
  QByteArray out;
  qsizetype filled = 0;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
  stream.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  // Until the body is whole, or all the data is read and all it gave is out.
  while (status == Z_OK && Grow(out, filled, size) > 0) {
    const qsizetype room = std::min<qsizetype>(out.size() - filled, std::numeric_limits<uInt>::max());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
    stream.avail_out = static_cast<uInt>(room);
    status = inflate(&stream, Z_NO_FLUSH);
    filled += room - static_cast<qsizetype>(stream.avail_out);
    if (stream.avail_out > 0 && stream.avail_in == 0) {
      break;
    }
  }
  out.resize(filled);
  inflateEnd(&stream);
  if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
    return std::nullopt;
  }
  return out;
}

// The body unpacked with a dictionary of at most `dictionary` bytes; `tooSmall` when a match reached further back
// than that dictionary held while the movie's own would have held it.
std::optional<QByteArray> UnpackLzmaWith(const QByteArray& packed, qsizetype size, std::uint64_t dictionary,
                                         bool& tooSmall) {
  tooSmall = false;
  const auto* props = reinterpret_cast<const std::uint8_t*>(packed.constData());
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
  while (status == LZMA_OK && Grow(out, filled, size) > 0) {
    const qsizetype room = out.size() - filled;
    stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + filled);
    stream.avail_out = static_cast<std::size_t>(room);
    status = lzma_code(&stream, LZMA_RUN);
    filled += room - static_cast<qsizetype>(stream.avail_out);
    if (stream.avail_out > 0 && stream.avail_in == 0) {
      break;
    }
  }
  out.resize(filled);
  lzma_end(&stream);
  if (status != LZMA_OK && status != LZMA_STREAM_END) {
    tooSmall = status == LZMA_DATA_ERROR && limited && dictionary < static_cast<std::uint64_t>(size);
    return std::nullopt;
  }
  return out;
}

// `packed`: the five bytes of LZMA properties, then raw LZMA data. liblzma reserves the whole dictionary at once,
// so the dictionary is what the data needs, found by trying: a small one first, and each larger one only when a
// match reached further back than the last held (at most the movie's own, and never above its length).
std::optional<QByteArray> UnpackLzma(const QByteArray& packed, qsizetype size) {
  if (packed.size() < kLzmaPropsBytes) {
    return std::nullopt;
  }
  for (std::uint64_t dictionary = kFirstLzmaDictionary;; dictionary *= 16) {
    bool tooSmall = false;
    std::optional<QByteArray> body = UnpackLzmaWith(packed, size, dictionary, tooSmall);
    if (!tooSmall) {
      return body;
    }
  }
}

}  // namespace

std::optional<QByteArray> WithFrameReports(const QByteArray& movie, int startFrame) {
  if (movie.size() < 8) {
    return std::nullopt;
  }
  const QByteArray signature = movie.left(3);
  const auto length = static_cast<qsizetype>(Le(movie, 4, 4));
  if (length < 8 || length > kMaxReportedBytes) {
    return std::nullopt;
  }
  std::optional<QByteArray> unpacked;
  if (signature == "FWS") {
    unpacked = movie.mid(8, length - 8);
  } else if (signature == "CWS") {
    unpacked = UnpackZlib(movie.mid(8), length - 8);
  } else if (signature == "ZWS") {
    unpacked = UnpackLzma(movie.mid(12), length - 8);  // after the packed length
  }
  if (!unpacked || unpacked->isEmpty()) {
    return std::nullopt;
  }
  const QByteArray& body = *unpacked;
  const qsizetype rectBytes = (5 + 4 * (static_cast<std::uint8_t>(body.at(0)) >> 3) + 7) / 8;
  const qsizetype tagsAt = rectBytes + 4;  // after the rate and the count
  if (body.size() < tagsAt) {
    return std::nullopt;
  }
  QByteArray out = body.left(tagsAt);
  QByteArray frameTags;  // of the frame being read, before its end
  int frame = 1;
  qsizetype at = tagsAt;
  while (at + 2 <= body.size()) {
    const std::uint32_t head = Le(body, at, 2);
    const int code = static_cast<int>(head >> 6);
    qsizetype bodyAt = at + 2;
    qsizetype size = head & 0x3F;
    if (size == 0x3F) {
      if (bodyAt + 4 > body.size()) {
        return std::nullopt;
      }
      size = Le(body, bodyAt, 4);
      bodyAt += 4;
    }
    if (size > body.size() - bodyAt) {
      return std::nullopt;
    }
    const qsizetype next = bodyAt + size;
    if (code == kTagEnd) {
      break;
    }
    if (code == kTagFileAttributes) {
      if (size > 0 && (static_cast<std::uint8_t>(body.at(bodyAt)) & kActionScript3) != 0) {
        return std::nullopt;
      }
      // Read only as the movie's first tag: it stays there.
      if (at == tagsAt) {
        out += body.mid(at, next - at);
        at = next;
        continue;
      }
    }
    if (code == kTagShowFrame) {
      // The reports stay within what a movie may be and what its header can count: past either the movie is given
      // as it is (and the walk ends here, however many frames follow).
      if (frame > kMaxReportedFrames || out.size() + frameTags.size() + (next - at) > kMaxReportedBytes - 64) {
        return std::nullopt;
      }
      out += ReportAction(frame) + frameTags;
      if (frame == 1 && startFrame > 0) {
        out += GoToAction(std::min(startFrame, 0xFFFF));
      }
      out += body.mid(at, next - at);
      frameTags.clear();
      ++frame;
    } else {
      frameTags += body.mid(at, next - at);
    }
    at = next;
  }
  if (frame == 1) {
    return std::nullopt;
  }
  // What follows the last frame (its end tag and anything after it) stays as it was.
  out += frameTags + body.mid(at);
  if (out.size() > kMaxReportedBytes) {
    return std::nullopt;
  }
  QByteArray result("FWS", 3);
  result.append(movie.at(3));
  AppendLe(result, static_cast<std::uint32_t>(8 + out.size()), 4);
  return result + out;
}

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

MoviePlayer::MoviePlayer(QObject* parent) : QObject(parent) {}

MoviePlayer::~MoviePlayer() = default;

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
  std::optional<MovieHeader> header = ReadMovieHeader(movie);
  MovieScreen* screen = screen_.data();
  if (screen == nullptr || !header) {
    if (screen != nullptr) {
      LogMovieLine(QStringLiteral("Movie %1 not shown: not a Flash movie").arg(name_));
    }
    setHeader(header);
    return;
  }
  // The header's figures stand until the screen has read its own; the clock waits for the screen.
  header_ = header;
  screenLoads_ = true;
  screen->showMovie(movie, playing_);
  emit loaded();
}

void MoviePlayer::onScreenStarted(int frames, double rate, bool reportsFrames) {
  if (!screenLoads_) {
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
  if (!screenLoads_ && !screenShows_) {
    return;
  }
  const bool wasLoading = screenLoads_;
  screenLoads_ = false;
  screenShows_ = false;
  followed_ = false;
  if (MovieScreen* screen = screen_.data()) {
    screen->hide();
  }
  LogMovieLine(QStringLiteral("Movie %1 not shown: %2").arg(name_, reason));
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
    if (MovieScreen* screen = screen_.data(); screen != nullptr && (screenLoads_ || screenShows_)) {
      screen->setPlaying(true);
    }
  }
}

void MoviePlayer::stop() {
  frame_ = currentFrame();
  since_ = TickCount();
  playing_ = false;
  if (MovieScreen* screen = screen_.data(); screen != nullptr && (screenLoads_ || screenShows_)) {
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
