// The updater's outside input: any file list from the server, the record of installed files, and any RAR
// archive unpacked into a folder of a scratch program folder. No listed name gives a path outside the program
// folder, an installed file's record reads back as it was written, and nothing the archive holds appears
// outside the program folder, not even through a link inside it that points out; nothing of a damaged archive is
// written.

#include "core/helpers.h"
#include "frontend/updater.h"
#include "platform/paths.h"
#include "platform/rararchive.h"
#include "tools/fuzz/fuzzsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The pass reads each key from the file; a few dozen entries show every rule without slowing the fuzzer.
constexpr std::int32_t kEntriesLooked = 40;

bool Inside(const QString& path, const QString& folder) {
  const QString canonical = QFileInfo(path).absoluteFilePath();
  return canonical.startsWith(QDir(folder).absolutePath() + u'/');
}

void CheckListedNames(const QString& home) {
  const std::int32_t count =
      std::min(UpdaterNumber(ReadIni(QStringLiteral("ServerInfo"), QStringLiteral("Archivos"), kUpdateListFile)),
               kEntriesLooked);
  for (std::int32_t n = 1; n <= count; ++n) {
    const QString nombre = ReadServerFileInfo(QStringLiteral("Nombre"), n);
    const QString carpeta = ReadServerFileInfo(QStringLiteral("Carpeta"), n);
    const std::optional<QString> target = UpdateTargetPath(carpeta, nombre);
    if (!target) {
      continue;
    }
    if (!Inside(*target, home)) {
      fuzz::Fail("a listed file would be written outside the program folder", *target);
    }
    // What the pass records once the file is installed, and reads at the next pass.
    const QString section = carpeta + u'\\' + nombre;
    const QString version = QString::number(UpdaterNumber(ReadServerFileInfo(QStringLiteral("Version"), n)));
    WriteIni(section, QStringLiteral("Version"), version, kInstalledInfoFile);
    if (ReadInstalledInfo(QStringLiteral("Version"), section) != version) {
      fuzz::Fail("an installed file's version reads back otherwise", section);
    }
  }
}

// Every entry under `root` that is not the program folder or inside it.
void CheckNothingOutside(const QString& root, const QString& home) {
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString entry = it.next();
    if (entry != home && QFileInfo(entry).fileName() != u"outside") {
      fuzz::Fail("the archive wrote beside the program folder", entry);
    }
  }
  if (!QDir(root + QStringLiteral("/outside")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                        QDir::NoDotAndDotDot)) {
    fuzz::Fail("the archive wrote through a link out of the program folder");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder;
  fuzz::InputReader input(data, size);
  const QByteArray list = input.piece();
  const QByteArray installed = input.piece();
  const QByteArray archive = input.rest();
  folder.clear();
  folder.write(QStringLiteral("tmpUpdater.ini"), list);
  folder.write(QStringLiteral("UpdaterInfo.ini"), installed);

  // Without an update server no file is asked for: the list's rules alone decide what would be.
  UpdaterServer = UpdaterAnswer{};
  BuildDownloadList();
  (void)ListFailedFiles();
  CheckListedNames(folder.home());

  // The archive unpacks into a folder of the program folder, which holds a link to a folder outside.
  const QString target = folder.home() + QStringLiteral("/GFX");
  QDir().mkpath(target);
  QDir().mkpath(folder.root() + QStringLiteral("/outside"));
  QFile::link(folder.root() + QStringLiteral("/outside"), target + QStringLiteral("/enlace"));
  const QString path = folder.home() + QStringLiteral("/update.rar");
  folder.write(QStringLiteral("update.rar"), archive);
  const platform::ExtractResult result = platform::ExtractArchive(path, target, std::int64_t{1} << 20);
  // A damaged archive is found before anything of it is written.
  if (result.error.startsWith(QStringLiteral("the archive is damaged")) && !result.written.isEmpty()) {
    fuzz::Fail("a damaged archive had entries written", result.written.first());
  }
  for (const QString& written : result.written) {
    if (!Inside(written, target)) {
      fuzz::Fail("an archive entry was written outside its folder", written);
    }
  }
  CheckNothingOutside(folder.root(), folder.home());
  return 0;
}
