#include "frontend/updater.h"

#include "core/connection.h"
#include "core/helpers.h"
#include "core/messages.h"
#include "core/settings.h"
#include "frontend/frmupdater.h"
#include "frontend/startclient.h"
#include "frontend/windowservices.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/numbers.h"
#include "platform/paths.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QWindow>

UpdaterAnswer UpdaterServer;
QList<std::int32_t> PendingDownloads;
QStringList MissingFiles;
QStringList FailedInstalls;

namespace {

std::uint32_t serverAnswerTimeoutMs = kDefaultServerAnswerTimeoutMs;
// How long the start waits for the window manager to show the updater window: one that never does holds nothing.
constexpr std::uint32_t kFirstShowWaitMs = 3000;
// Set when the server's "updater" answer has reached RunUpdate since StartUpdater asked for it.
bool answerArrived = false;
// A pass lets events run throughout; a second answer arriving meanwhile must not start a pass inside it.
bool passRunning = false;

class PassGuard {
 public:
  PassGuard() { passRunning = true; }
  ~PassGuard() { passRunning = false; }
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;
};

// Ends the program.
void ShowOfflineAndEnd() {
  platform::MsgBox(QStringLiteral("El servidor parece estar offline, el cliente se cerrara"), platform::vbOKOnly);
  GameDisplay().shutDown();
}

// Each file followed by CR LF.
QString FileLines(const QStringList& files) {
  QString text;
  for (const QString& file : files) {
    text += file + QStringLiteral("\r\n");
  }
  return text;
}

// The update list, fetched whole with a success status; false leaves no list behind.
bool FetchUpdateList() {
  frmUpdater& updater = frmUpdater::get();
  updater.Descargar = true;
  updater.objDownloader->setMaxBodySize(kMaxUpdateListBytes);
  updater.BeginDownload(kServerListName, kUpdateListFile.mid(1));
  updater.WaitWhileExecuting();
  updater.objDownloader->setMaxBodySize(platform::HttpTransfer::DefaultMaxBodyBytes);
  return updater.archivoDescargado;
}

}  // namespace

void SetServerAnswerTimeout(std::uint32_t ms) { serverAnswerTimeoutMs = ms; }

std::int32_t UpdaterNumber(const QString& text) {
  return platform::ToInt32(platform::LeadingNumber(text)).value_or(0);
}

std::optional<QString> UpdateTargetPath(const QString& folder, const QString& name) {
  if (!platform::IsSafeFileName(name)) {
    return std::nullopt;
  }
  QString relative = folder;
  relative.replace(u'/', u'\\');
  if (relative.startsWith(u'\\')) {
    return std::nullopt;
  }
  QString path;
  for (const QString& part : relative.split(u'\\', Qt::SkipEmptyParts)) {
    if (!platform::IsSafeFileName(part)) {
      return std::nullopt;
    }
    path += u'\\' + part;
    // A link would take the file somewhere else; a folder that does not exist yet is made by the download.
    const QFileInfo info(platform::ResolvePath(path));
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
      return std::nullopt;
    }
  }
  return platform::ResolvePath(path + u'\\' + name);
}

QString ReadInstalledInfo(const QString& key, const QString& section) {
  return ReadIni(section, key, kInstalledInfoFile);
}

QString ReadServerFileInfo(const QString& key, std::int32_t n) {
  return ReadIni(QStringLiteral("Archivo") + QString::number(n), key, kUpdateListFile);
}

void Main() {
  // A first run has no settings file yet: without the defaults there would be no server address to ask.
  if (!SettingsFileExists()) {
    WriteDefaultSettings();
  }
  frmUpdater& updater = frmUpdater::get();
  updater.lblFileName->setCaption(QString());
  updater.lblFileProg->setCaption(QString());
  updater.lblEstado->setCaption(QString());
  updater.objProgreso->trySetValue(0);
  updater.show();
  // Drawn before the work that follows holds this thread (the game window loads before the connection is made):
  // until the window manager shows it, it is a black frame on the screen.
  platform::WaitUntil(
      [&updater] { return updater.windowHandle() != nullptr && updater.windowHandle()->isExposed(); },
      kFirstShowWaitMs);
  StartUpdater();
}

void StartUpdater() {
  frmUpdater& updater = frmUpdater::get();
  updater.objDownloader->cancel();
  updater.lblEstado->setCaption(QStringLiteral("Conectando..."));
  InitConnectionSettings();
  if (!ConnectToServer()) {
    ShowOfflineAndEnd();
    return;
  }
  updater.WaitWhileExecuting();
  answerArrived = false;
  SendGetUpdaterServer();
  // The answer may already have been handled while the message went out; the pass owns the window then.
  if (!answerArrived) {
    updater.lblEstado->setCaption(QStringLiteral("Iniciando actualizador..."));
  }
  // A server that closes the connection or stays silent will never tell where the updates are.
  platform::WaitUntil([] { return answerArrived || !IsConnected(); }, serverAnswerTimeoutMs);
  if (!answerArrived) {
    ShowOfflineAndEnd();
  }
}

void RunUpdate(const QString& baseUrl, std::int16_t continueWithoutInfo, std::int16_t continueOnFailures,
               std::int16_t waitForButton) {
  answerArrived = true;
  if (passRunning) {
    return;
  }
  const PassGuard guard;
  UpdaterServer = UpdaterAnswer{baseUrl, continueWithoutInfo, continueOnFailures, waitForButton};
  // The list belongs to one pass; what an interrupted one left behind must not stand in for it.
  QFile::remove(platform::ResolvePath(kUpdateListFile));

  frmUpdater& updater = frmUpdater::get();
  if (!UpdaterServer.UpdaterBaseUrl.trimmed().isEmpty() && updater.RemoteFileExists(kServerListName) &&
      FetchUpdateList()) {
    BuildDownloadList();
    updater.DownloadFiles();
    return;
  }
  updater.lblEstado->setCaption(QStringLiteral("Finalizado con errores"));
  if (UpdaterServer.UpdaterContinueWithoutInfo == 0) {
    platform::MsgBox(
        QStringLiteral("El actualizador no pudo encontrar el archivo de informacion. Intente de nuevo mas tarde"),
        platform::vbOKOnly);
    GameDisplay().shutDown();
    return;
  }
  if (UpdaterServer.UpdaterWaitForButton != 0) {
    updater.Command1->show();
  } else {
    StartClient();
  }
}

void BuildDownloadList() {
  PendingDownloads.clear();
  MissingFiles.clear();
  FailedInstalls.clear();
  const std::int32_t count =
      std::min(UpdaterNumber(ReadIni(QStringLiteral("ServerInfo"), QStringLiteral("Archivos"), kUpdateListFile)),
               kMaxListedFiles);
  for (std::int32_t n = 1; n <= count; ++n) {
    const QString nombre = ReadServerFileInfo(QStringLiteral("Nombre"), n);
    const QString carpetaHost = ReadServerFileInfo(QStringLiteral("CarpetaHost"), n);
    const QString carpeta = ReadServerFileInfo(QStringLiteral("Carpeta"), n);
    const std::int32_t installed =
        UpdaterNumber(ReadInstalledInfo(QStringLiteral("Version"), carpeta + u'\\' + nombre));
    const std::int32_t offered = UpdaterNumber(ReadServerFileInfo(QStringLiteral("Version"), n));
    if (installed >= offered) {
      continue;
    }
    const QString remote = carpetaHost + u'/' + nombre;
    // A name that would be written outside the program folder is never asked for.
    if (!UpdateTargetPath(carpeta, nombre)) {
      FailedInstalls.append(remote);
    } else if (frmUpdater::get().RemoteFileExists(remote)) {
      PendingDownloads.append(n);
    } else {
      MissingFiles.append(remote);
    }
  }
}

void FinishUpdate() {
  QFile::remove(platform::ResolvePath(kUpdateListFile));
  frmUpdater& updater = frmUpdater::get();
  updater.objProgreso->hide();
  updater.lblFileName->setCaption(QString());
  updater.lblFileProg->setCaption(QString());
  updater.lblFileNum->setCaption(QString());
  updater.lblEstado->setCaption(QStringLiteral("ACTUALIZADO!"));
  updater.txtDesc->setText(QString());
  if (!MissingFiles.isEmpty() || !FailedInstalls.isEmpty()) {
    QString report;
    if (!MissingFiles.isEmpty()) {
      report += QStringLiteral("Los siguientes archivos no existen en el servidor web, no han sido descargados:\r\n") +
                ListFailedFiles();
    }
    if (!FailedInstalls.isEmpty()) {
      report += QStringLiteral(
                    "Los siguientes archivos no se pudieron descargar o descomprimir, no han sido instalados:\r\n") +
                FileLines(FailedInstalls);
    }
    // The whole list however long: the player reads it to its end to see which files failed.
    updater.txtDesc->setWholeText(report);
    updater.lblEstado->setCaption(QString::number(MissingFiles.size() + FailedInstalls.size()) +
                                  QStringLiteral(" archivos fallaron"));
    // The list stays in the window behind the box, so the player can see which files kept the game from starting.
    if (UpdaterServer.UpdaterContinueOnFailures == 0) {
      platform::MsgBox(QStringLiteral("Algunos archivos no se pudieron actualizar, el cliente se cerrara"),
                       platform::vbOKOnly);
      GameDisplay().shutDown();
      return;
    }
  }
  if (UpdaterServer.UpdaterWaitForButton != 0) {
    updater.Command1->show();
  } else {
    StartClient();
  }
}

QString ListFailedFiles() { return FileLines(MissingFiles); }
