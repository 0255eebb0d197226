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

namespace platform {
namespace {

// The frame rectangle takes at most 5 + 4 x 31 bits (17 bytes); the rate and the count follow it.
constexpr int kHeaderBodyBytes = 17 + 4;
constexpr qsizetype kReadPiece = 4096;
constexpr int kLzmaPropsBytes = 5;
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
  int status = Z_OK;
  while (stream.avail_out > 0 && status == Z_OK) {
    QByteArray piece = file.read(kReadPiece);
    if (piece.isEmpty()) {
      break;
    }
    stream.next_in = reinterpret_cast<Bytef*>(piece.data());
    stream.avail_in = static_cast<uInt>(piece.size());
    while (stream.avail_in > 0 && stream.avail_out > 0 && status == Z_OK) {
      status = inflate(&stream, Z_NO_FLUSH);
    }
  }
  const auto produced = static_cast<qsizetype>(out.size() - stream.avail_out);
  inflateEnd(&stream);
  if (status != Z_OK && status != Z_STREAM_END) {
    return {};
  }
  return QByteArray(reinterpret_cast<const char*>(out.data()), produced);
}

// The LZMA movie: four bytes of compressed length, five of LZMA properties, then raw LZMA data.
QByteArray InflateLzma(QIODevice& file) {
  const QByteArray lead = file.read(4 + kLzmaPropsBytes);
  if (lead.size() < 4 + kLzmaPropsBytes) {
    return {};
  }
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  const auto* props = reinterpret_cast<const std::uint8_t*>(lead.constData() + 4);
  if (lzma_properties_decode(&filters[0], nullptr, props, kLzmaPropsBytes) != LZMA_OK) {
    return {};
  }
  lzma_stream stream = LZMA_STREAM_INIT;
  const lzma_ret started = lzma_raw_decoder(&stream, filters);
  free(filters[0].options);  // NOLINT: liblzma allocates it with malloc
  if (started != LZMA_OK) {
    return {};
  }
  std::array<std::uint8_t, kHeaderBodyBytes> out{};
  stream.next_out = out.data();
  stream.avail_out = out.size();
  lzma_ret status = LZMA_OK;
  while (stream.avail_out > 0 && status == LZMA_OK) {
    const QByteArray piece = file.read(kReadPiece);
    if (piece.isEmpty()) {
      break;
    }
    stream.next_in = reinterpret_cast<const std::uint8_t*>(piece.constData());
    stream.avail_in = static_cast<std::size_t>(piece.size());
    while (stream.avail_in > 0 && stream.avail_out > 0 && status == LZMA_OK) {
      status = lzma_code(&stream, LZMA_RUN);
    }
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

void MoviePlayer::onScreenStarted(int frames, double rate) {
  if (!screenLoads_) {
    return;
  }
  screenLoads_ = false;
  screenShows_ = true;
  const int version = header_ ? header_->version : 0;
  header_ = MovieHeader{version, rate, frames};
  frame_ = 0;
  since_ = TickCount();
  if (MovieScreen* screen = screen_.data()) {
    screen->show();
  }
  emit loaded();
}

void MoviePlayer::onScreenRefused(const QString& reason) {
  if (!screenLoads_ && !screenShows_) {
    return;
  }
  const bool wasLoading = screenLoads_;
  screenLoads_ = false;
  screenShows_ = false;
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
  if (MovieScreen* screen = screen_.data(); screen != nullptr && frame_ == 0 && screenShows_) {
    screen->rewind(playing_);
  }
}

int MoviePlayer::currentFrame() const {
  const int last = std::max(totalFrames() - 1, 0);
  if (!playing_ || screenLoads_) {
    return std::min(frame_, last);
  }
  const double advanced = std::floor(TicksBetween(since_, TickCount()) * rate() / 1000.0);
  return static_cast<int>(std::min<double>(frame_ + advanced, last));
}

}  // namespace platform
