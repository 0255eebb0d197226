#include "platform/httptransfer.h"

#include <algorithm>
#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {

bool IsWebUrl(const QUrl& url) {
  const QString scheme = url.scheme();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Qt reports an HTTP error status as a reply error too; these codes come only from a status that arrived with
// its whole body, unlike the transport errors (a dropped connection, a timeout, a TLS failure).
bool IsStatusError(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
      return true;
    default:
      return false;
  }
}

}  // namespace

HttpTransfer::HttpTransfer(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), watchdog_(new QTimer(this)) {
  watchdog_->setSingleShot(true);
  QObject::connect(watchdog_, &QTimer::timeout, this, &HttpTransfer::onWatchdog);
}

HttpTransfer::~HttpTransfer() {
  // The manager deletes a running reply after this object's members are gone, which ends its request; it must not
  // call back.
  if (reply_ != nullptr) {
    reply_->disconnect(this);
  }
}

bool HttpTransfer::execute(const QString& url) {
  cancel();
  const QUrl target(url.trimmed());
  if (!IsWebUrl(target)) {
    error_ = QStringLiteral("not an http or https address: %1").arg(url);
    return false;
  }
  executing_ = true;
  redirectsLeft_ = maxRedirects_;
  startRequest(target);
  return true;
}

void HttpTransfer::cancel() {
  ++generation_;
  watchdog_->stop();
  dropReply();
  clearResponse();
  error_.clear();
  executing_ = false;
}

void HttpTransfer::startRequest(const QUrl& url) {
  QNetworkRequest request(url);
  // Redirects are ours to check (scheme, hops). HTTP/1.1 keeps the status line and its reason phrase, which
  // the updater reads ("404 Not Found"). Asking for the identity encoding keeps the body the server's exact
  // bytes: Qt would otherwise ask for gzip and hand over an unpacked body that no longer matches
  // Content-Length.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setRawHeader("Accept-Encoding", "identity");
  reply_ = manager_->get(request);
  QObject::connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onMetaDataChanged);
  QObject::connect(reply_, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
  QObject::connect(reply_, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
  QObject::connect(reply_, &QNetworkReply::requestSent, this, [this] { watchdog_->start(idleTimeoutMs_); });
  watchdog_->start(connectTimeoutMs_);
}

void HttpTransfer::captureHeaders() {
  statusCode_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QByteArray reason = reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
  statusLine_ = "HTTP/1.1 " + QByteArray::number(statusCode_);
  if (!reason.isEmpty()) {
    statusLine_ += ' ' + reason;
  }
  headers_ = reply_->rawHeaderPairs();
}

void HttpTransfer::onMetaDataChanged() {
  watchdog_->start(idleTimeoutMs_);
  captureHeaders();
  bool announced = false;
  const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
  if (announced && length > maxBodyBytes_) {
    fail(QStringLiteral("the response announces %1 bytes, more than the limit of %2").arg(length).arg(maxBodyBytes_));
  }
}

void HttpTransfer::onReadyRead() {
  watchdog_->start(idleTimeoutMs_);
  body_.append(reply_->readAll());
  if (body_.size() > maxBodyBytes_) {
    fail(QStringLiteral("the response is longer than the limit of %1 bytes").arg(maxBodyBytes_));
  }
}

void HttpTransfer::onFinished() {
  watchdog_->stop();
  body_.append(reply_->readAll());
  const QNetworkReply::NetworkError error = reply_->error();
  const bool answered = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  if (!answered || (error != QNetworkReply::NoError && !IsStatusError(error))) {
    fail(reply_->errorString());
    return;
  }
  captureHeaders();
  // Qt may report an error status before it notices that the connection dropped in the middle of the body, so
  // the announced length is checked here as well.
  bool announced = false;
  const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
  if (announced && body_.size() < length) {
    fail(QStringLiteral("the connection ended after %1 of %2 bytes").arg(body_.size()).arg(length));
    return;
  }
  if (body_.size() > maxBodyBytes_) {
    fail(QStringLiteral("the response is longer than the limit of %1 bytes").arg(maxBodyBytes_));
    return;
  }
  const QVariant location = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute);
  if (statusCode_ >= 300 && statusCode_ <= 399 && location.isValid()) {
    const QUrl from = reply_->url();
    const QUrl to = from.resolved(location.toUrl());
    if (!IsWebUrl(to)) {
      fail(QStringLiteral("redirect to a refused address: %1").arg(to.toString()));
    } else if (from.scheme() == u"https" && to.scheme() == u"http") {
      fail(QStringLiteral("redirect from https to http: %1").arg(to.toString()));
    } else if (redirectsLeft_ <= 0) {
      fail(QStringLiteral("too many redirects"));
    } else {
      --redirectsLeft_;
      dropReply();
      clearResponse();
      startRequest(to);
    }
    return;
  }
  complete_ = true;
  dropReply();
  finish(icResponseCompleted);
}

void HttpTransfer::onWatchdog() {
  fail(QStringLiteral("the server did not answer in time"));
}

void HttpTransfer::fail(const QString& reason) {
  watchdog_->stop();
  dropReply();
  // What arrived of the body is not the file; only the headers stay, for the log.
  body_.clear();
  bodyRead_ = 0;
  complete_ = false;
  error_ = reason;
  finish(icError);
}

void HttpTransfer::finish(int state) {
  const std::uint64_t generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation, state] {
        if (generation != generation_) {
          return;
        }
        // Cleared before the event runs: a handler that pumps events must not hold up a wait for the end of
        // this request, which could only return after the handler did.
        executing_ = false;
        emit stateChanged(state);
      },
      Qt::QueuedConnection);
}

void HttpTransfer::dropReply() {
  QNetworkReply* reply = std::exchange(reply_, nullptr);
  if (reply == nullptr) {
    return;
  }
  reply->disconnect(this);
  // Not aborted: abort() reports an error of its own, and a reply whose connection failed meanwhile reports that
  // too, a second error that Qt refuses with a warning on the terminal. Deleting it ends its request quietly.
  // This may run inside one of the reply's own signals, and deleteLater() would wait for the main loop, which
  // the updater's nested waits never reach; a queued call runs from any event pump.
  QPointer<QNetworkReply> doomed(reply);
  QMetaObject::invokeMethod(this, [doomed] { delete doomed.data(); }, Qt::QueuedConnection);
}

void HttpTransfer::clearResponse() {
  complete_ = false;
  statusCode_ = 0;
  statusLine_.clear();
  headers_.clear();
  body_.clear();
  bodyRead_ = 0;
}

QString HttpTransfer::responseHeaders() const {
  if (statusLine_.isEmpty()) {
    return {};
  }
  QByteArray text = statusLine_ + "\r\n";
  for (const auto& [name, value] : headers_) {
    text += name + ": " + value + "\r\n";
  }
  return QString::fromLatin1(text);
}

QString HttpTransfer::responseHeader(const QString& name) const {
  const QByteArray wanted = name.toLatin1();
  for (const auto& [key, value] : headers_) {
    if (key.compare(wanted, Qt::CaseInsensitive) == 0) {
      return QString::fromLatin1(value);
    }
  }
  return {};
}

QByteArray HttpTransfer::getChunk(qsizetype maxBytes) {
  if (!complete_ || maxBytes <= 0 || bodyRead_ >= body_.size()) {
    return {};
  }
  const qsizetype n = std::min(maxBytes, body_.size() - bodyRead_);
  QByteArray piece = body_.sliced(bodyRead_, n);
  bodyRead_ += n;
  return piece;
}

}  // namespace platform
