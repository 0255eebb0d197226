#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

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
// "ZWS" in LZMA. Only the bytes the header needs are read and inflated, from at most 4 KiB of packed data, with a
// fixed small memory whatever the file states. Nothing for anything else, and for an LZMA movie that states a
// dictionary above 256 MiB (`refusal` then tells so).
std::optional<MovieHeader> ReadMovieHeader(QIODevice& file, QString* refusal = nullptr);
std::optional<MovieHeader> ReadMovieHeader(const QByteArray& start, QString* refusal = nullptr);

// What a movie given `WithFrameReports` traces as it enters each frame of its main timeline: this text followed by
// the frame's number, from 1.
inline constexpr char kFrameReportPrefix[] = "amberfall-frame:";

// The most a movie may unpack to, and the most it may become with its frame reports, for the movie screen to be
// given it. Ruffle holds a movie it is given several times over: with a movie of this size the program and the web
// engine took at most 400-470 MiB above what they held before it, against 300-340 MiB for a movie of 1 MiB (the
// engine's render process and Ruffle starting) and 540-590 MiB at twice this size (tools/bench, BM_BigMovie).
// A real movie is a few MB.
inline constexpr qsizetype kMaxReportedBytes = qsizetype{32} << 20;
// The most frames a movie's header can count.
inline constexpr int kMaxReportedFrames = 0xFFFF;

// The bounds of one rewriting: what it may hold and how many frames it reports, and a flag that ends it early.
struct FrameReportLimits {
  qsizetype maxBytes = kMaxReportedBytes;
  int maxFrames = kMaxReportedFrames;
  const std::atomic<bool>* cancelled = nullptr;
};

// A movie rewritten with its frame reports, or why it is not.
struct ReportedMovie {
  QByteArray movie;      // the plain movie with its reports; empty when it is not rewritten
  qsizetype jumpAt = 0;  // where a start frame's jump goes: before the first frame's end
  QString refusal;       // why it is not rewritten
  bool tooLarge = false;  // it would pass the limit: not a movie the screen is given
};

// An AVM1 movie (plain, zlib or LZMA) as an uncompressed movie that reports its own frames: each frame of its main
// timeline starts with a frame script that traces kFrameReportPrefix and the frame's number, so wherever the
// movie's own scripts take it (a stop, a pause, a jump), its frame is known. The report comes before the frame's
// own scripts, so a jump they make reports where it lands, last. Not rewritten: an ActionScript 3 movie (its frames
// would need its bytecode rewritten), a movie without frames, one whose tags run past its end or that is not a
// movie, one above the limit unpacked or with its reports, and one of more frame ends than the limit (what its
// header can count). The body is unpacked once, refused as soon as it passes the limit, and walked twice: once to
// size the output and find any reason to refuse, once to write it, so a refused movie builds nothing. Too large
// for the screen to be given at all (`tooLarge`): one that states more than the limit, whose packed data goes on
// past its stated length to more than the limit (counted, not kept), whose reports would pass it, or a plain one
// not rewritten whose file is larger.
ReportedMovie RewriteWithFrameReports(const QByteArray& movie, const FrameReportLimits& limits = {});
// The rewritten movie with its first frame ending in a jump on to `startFrame` (from 0) that plays on, after its
// own scripts ran, as a movie loaded and then set to a frame; the movie itself for a start frame of 0.
QByteArray StartingAt(const ReportedMovie& reported, int startFrame);
// Both at once; nothing where the movie is not rewritten.
std::optional<QByteArray> WithFrameReports(const QByteArray& movie, int startFrame = 0,
                                           const FrameReportLimits& limits = {});
// Called on the rewriting's thread at the start of every rewriting (with 0) and each time what it holds grows (the
// body unpacked and the output), with the bytes it holds; nothing by default.
void SetMovieRewriteWatch(void (*watch)(qsizetype held));

// What a movie screen is given: the movie with its frame reports, or as it came.
struct PreparedMovie {
  QByteArray bytes;
  bool reportsFrames = false;
  qsizetype jumpAt = 0;  // of a movie with its reports: where a start frame's jump goes
};

// What shows a movie's pictures and plays its sound inside the movie player's place. It is given the movie's
// bytes and reports, once, whether it plays them (with the frame figures it read) or refuses them. Until then and
// after a refusal the movie player shows its own progress view.
class MovieScreen : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // Shows the movie from its first frame, running or held at it.
  virtual void showMovie(const PreparedMovie& movie, bool playing) = 0;
  virtual void setPlaying(bool playing) = 0;
  // Back to the first frame of the movie shown (frame 0), or for a movie that reports its frames on to `frame` (from
  // 0) from there; running or held.
  virtual void goToFrame(int frame, bool playing) = 0;

 signals:
  // The movie runs (or stands, ready to run): its frame count and rate, and whether it reports its frames
  // (`frameReached`); otherwise they are counted by the clock.
  void started(int frames, double rate, bool reportsFrames);
  // The frame (from 0) the movie itself says it reached: the highest since the last such signal.
  void frameReached(int frame);
  // The movie cannot be shown; the reason is for the log.
  void refused(const QString& reason);
};

// Makes the screen of a movie player placed in `parent`; nullptr when none can be made.
using MovieScreenFactory = MovieScreen* (*)(QWidget* parent);
// The program's maker of movie screens; without one (the default) movie players show only their progress view.
void SetMovieScreenFactory(MovieScreenFactory factory);
// Where movie players report that a movie is shown without its pictures, and why; nothing by default.
void SetMovieLog(void (*log)(const QString& line));
void LogMovieLine(const QString& line);
// A movie refused, or shown without its frame reports: the line goes to the movie log and, as one line, to the
// terminal.
void SayMovieLine(const QString& line);

// The stand-in for the Flash player control, with the operations the game uses: load a movie from a file or an
// http address, play, stop, go to a frame, read the current frame (from 0) and the total number of frames. A
// movie screen, where the program has one, shows the movie's pictures and plays its sound; the frame count and
// rate are then the screen's. A movie the screen shows that reports its frames (an ActionScript 1 or 2 movie) is
// at the frame it says, from 0 until it said one; going to a frame takes its picture there. One that has said
// nothing kMovieSilenceMs after the screen started it is counted by the clock until it does. Any other movie is
// counted by a frame clock, which starts when the screen starts the movie, or at once without a screen or for a
// movie the screen refuses (the length then comes from the movie's header). Playing runs the clock on the
// platform tick, and it holds at the last frame. A rate of 0 plays 12 frames a second; a movie that cannot be read
// has no frames and stays at frame 0.
class MoviePlayer : public QObject {
  Q_OBJECT

 public:
  static constexpr double kDefaultFrameRate = 12.0;
  // How long a movie that should report its frames may stay silent before the clock counts it instead: long
  // enough for Ruffle to run its first frame on a busy machine.
  static constexpr std::uint32_t kMovieSilenceMs = 5000;

  explicit MoviePlayer(QObject* parent = nullptr);
  ~MoviePlayer() override;

  // The screen of this player placed in `parent`, made once by the program's maker; nullptr without one. The
  // screen is shown only while it plays a movie.
  MovieScreen* attachScreen(QWidget* parent);
  // Whether the screen shows the current movie (false while it loads it and after it refused it).
  bool screenShows() const { return screenShows_; }
  // Whether the current frame is the one the movie itself reported, not the clock's.
  bool followsMovie() const;
  // Whether the movie the screen shows reported a frame yet.
  bool reportsHeard() const { return screenShows_ && followed_ && heard_; }

  // Only layer 0 holds a movie. An http address is fetched through the platform's HTTP transfer; until the
  // whole file arrived the movie has no frames.
  void loadMovie(int layer, const QString& source);
  void play();
  void stop();
  // Setting frame 0 also takes the screen's movie back to its start, another frame a movie that reports its frames
  // on to it; for any other movie other frames move only the clock.
  void setFrameNum(int frame);
  int currentFrame() const;
  int totalFrames() const { return header_ ? header_->frameCount : 0; }
  bool isPlaying() const { return playing_; }
  // The movie's name: the last part of its path or address.
  QString movieName() const { return name_; }

 signals:
  // The frame figures of the loaded movie became known (or turned out unreadable), or the screen started or
  // refused it.
  void loaded();

 private:
  void setMovie(const QByteArray& movie);
  void onPrepared(const QByteArray& movie, const ReportedMovie& reported);
  void cancelPreparation();
  // The screen has the current movie (it loads or shows it), not the one before.
  bool screenHasMovie() const { return (screenLoads_ || screenShows_) && preparation_ == nullptr; }
  void setHeader(std::optional<MovieHeader> header);
  void onHttpState(int state);
  void onScreenStarted(int frames, double rate, bool reportsFrames);
  void onFrameReached(int frame);
  void onScreenRefused(const QString& reason);
  double rate() const;

  std::optional<MovieHeader> header_;
  QString name_;
  bool playing_ = false;
  int frame_ = 0;             // the frame where the clock last started or stopped
  std::uint32_t since_ = 0;   // the tick of that moment
  HttpTransfer* http_ = nullptr;
  QPointer<MovieScreen> screen_;
  bool screenLoads_ = false;  // the screen has the movie and has not yet started or refused it
  bool screenShows_ = false;
  bool followed_ = false;  // the movie the screen shows reports its frames
  int reached_ = 0;        // the frame it last reported
  bool heard_ = false;     // it reported a frame at all
  std::uint32_t shownSince_ = 0;  // the tick the screen started it
  // The movie being rewritten for the screen, off this thread: the flag that ends that work, and what delivers its
  // result here.
  std::shared_ptr<std::atomic<bool>> cancel_;
  QPointer<QObject> preparation_;
};

}  // namespace platform
