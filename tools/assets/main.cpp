// Writes a complete set of placeholder game files (pictures, sounds, music, the intro movie and the empty folders)
// laid out as the program folder expects, so the client and its tests run without any outside asset.
#include <QDir>
#include <QString>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "movies.h"
#include "music.h"
#include "sheets.h"
#include "sounds.h"

namespace {

QString MakeFolder(const QDir& root, const QString& name) {
  if (!root.mkpath(name)) throw std::runtime_error("cannot create " + root.filePath(name).toStdString());
  return root.filePath(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const QDir root(QString::fromLocal8Bit(argv[1]));
    assets::WriteSheets(MakeFolder(root, QStringLiteral("GFX")));
    assets::WriteSounds(MakeFolder(root, QStringLiteral("SFX")));
    assets::WriteMusic(MakeFolder(root, QStringLiteral("Music")));
    assets::WriteMovies(MakeFolder(root, QStringLiteral("Flashs")));
    for (const char* empty : {"GUI", "maps"}) MakeFolder(root, QString::fromLatin1(empty));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "amberfall-assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
