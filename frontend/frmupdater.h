#pragma once

#include "platform/httptransfer.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/picturebox.h"
#include "platform/progressbar.h"
#include "platform/textbox.h"

#include <cstdint>

// The updater window and the machinery of the update pass: one HTTP request at a time, the download of a
// response's body into its file, the existence check, the per-file download loop, and the "Abrir Juego" button.
class frmUpdater : public platform::LoadedForm<frmUpdater, platform::PictureBox> {
  Q_OBJECT
  friend class platform::LoadedForm<frmUpdater, platform::PictureBox>;

 public:
  platform::HttpTransfer* objDownloader;
  platform::ProgressBar* objProgreso;
  platform::Label* lblFileName;
  platform::Label* lblFileProg;
  platform::Label* lblFileNum;
  platform::Label* lblEstado;
  platform::TextBox* txtDesc;
  platform::Label* Command1;  // "Abrir Juego"

  // Full address of the current request.
  QString archivoDescargando;
  // Absolute path that a download writes.
  QString descargarEn;
  // True: download the body; false: existence check only.
  bool Descargar = false;
  // Answer of the last existence check.
  bool archivoExiste = false;
  // Whether the last download put its file in place: a whole body with a success status, written in full.
  bool archivoDescargado = false;

  // Starts a GET of the base address + "/" + `remote` and returns at once. The download writes program folder +
  // `local` (the last part of `remote` when `local` is blank).
  void BeginDownload(const QString& remote, const QString& local);
  // Runs one existence check to its end.
  bool RemoteFileExists(const QString& remote);
  // Lets events run while a request is on.
  void WaitWhileExecuting();
  // Downloads, unpacks and records every file of PendingDownloads, then FinishUpdate.
  void DownloadFiles();

 protected:
  void paintDesignedLook(QPainter& painter) override;

 private:
  frmUpdater();

  void objDownloader_StateChanged(int state);
  void receiveBody();
  void Command1_Click();

  // Expected body size of the current download, at least 1024.
  std::int32_t TotalBytes = 0;
  // The button starts the client once, however often it is clicked.
  bool clientStarted_ = false;
};
