#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder for one test; the program folder points at it for the test's lifetime.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  QString path() const { return dir_.path(); }
  // The absolute path of a relative one ("maps/map1.dat").
  QString file(const QString& relative) const { return dir_.filePath(relative); }

  void write(const QString& relative, const QByteArray& bytes) const;
  QByteArray read(const QString& relative) const;

  // Copies the generated placeholder game files (GFX, SFX, Music, ...) into the folder.
  void addGameData() const;

 private:
  QTemporaryDir dir_;
};
