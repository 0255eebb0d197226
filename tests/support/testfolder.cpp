/*
 * Gives each test its own temporary program folder, and throws when the folder cannot be made. The
 * program folder points at it from construction until the destructor resets it to empty. The reset
 * happens before the QTemporaryDir member removes the directory. write, read and addGameData all
 * resolve paths inside it through file().
 */
#include "testfolder.h"

#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

TestFolder::TestFolder() {
  if (!dir_.isValid()) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  platform::SetProgramFolder(dir_.path());
}

TestFolder::~TestFolder() { platform::SetProgramFolder({}); }

void TestFolder::write(const QString& relative, const QByteArray& bytes) const {
  const QString target = file(relative);
  // Creates missing parent folders, so paths such as "maps/map1.dat" work in a fresh folder.
  QDir().mkpath(QFileInfo(target).path());
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write a test file");
  }
}

QByteArray TestFolder::read(const QString& relative) const {
  QFile in(file(relative));
  // A file that is missing or unreadable reads as an empty array.
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void TestFolder::addGameData() const {
  const QString source = qEnvironmentVariable("AMBERFALL_GAMEDATA");
  if (source.isEmpty() || !QFileInfo(source).isDir()) {
    throw std::runtime_error("AMBERFALL_GAMEDATA does not name the generated game files");
  }
  // Folders are listed too, so empty ones are recreated; QFile::copy does not overwrite, so files
  // already written keep their contents.
  QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = file(QDir(source).relativeFilePath(from));
    if (it.fileInfo().isDir()) {
      QDir().mkpath(to);
    } else {
      QDir().mkpath(QFileInfo(to).path());
      QFile::copy(from, to);
    }
  }
}
