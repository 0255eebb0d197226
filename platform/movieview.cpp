#include "platform/movieview.h"

#include "platform/movieplayer.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace platform {
namespace {

const QByteArray kScheme = QByteArrayLiteral("amberfall-movie");
const QString kHost = QStringLiteral("player");
const QString kPagePath = QStringLiteral("/player.html");
// The page and its two scripts (platform/moviepage), served at the top of the page's origin.
const QString kPageFiles = QStringLiteral(":/moviepage/");
// How often the screen asks the page for the state of the movie it gave until Ruffle started or refused it. No
// time limit applies to the engine's or Ruffle's start: on a busy machine either may take many seconds, and the
// window shows its progress view meanwhile. (The page itself refuses a movie Ruffle has not read 4 seconds after
// Ruffle, started, had it.)
constexpr int kPollMs = 50;

QUrl PageUrl(const QString& path) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kScheme));
  url.setHost(kHost);
  url.setPath(path);
  return url;
}

// What a served file is, by its name's ending: the page's own files (in the program's resources) and Ruffle's
// (in its folder).
QByteArray MimeOf(const QString& name) {
  if (name.endsWith(QStringLiteral(".html"))) {
    return QByteArrayLiteral("text/html");
  }
  if (name.endsWith(QStringLiteral(".wasm"))) {
    return QByteArrayLiteral("application/wasm");
  }
  return QByteArrayLiteral("text/javascript");
}

class MovieSchemeHandler;

// What the session's movie screens share: one engine profile with its scheme handler, made once, and whether
// movies can still be shown.
struct MovieEngine {
  QWebEngineProfile* profile = nullptr;
  MovieSchemeHandler* schemeHandler = nullptr;
  // The engine did not start or its render process ended: no more screens this session, the reason logged once.
  // Nothing that waiting could put right sets it.
  bool failed = false;
  bool ruffleMissingLogged = false;
  int lastSerial = 0;  // of the movies given to the screens, each under a number of its own
};
MovieEngine engine;

void EngineFails(const QString& reason) {
  if (engine.failed) {
    return;
  }
  engine.failed = true;
  LogMovieLine(QStringLiteral("Movies are shown without their pictures: %1").arg(reason));
}

// Serves the page, Ruffle's files and, to each screen, the movie it was given; nothing else, and only to GET.
class MovieSchemeHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void setMovie(int serial, const QByteArray& bytes) { movies_.insert(serial, bytes); }
  void forget(int serial) { movies_.remove(serial); }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || url.host() != kHost) {
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    }
    const QString path = url.path();
    if (static const QRegularExpression own(QStringLiteral("^/([a-z]+\\.(html|js))$")); own.match(path).hasMatch()) {
      replyFile(job, kPageFiles + own.match(path).captured(1));
    } else if (static const QRegularExpression ruffle(QStringLiteral("^/ruffle/([A-Za-z0-9_.]+\\.(js|wasm))$"));
               ruffle.match(path).hasMatch()) {
      const QString name = ruffle.match(path).captured(1);
      if (name.startsWith(u'.')) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
      }
      replyFile(job, QDir(RuffleFolder()).filePath(name));
    } else if (static const QRegularExpression movie(QStringLiteral("^/movie/([0-9]{1,9})\\.swf$"));
               movie.match(path).hasMatch()) {
      const auto found = movies_.constFind(movie.match(path).captured(1).toInt());
      if (found == movies_.cend()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
      }
      reply(job, "application/x-shockwave-flash", *found);
    } else {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
  }

 private:
  static void replyFile(QWebEngineUrlRequestJob* job, const QString& path) {
    auto* file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    job->reply(MimeOf(path), file);
  }
  static void reply(QWebEngineUrlRequestJob* job, const QByteArray& mime, const QByteArray& bytes) {
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mime, buffer);
  }

  QHash<int, QByteArray> movies_;
};

// No request leaves the page's own scheme (and what the engine makes in memory).
class OwnSchemeOnly final : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    if (scheme != QString::fromLatin1(kScheme) && scheme != QStringLiteral("blob") &&
        scheme != QStringLiteral("data")) {
      info.block(true);
    }
  }
};

QWebEngineProfile& MovieProfile() {
  if (engine.profile == nullptr) {
    // Off the record: nothing of a movie is kept on disk.
    QWebEngineProfile* profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    engine.schemeHandler = new MovieSchemeHandler(profile);
    profile->installUrlSchemeHandler(kScheme, engine.schemeHandler);
    profile->setUrlRequestInterceptor(new OwnSchemeOnly(profile));
    engine.profile = profile;
  }
  return *engine.profile;
}

// The page stays on itself: it navigates nowhere but to its own address, opens no window, asks for nothing, and
// what its scripts write to the console goes nowhere.
class MoviePage final : public QWebEnginePage {
 public:
  MoviePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
              setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool isMainFrame) override {
    return isMainFrame && url == PageUrl(kPagePath);
  }
  QWebEnginePage* createWindow(WebWindowType /*type*/) override { return nullptr; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel /*level*/, const QString& /*message*/,
                                int /*line*/, const QString& /*source*/) override {}
  void javaScriptAlert(const QUrl& /*origin*/, const QString& /*text*/) override {}
  bool javaScriptConfirm(const QUrl& /*origin*/, const QString& /*text*/) override { return false; }
  bool javaScriptPrompt(const QUrl& /*origin*/, const QString& /*text*/, const QString& /*defaultValue*/,
                        QString* /*result*/) override {
    return false;
  }
};

// The web view over the movie player's place. It loads the page once, then gives it each movie by number and
// reads back, every 50 ms until Ruffle started or refused it, the state of that movie. However long the page or
// Ruffle takes to start, the movie waits for it (the movie player shows its progress view meanwhile); only the
// engine not starting or its render process ending ends the screens of the session.
class WebMovieScreen final : public MovieScreen {
 public:
  explicit WebMovieScreen(QWidget* parent) : MovieScreen(parent) {
    view_ = new QWebEngineView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);
    page_ = new MoviePage(&MovieProfile(), view_);
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadFinished, this, &WebMovieScreen::onPageLoaded);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int /*code*/) {
              if (status != QWebEnginePage::NormalTerminationStatus) {
                fail(pageReady_ ? QStringLiteral("the web engine's render process ended")
                                : QStringLiteral("the web engine did not start (its render process ended)"));
              }
            });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &WebMovieScreen::askState);
    page_->load(PageUrl(kPagePath));
  }

  ~WebMovieScreen() override {
    alive_.reset();
    if (engine.schemeHandler != nullptr && serial_ != 0) {
      engine.schemeHandler->forget(serial_);
    }
  }

  void showMovie(const PreparedMovie& movie, bool playing) override {
    movie_ = movie;
    reports_ = movie.reportsFrames;
    playing_ = playing;
    if (failed_) {
      emit refused(failure_);
      return;
    }
    serve(movie_.bytes);
    waiting_ = true;
    if (pageReady_) {
      giveMovie();
    }
  }

  void setPlaying(bool playing) override {
    playing_ = playing;
    if (pageReady_ && serial_ != 0) {
      page_->runJavaScript(playing ? QStringLiteral("amberfallMovie.setPlaying(true)")
                                   : QStringLiteral("amberfallMovie.setPlaying(false)"));
    }
  }

  // The movie given again, under a number of its own, so that nothing the page says of its last run counts; as
  // it was prepared for frame 0, with a jump at the end of its first frame for another.
  void goToFrame(int frame, bool playing) override {
    if (serial_ == 0 || failed_ || (frame > 0 && !reports_)) {
      return;
    }
    serve(frame > 0 ? StartingAt(ReportedMovie{movie_.bytes, movie_.jumpAt, {}, false}, frame) : movie_.bytes);
    playing_ = playing;
    if (pageReady_) {
      giveMovie();
    }
  }

 private:
  void serve(const QByteArray& bytes) {
    if (serial_ != 0) {
      engine.schemeHandler->forget(serial_);
    }
    serial_ = ++engine.lastSerial;
    engine.schemeHandler->setMovie(serial_, bytes);
  }

  void onPageLoaded(bool ok) {
    if (pageReady_ || failed_) {
      return;  // a navigation the page refused ends here too, leaving the page as it was
    }
    if (!ok) {
      fail(QStringLiteral("the web engine did not start (the movie page did not load)"));
      return;
    }
    pageReady_ = true;
    if (waiting_) {
      giveMovie();
    }
  }

  // Only numbers reach the page's script: the movie itself goes by its number through the scheme.
  void giveMovie() {
    page_->runJavaScript(QStringLiteral("amberfallMovie.show(%1, %2)")
                             .arg(serial_)
                             .arg(playing_ ? QStringLiteral("true") : QStringLiteral("false")));
    // A new movie is waited for, and a movie that reports its frames is asked for them as long as it is shown.
    if (waiting_ || reports_) {
      poll_.start();
    }
  }

  void askState() {
    const int serial = serial_;
    // The page answers what is pending even while it is destroyed with this screen: the answer then finds the
    // screen gone.
    page_->runJavaScript(QStringLiteral("window.amberfallMovie ? amberfallMovie.report() : null"),
                         [this, alive = std::weak_ptr<int>(alive_), serial](const QVariant& result) {
                           if (!alive.expired()) {
                             onState(serial, result);
                           }
                         });
  }

  // What the page tells is read as outside input: only a known state and figures in their ranges. The movie's own
  // scripts can trace a report too, so a frame read here is taken for no more than a frame number: at worst a
  // movie moves its own count, as it could by going to that frame itself.
  void onState(int serial, const QVariant& result) {
    const QVariantMap state = result.toMap();
    if (serial != serial_ || state.value(QStringLiteral("serial")).toInt() != serial) {
      return;
    }
    const QString what = state.value(QStringLiteral("state")).toString();
    if (!waiting_) {
      bool frameOk = false;
      const int frame = state.value(QStringLiteral("frame")).toInt(&frameOk);
      if (reports_ && what == QStringLiteral("started") && frameOk && frame >= 1 && frame <= 0xFFFF) {
        emit frameReached(frame - 1);
      }
      return;
    }
    if (what == QStringLiteral("refused")) {
      waiting_ = false;
      poll_.stop();
      emit refused(QStringLiteral("Ruffle cannot read it"));
    } else if (what == QStringLiteral("started")) {
      bool framesOk = false;
      const int frames = state.value(QStringLiteral("frames")).toInt(&framesOk);
      double rate = state.value(QStringLiteral("rate")).toDouble();
      if (!std::isfinite(rate) || rate < 0 || rate > 256) {
        rate = 0;
      }
      waiting_ = false;
      if (!framesOk || frames < 0 || frames > 0xFFFF) {
        poll_.stop();
        emit refused(QStringLiteral("Ruffle read no frame count"));
        return;
      }
      if (!reports_) {
        poll_.stop();
      }
      emit started(frames, rate, reports_);
      onState(serial, result);  // the frame it reached by now
    }
  }

  void fail(const QString& reason) {
    poll_.stop();
    pageReady_ = false;
    failed_ = true;
    failure_ = reason;
    EngineFails(reason);
    if (waiting_ || serial_ != 0) {
      waiting_ = false;
      emit refused(reason);
    }
  }

  QWebEngineView* view_;
  MoviePage* page_;
  QTimer poll_;
  PreparedMovie movie_;   // as the movie player gave it
  bool reports_ = false;  // given with its frame reports
  int serial_ = 0;
  bool pageReady_ = false;
  bool failed_ = false;
  QString failure_;  // why it failed
  bool waiting_ = false;  // a movie was given and Ruffle has not yet started or refused it
  bool playing_ = true;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // gone with the screen, before its widgets
};

MovieScreen* MakeWebMovieScreen(QWidget* parent) {
  if (engine.failed) {
    return nullptr;
  }
  if (!RuffleIsThere()) {
    // Said once; the folder is looked at again for the next movie.
    if (!engine.ruffleMissingLogged) {
      engine.ruffleMissingLogged = true;
      LogMovieLine(QStringLiteral("Movies are shown without their pictures: Ruffle's files are missing from %1")
                       .arg(RuffleFolder()));
    }
    return nullptr;
  }
  return new WebMovieScreen(parent);
}

}  // namespace

void PrepareMovieViews() {
  // A page whose view is hidden (a movie's, while Ruffle starts it) has its render process lowered in priority,
  // and on a busy machine that process then waits behind every other: the first picture came 22 s after the
  // movie beside six busy processes on four cores, 12 s with the priority kept. The engine's audio service, in
  // a process of its own, starts with the first sound context, which waited half a second for it; in this
  // process it is there at once. Flags already set come after these and win.
  QByteArray flags = "--disable-renderer-backgrounding --disable-features=AudioServiceOutOfProcess";
  if (const QByteArray set = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"); !set.isEmpty()) {
    flags += ' ' + set;
  }
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Not a local scheme: local pages may reach file addresses, this one reaches only its own origin.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine reports its graphics set-up on the terminal when it starts, nothing a player can act on;
  // QT_LOGGING_RULES still turns it back on.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  // The engine's sandbox cannot start in a process of the superuser (tests and CI run as root); a player's
  // program keeps it.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

namespace {

constexpr int kDrawnLookMs = 20;
constexpr int kDrawnLooks = 250;  // 5 s: a window the window manager never shows does not keep the engine back

// Starts the engine once every window shown has had its first picture, looking again every kDrawnLookMs until
// then: the start holds this thread for over half a second, and a window shown just before it stayed black all
// that time (the updater window, from its first show into its pass).
void StartEngineOnceDrawn(int looks) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  const bool waiting = std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
    return window->isVisible() && window->windowHandle() != nullptr && !window->windowHandle()->isExposed();
  });
  if (waiting && looks < kDrawnLooks) {
    QTimer::singleShot(kDrawnLookMs, QCoreApplication::instance(), [looks] { StartEngineOnceDrawn(looks + 1); });
    return;
  }
  if (!engine.failed && RuffleIsThere()) {
    MovieProfile();
  }
}

}  // namespace

void InstallMovieViews() {
  SetMovieScreenFactory(&MakeWebMovieScreen);
  // The engine itself starts once the program runs, ahead of the first movie: over half a second of this
  // thread's time (one and a half beside six busy processes) that a movie would otherwise wait for, for some
  // 50 MiB held meanwhile. Its render process and Ruffle, the bulk of a movie's memory, start only with a movie's screen.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { StartEngineOnceDrawn(0); });
}

QString RuffleFolder() {
  const QString set = qEnvironmentVariable("AMBERFALL_RUFFLE_DIR");
  return set.isEmpty() ? QStringLiteral(AMBERFALL_RUFFLE_DIR) : set;
}

bool RuffleIsThere() {
  const QDir folder(RuffleFolder());
  return folder.exists(QStringLiteral("ruffle.js")) &&
         !folder.entryList({QStringLiteral("core.ruffle.*.js")}, QDir::Files).isEmpty() &&
         !folder.entryList({QStringLiteral("*.wasm")}, QDir::Files).isEmpty();
}

}  // namespace platform
