#pragma once

#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUrl;

namespace platform {

// The stand-in for the Internet transfer control: one HTTP GET at a time, the response's status line and
// headers, the body read in pieces, a still-executing test, cancel, and a state-change event that carries the
// control's state numbers.
//
// Every request ends in exactly one of two states, raised from a queued call (never inside a Qt network
// signal, so a handler may pump events, start the next request or cancel): icResponseCompleted when a whole
// HTTP response arrived, whatever its status (a "404 Not Found" page is a completed response), and icError
// when none did (refused connection, timeout, a connection dropped in the middle of the body, a refused
// redirect, a body above the bound). stillExecuting() holds until that state is raised. The body can be read
// only from a completed response, so a cut-off download is never mistaken for a whole one; succeeded() tells a
// completed 2xx response from an error page.
class HttpTransfer : public QObject {
  Q_OBJECT

 public:
  // The control's state numbers that the updater compares.
  enum StateConstant : int {
    icError = 11,
    icResponseCompleted = 12,
  };

  static constexpr int DefaultConnectTimeoutMs = 15'000;
  static constexpr int DefaultIdleTimeoutMs = 30'000;
  static constexpr std::int64_t DefaultMaxBodyBytes = std::int64_t{512} << 20;
  static constexpr int DefaultMaxRedirects = 5;

  explicit HttpTransfer(QObject* parent = nullptr);
  ~HttpTransfer() override;

  // Until the request is on the wire (name lookup, connection, TLS).
  void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
  int connectTimeout() const { return connectTimeoutMs_; }
  // Longest silence of the server once the request was sent.
  void setIdleTimeout(int ms) { idleTimeoutMs_ = ms; }
  int idleTimeout() const { return idleTimeoutMs_; }
  void setMaxBodySize(std::int64_t bytes) { maxBodyBytes_ = bytes; }
  std::int64_t maxBodySize() const { return maxBodyBytes_; }
  void setMaxRedirects(int hops) { maxRedirects_ = hops; }
  int maxRedirects() const { return maxRedirects_; }

  // Starts a GET of `url` and returns at once; any earlier request is cancelled first. Only http and https
  // addresses are fetched: anything else is refused here, returns false and raises no state.
  bool execute(const QString& url);
  bool stillExecuting() const { return executing_; }
  // Ends the current request; no state is raised for it, and what it received is forgotten.
  void cancel();

  // The HTTP status of the response, 0 when no response arrived.
  int statusCode() const { return statusCode_; }
  // The status line and every header as received, each line ended by CR LF ("" when no response arrived).
  QString responseHeaders() const;
  // One header's value; the name matches without regard to case. "" when missing.
  QString responseHeader(const QString& name) const;
  // The next piece of a completed response's body, at most `maxBytes` long; empty at the end of the body and
  // whenever no completed response is at hand.
  QByteArray getChunk(qsizetype maxBytes = 1024);

  // Whether the whole response arrived (any status).
  bool isComplete() const { return complete_; }
  // Whether the whole response arrived with a 2xx status.
  bool succeeded() const { return complete_ && statusCode_ >= 200 && statusCode_ <= 299; }
  // Why the last request failed, for the log; "" when it did not.
  QString errorText() const { return error_; }

 signals:
  void stateChanged(int state);

 private:
  void startRequest(const QUrl& url);
  void captureHeaders();
  void onMetaDataChanged();
  void onReadyRead();
  void onFinished();
  void onWatchdog();
  void fail(const QString& reason);
  void finish(int state);
  void dropReply();
  void clearResponse();

  QNetworkAccessManager* manager_;
  QNetworkReply* reply_ = nullptr;
  // Armed with the connect timeout when a request starts, then with the idle timeout after the request went
  // out and after every piece that arrives.
  QTimer* watchdog_;

  int connectTimeoutMs_ = DefaultConnectTimeoutMs;
  int idleTimeoutMs_ = DefaultIdleTimeoutMs;
  std::int64_t maxBodyBytes_ = DefaultMaxBodyBytes;
  int maxRedirects_ = DefaultMaxRedirects;

  bool executing_ = false;
  bool complete_ = false;
  int redirectsLeft_ = 0;
  int statusCode_ = 0;
  QByteArray statusLine_;
  QList<QPair<QByteArray, QByteArray>> headers_;
  QByteArray body_;
  qsizetype bodyRead_ = 0;
  QString error_;
  // Each request has its own number, so that a state queued for an earlier one does nothing to a later one.
  std::uint64_t generation_ = 0;
};

}  // namespace platform
