#include "frontend/frmupdater.h"

#include "core/helpers.h"
#include "frontend/designedlook.h"
#include "frontend/startclient.h"
#include "frontend/updater.h"
#include "platform/controlname.h"
#include "platform/eventpump.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/rararchive.h"
#include "platform/tickcount.h"
#include "platform/windowframe.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 320;
constexpr qsizetype kPieceBytes = 1024;
// How often events run while an archive unpacks: often enough for the window to follow, rarely enough that
// archives of many small entries are not slowed.
constexpr std::uint32_t kEventsEveryMs = 20;
constexpr std::uint32_t kLabelColour = 0x4FB8F0;  // RGB(240, 184, 79), red in the low byte
constexpr std::uint32_t kWhite = 0xFFFFFF;
const QColor kBackground(64, 64, 64);

// A downloaded file comes into place whole or not at all: it is written under a temporary name beside its
// target and renamed over it only when every byte was written. The temporary name is our own, never the
// server's, and is created new, so nothing that already lies there (a link among them) is written through.
class DownloadFile {
 public:
  explicit DownloadFile(QString target) : target_(std::move(target)) {
    const QString folder = QFileInfo(target_).absolutePath();
    temporary_.setFileName(folder + QStringLiteral("/.download-") +
                           QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".part"));
    created_ = temporary_.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    // Downloaded files are data: nobody may run them.
    ok_ = created_ && temporary_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
  ~DownloadFile() {
    if (created_ && !committed_) {
      temporary_.close();
      temporary_.remove();
    }
  }
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  void write(const QByteArray& piece) { ok_ = ok_ && temporary_.write(piece) == piece.size(); }

  // Puts the file in place; false (and the older file untouched) when any write failed.
  bool commit() {
    ok_ = ok_ && temporary_.flush();
    temporary_.close();
    ok_ = ok_ && temporary_.error() == QFileDevice::NoError && IsInsideProgramFolder(temporary_.fileName());
    // rename() replaces an older file, or a link of that name, never what a link points to.
    ok_ = ok_ && std::rename(QFile::encodeName(temporary_.fileName()).constData(),
                             QFile::encodeName(target_).constData()) == 0;
    committed_ = ok_;
    return ok_;
  }

 private:
  static bool IsInsideProgramFolder(const QString& path) {
    const QString root = QFileInfo(platform::ProgramFolder()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && !folder.isEmpty() && (folder == root || folder.startsWith(root + u'/'));
  }

  QString target_;
  QFile temporary_;
  bool created_ = false;
  bool committed_ = false;
  bool ok_ = false;
};

platform::Label* Caption(QWidget* parent, const QRect& area, std::uint32_t colour) {
  auto* label = new platform::Label(parent);
  label->setGeometry(area);
  label->setForeColor(colour);
  return label;
}

// One line, whatever the archive's entry names hold.
void SayNotUnpacked(const QString& remote, QString why) {
  for (QChar& c : why) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      c = u' ';
    }
  }
  qWarning("update %s was not installed, kept for the next pass: %s", qPrintable(remote),
           qPrintable(why.isEmpty() ? QStringLiteral("the archive could not be unpacked") : why));
}

int KiloBytes(qint64 bytes) { return static_cast<int>(platform::RoundHalfEven(static_cast<double>(bytes) / 1024.0)); }

}  // namespace

frmUpdater::frmUpdater() {
  // A fixed border and a caption, but no control box: the pass cannot be closed from here.
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .controlBox = false,
                             .minButton = false,
                             .maxButton = false,
                             .startUp = platform::StartUp::CenterScreen}, {kWidth, kHeight});
  setWindowTitle(QStringLiteral("Actualizador"));
  QPalette p = palette();
  p.setColor(QPalette::Window, kBackground);
  setPalette(p);
  setAutoFillBackground(true);
  CenterOnScreen(*this);

  objDownloader = new platform::HttpTransfer(this);
  SET_CONTROL(lblFileName, Caption(this, QRect(24, 58, 372, 18), kLabelColour));
  NEW_CONTROL(objProgreso, this)->setGeometry(24, 80, 372, 16);
  QPalette bar = objProgreso->palette();
  bar.setColor(QPalette::Base, QColor(40, 40, 40));
  bar.setColor(QPalette::Highlight, QColor(196, 142, 52));
  objProgreso->setPalette(bar);
  SET_CONTROL(lblFileProg, Caption(this, QRect(24, 100, 186, 18), kLabelColour));
  SET_CONTROL(lblFileNum, Caption(this, QRect(210, 100, 186, 18), kWhite));
  lblFileNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SET_CONTROL(lblEstado, Caption(this, QRect(24, 124, 372, 20), kLabelColour));
  lblEstado->setAlignment(Qt::AlignCenter);
  NEW_CONTROL(txtDesc, this)->setGeometry(24, 150, 372, 112);
  txtDesc->setReadOnly(true);
  txtDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette text = txtDesc->palette();
  text.setColor(QPalette::Base, QColor(40, 40, 40));
  text.setColor(QPalette::Text, QColor(236, 226, 204));
  txtDesc->setPalette(text);
  NEW_CONTROL(Command1, QStringLiteral("Abrir Juego"), this);
  Command1->setHotArea(true);
  Command1->setGeometry(150, 272, 120, 32);
  Command1->hide();

  connect(objDownloader, &platform::HttpTransfer::stateChanged, this, [this](int state) {
    objDownloader_StateChanged(state);
  });
  connect(Command1, &platform::Label::click, this, [this] { Command1_Click(); });

  if (FileExists(QStringLiteral("GUI\\Updater.jpg"))) {
    platform::LoadSkinFile(*this, QStringLiteral("GUI\\Updater.jpg"));
  }
}

void frmUpdater::paintDesignedLook(QPainter& p) {
  p.fillRect(rect(), kBackground);
  p.setPen(QPen(QColor(196, 158, 84), 2));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  p.fillRect(QRect(12, 46, width() - 24, 104), QColor(52, 52, 52));
  p.setPen(QColor(96, 96, 96));
  p.drawRect(QRect(12, 46, width() - 25, 103));
  QFont title = font();
  title.setPointSize(15);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(240, 184, 79));
  p.drawText(QRect(0, 8, width(), 32), Qt::AlignCenter, QStringLiteral("Actualizador"));
}

void frmUpdater::BeginDownload(const QString& remote, const QString& local) {
  const QString file = local.trimmed().isEmpty() ? GetLastPart(remote, QStringLiteral("/")) : local;
  archivoDescargando = UpdaterServer.UpdaterBaseUrl + u'/' + remote;
  descargarEn = platform::ResolvePath(file);
  archivoDescargado = false;
  objDownloader->execute(archivoDescargando);
}

bool frmUpdater::RemoteFileExists(const QString& remote) {
  Descargar = false;
  // A request that ends without a response (no server, a timeout) answers no, never the previous file's answer.
  archivoExiste = false;
  BeginDownload(remote, QString());
  WaitWhileExecuting();
  return archivoExiste;
}

void frmUpdater::WaitWhileExecuting() {
  // Every request ends by itself (the transfer's timeouts and body bound); the bound here only keeps each
  // sleep short.
  while (objDownloader->stillExecuting()) {
    platform::WaitUntil([this] { return !objDownloader->stillExecuting(); }, 60'000);
  }
}

void frmUpdater::objDownloader_StateChanged(int state) {
  if (state != platform::HttpTransfer::icResponseCompleted) {
    return;
  }
  if (!Descargar) {
    lblEstado->setCaption(QStringLiteral("Comprobando existencia..."));
    archivoExiste = !objDownloader->responseHeaders().contains(QStringLiteral("404 Not Found"));
    return;
  }
  receiveBody();
}

void frmUpdater::receiveBody() {
  lblEstado->setCaption(QStringLiteral("Descargando archivo..."));
  lblFileName->setCaption(GetLastPart(archivoDescargando, QStringLiteral("/")));
  const QString announced = objDownloader->responseHeader(QStringLiteral("Content-length"));
  TotalBytes = platform::ToInt32(platform::LeadingNumber(announced)).value_or(0);
  // An error page is the server's answer, not the file.
  if (!objDownloader->succeeded()) {
    return;
  }

  QByteArray piece = objDownloader->getChunk(kPieceBytes);
  TotalBytes = std::max<std::int32_t>(TotalBytes, kPieceBytes);
  platform::DoEvents();
  bool done = piece.isEmpty();
  objProgreso->setMax(TotalBytes);
  objProgreso->trySetValue(0);
  // Every piece counts, the first one too, so that a body read whole ends at its size and a full bar. A sum
  // beyond the maximum is refused and the bar keeps its value.
  const auto count = [this](qsizetype bytes) {
    const qint64 sum = qint64{objProgreso->value()} + bytes;
    objProgreso->trySetValue(static_cast<int>(std::min<qint64>(sum, std::numeric_limits<int>::max())));
  };
  count(piece.size());

  DownloadFile file(descargarEn);
  while (!done) {
    file.write(piece);
    piece = objDownloader->getChunk(kPieceBytes);
    platform::DoEvents();
    count(piece.size());
    if (objProgreso->value() < kPieceBytes) {
      objProgreso->trySetValue(kPieceBytes);
    }
    lblFileProg->setCaption(
        QStringLiteral("%1 / %2 KB").arg(KiloBytes(objProgreso->value())).arg(KiloBytes(TotalBytes)));
    if (piece.isEmpty()) {
      done = true;
      lblEstado->setCaption(QStringLiteral("Archivo descargado correctamente"));
    }
  }
  // Something run among the events may have cancelled or replaced the request; then the body read is not whole.
  archivoDescargado = objDownloader->isComplete() && objDownloader->getChunk(1).isEmpty() && file.commit();
}

void frmUpdater::DownloadFiles() {
  Descargar = true;
  // A copy: events run during every download, and the pass's lists must not change under this loop.
  const QList<std::int32_t> pending = PendingDownloads;
  for (qsizetype k = 0; k < pending.size(); ++k) {
    const std::int32_t n = pending[k];
    const QString nombre = ReadServerFileInfo(QStringLiteral("Nombre"), n);
    const QString carpeta = ReadServerFileInfo(QStringLiteral("Carpeta"), n);
    const QString carpetaHost = ReadServerFileInfo(QStringLiteral("CarpetaHost"), n);
    const std::int32_t version = UpdaterNumber(ReadServerFileInfo(QStringLiteral("Version"), n));
    const QString descripcion = ReadServerFileInfo(QStringLiteral("Descripcion"), n);
    const QString remote = carpetaHost + u'/' + nombre;

    txtDesc->setText(QString(descripcion).replace(QStringLiteral("[[nl]]"), QStringLiteral("\r\n")));
    const std::optional<QString> target = UpdateTargetPath(carpeta, nombre);
    if (!target) {
      FailedInstalls.append(remote);
      continue;
    }
    const QString folder = QFileInfo(*target).absolutePath();
    if (!QFileInfo(folder).isDir()) {
      QDir().mkdir(folder);
    }
    lblFileNum->setCaption(QStringLiteral("Archivo %1 de %2").arg(k + 1).arg(pending.size()));
    BeginDownload(remote, carpeta + u'\\' + nombre);
    WaitWhileExecuting();

    bool installed = archivoDescargado;
    // Only the lower-case extension is unpacked, as the archives have always been named.
    if (installed && GetFileExtension(*target) == u"rar") {
      lblEstado->setCaption(QStringLiteral("Descomprimiendo archivo..."));
      // Events run while the archive unpacks, as during its download: the window stays drawn and answers.
      std::uint32_t lastEvents = platform::TickCount();
      const platform::ExtractResult extraction =
          platform::ExtractArchive(*target, folder, platform::DefaultMaxExtractBytes, [&lastEvents] {
            if (platform::TicksBetween(lastEvents, platform::TickCount()) >= kEventsEveryMs) {
              platform::DoEvents();
              lastEvents = platform::TickCount();
            }
          });
      installed = extraction.success;
      // An archive that did not unpack whole stays, so that what went wrong can be seen and the next pass tries it
      // again; the player sees it among the failed files, the reason goes to the terminal.
      if (installed) {
        QFile::remove(*target);
      } else {
        SayNotUnpacked(remote, extraction.error);
      }
    }
    if (!installed) {
      FailedInstalls.append(remote);
      continue;
    }
    const QString section = carpeta + u'\\' + nombre;
    WriteIni(section, QStringLiteral("Nombre"), nombre, kInstalledInfoFile);
    WriteIni(section, QStringLiteral("Carpeta"), carpeta, kInstalledInfoFile);
    WriteIni(section, QStringLiteral("Version"), QString::number(version), kInstalledInfoFile);
    WriteIni(section, QStringLiteral("Descripcion"), descripcion, kInstalledInfoFile);
  }
  FinishUpdate();
}

void frmUpdater::Command1_Click() {
  // The start-up lets events run, so a second click could otherwise start it again inside the first.
  if (clientStarted_) {
    return;
  }
  clientStarted_ = true;
  Command1->hide();
  StartClient();
}
