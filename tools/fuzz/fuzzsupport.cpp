#include "tools/fuzz/fuzzsupport.h"

#include "platform/faces.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void StartApplication(int* argc, char*** argv) {
  if (QCoreApplication::instance() != nullptr) {
    return;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "dummy");
  }
  // The handlers' warnings (an unreadable picture, a refused name) would flood the fuzzer's output.
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
  // Never destroyed: the windows, fonts and sheets that statics of the program keep would outlive it.
  new QApplication(*argc, *argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::LoadDesignedFaces();
}

namespace {

// In memory when the machine offers it: the settings and the cache are replaced with a sync to disk each time,
// which on a disk would cost more than everything else an input does.
QString ScratchTemplate() {
  const QFileInfo shm(QStringLiteral("/dev/shm"));
  const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
  return base + QStringLiteral("/amberfall-fuzz-XXXXXX");
}

}  // namespace

ScratchFolder::ScratchFolder() : root_(ScratchTemplate()) {
  if (!root_.isValid()) {
    Fail("cannot create a scratch folder");
  }
  QDir().mkpath(home());
  platform::SetProgramFolder(home());
}

ScratchFolder::~ScratchFolder() { platform::SetProgramFolder({}); }

void ScratchFolder::clear() const {
  QDir root(root_.path());
  for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (entry.isDir() && !entry.isSymLink()) {
      QDir(entry.filePath()).removeRecursively();
    } else {
      QFile::remove(entry.filePath());
    }
  }
  QDir().mkpath(home());
}

void ScratchFolder::addGameData() const {
  const QString source = QStringLiteral(AMBERFALL_GAMEDATA_DIR);
  QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = QDir(home()).filePath(QDir(source).relativeFilePath(from));
    if (it.fileInfo().isDir()) {
      QDir().mkpath(to);
    } else {
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(from, to);
    }
  }
}

void ScratchFolder::write(const QString& relative, const QByteArray& bytes) const {
  const QString target = QDir(home()).filePath(relative);
  QDir().mkpath(QFileInfo(target).path());
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    Fail("cannot write a scratch file", target);
  }
}

std::uint8_t InputReader::byte() { return at_ < size_ ? data_[at_++] : 0; }

QByteArray InputReader::shortPiece() { return take(byte()); }

QByteArray InputReader::piece() {
  const std::size_t low = byte();
  const std::size_t high = byte();
  return take(low | (high << 8));
}

QByteArray InputReader::rest() { return take(size_ - at_); }

QByteArray InputReader::take(std::size_t n) {
  n = std::min(n, size_ - at_);
  QByteArray bytes(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(n));
  at_ += n;
  return bytes;
}

void Fail(const char* what, const QString& detail) {
  std::fprintf(stderr, "fuzz property failed: %s %s\n", what, detail.toLocal8Bit().constData());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
