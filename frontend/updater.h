#pragma once

// The program's start and the update pass: the client asks the game server where the update web server is,
// fetches the list of files from it, downloads and unpacks what is newer than the installed copies, records
// what it installed and then starts the client, waits for "Abrir Juego", or ends the program.

#include <cstdint>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// Where the update files lie and how the pass ends, as the server's "updater" answer gave them.
struct UpdaterAnswer {
  // Every request is this address, "/", then a path relative to it.
  QString UpdaterBaseUrl;
  // 0: a missing update list ends the program with a message; otherwise the client starts without updating.
  std::int16_t UpdaterContinueWithoutInfo = 0;
  // 0: files missing on the server or not installed end the program, once the player has been told; otherwise
  // they are listed and the pass goes on.
  std::int16_t UpdaterContinueOnFailures = 0;
  // Not 0: the updater window waits for "Abrir Juego"; 0: the client starts at once.
  std::int16_t UpdaterWaitForButton = 0;
};

// The answer of the pass that runs, or ran last.
extern UpdaterAnswer UpdaterServer;

// The section numbers n of the list's "Archivo<n>" whose files the pass downloads, in list order.
extern QList<std::int32_t> PendingDownloads;
// The newer files that the server does not have, each as its folder on the server + "/" + its name.
extern QStringList MissingFiles;
// The newer files the pass could not install, named the same way: refused by name, or not downloaded or
// unpacked whole.
extern QStringList FailedInstalls;

// The update list as the pass keeps it, the record of the installed files, and the list's name on the server.
inline const QString kUpdateListFile = QStringLiteral("\\tmpUpdater.ini");
inline const QString kInstalledInfoFile = QStringLiteral("\\UpdaterInfo.ini");
inline const QString kServerListName = QStringLiteral("UpdaterServ.ini");

// An update list larger than this is not taken: every entry is read from the file one key at a time.
inline constexpr std::int64_t kMaxUpdateListBytes = std::int64_t{1} << 20;
// The pass looks at no more entries than this, whatever the list's count says.
inline constexpr std::int32_t kMaxListedFiles = 10'000;
// How long StartUpdater waits for the server's "updater" answer before it counts the server as offline.
inline constexpr std::uint32_t kDefaultServerAnswerTimeoutMs = 15'000;

// The program's start: the first-run settings, the updater window, and StartUpdater. The program then lives
// on in the window's events; the pass runs when the server's answer arrives.
void Main();

// Connects to the game server and asks it where the updates lie ("getupdaterserver"), then lets events run
// until the answer has been handled. No connection, no answer in time, or the connection ending first: the
// offline message, then the end of the program.
void StartUpdater();

// One whole update pass, run by the handler of the server's "updater" message with its fields 2 to 5. Returns
// when the pass has ended, usually after the client start-up has run inside it, or with "Abrir Juego" shown.
// An answer that arrives while a pass is running is ignored.
void RunUpdate(const QString& baseUrl, std::int16_t continueWithoutInfo, std::int16_t continueOnFailures,
               std::int16_t waitForButton);

// Steps of the pass.
void BuildDownloadList();
void FinishUpdate();
// The files missing on the server, each followed by CR LF.
QString ListFailedFiles();

// One key of the installed-file record, and one key of section "Archivo<n>" of the update list.
QString ReadInstalledInfo(const QString& key, const QString& section);
QString ReadServerFileInfo(const QString& key, std::int32_t n);

// A version (or a count) of the update files: the leading number of the text, rounded half to even; a text
// without a number, and a value outside the 32-bit range, count as 0.
std::int32_t UpdaterNumber(const QString& text);

// The absolute path that a listed file is written to (program folder, `folder`, `name`), or nothing when the
// name is not one plain part, the folder is absolute or has a part that is not plain, or a folder on the way is
// a link or not a folder.
std::optional<QString> UpdateTargetPath(const QString& folder, const QString& name);

// Tests shorten the wait for the server's answer.
void SetServerAnswerTimeout(std::uint32_t ms);
