#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;

namespace platform {

class HttpTransfer;

// What the header of a Flash movie tells: its version, its frame rate (frames a second) and its frame count.
struct MovieHeader {
  int version = 0;
  double frameRate = 0;
  int frameCount = 0;
};

// Reads the header of a movie from the start of its file: "FWS" plain, "CWS" with the rest of the file in zlib,
// "ZWS" in LZMA. Only the bytes the header needs are read and inflated. Nothing for anything else.
std::optional<MovieHeader> ReadMovieHeader(QIODevice& file);
std::optional<MovieHeader> ReadMovieHeader(const QByteArray& start);

// The stand-in for the Flash player control, with the operations the game uses: load a movie from a file or an
// http address, play, stop, go to a frame, read the current frame (from 0) and the total number of frames. It
// shows no pictures and plays no sound: the movie's length comes from its header, and playing runs a frame clock
// on the platform tick that holds at the last frame. A rate of 0 plays 12 frames a second; a movie that cannot be
// read has no frames and stays at frame 0.
class MoviePlayer : public QObject {
  Q_OBJECT

 public:
  static constexpr double kDefaultFrameRate = 12.0;

  explicit MoviePlayer(QObject* parent = nullptr);
  ~MoviePlayer() override;

  // Only layer 0 holds a movie. An http address is fetched through the platform's HTTP transfer; until the
  // whole file arrived the movie has no frames.
  void loadMovie(int layer, const QString& source);
  void play();
  void stop();
  void setFrameNum(int frame);
  int currentFrame() const;
  int totalFrames() const { return header_ ? header_->frameCount : 0; }
  bool isPlaying() const { return playing_; }
  // The movie's name: the last part of its path or address.
  QString movieName() const { return name_; }

 signals:
  // The header of the loaded movie became known (or turned out unreadable).
  void loaded();

 private:
  void setHeader(std::optional<MovieHeader> header);
  void onHttpState(int state);
  double rate() const;

  std::optional<MovieHeader> header_;
  QString name_;
  bool playing_ = false;
  int frame_ = 0;             // the frame where the clock last started or stopped
  std::uint32_t since_ = 0;   // the tick of that moment
  HttpTransfer* http_ = nullptr;
};

}  // namespace platform
