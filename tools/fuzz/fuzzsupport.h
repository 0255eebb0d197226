#pragma once

// What the fuzz targets share: a headless application made once per process, a scratch program folder, and a
// reader that cuts one input into the pieces a target needs.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace fuzz {

// The application object every target needs (offscreen windows, silent audio), made on the first call.
void StartApplication(int* argc, char*** argv);

// A fresh folder that the program folder points at while it lives; `clear()` empties it between inputs.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The scratch root; the program folder is "home" inside it, so that a file written beside the program folder
  // shows up in the root.
  QString root() const { return root_.path(); }
  QString home() const { return root_.filePath(QStringLiteral("home")); }
  // Empties the whole root and makes "home" again.
  void clear() const;
  // Copies the generated placeholder game files into the program folder.
  void addGameData() const;

  void write(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir root_;
};

// Takes one input apart from its start: single bytes, pieces of a length given in the input, and the rest.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next byte, 0 once the input is used up.
  std::uint8_t byte();
  // A piece whose length is the next byte (at most what is left).
  QByteArray shortPiece();
  // A piece whose length is the next two bytes, little-endian (at most what is left).
  QByteArray piece();
  // Everything not taken yet.
  QByteArray rest();

 private:
  QByteArray take(std::size_t n);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Stops the process with a message when a property of a target does not hold, so that libFuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const QString& detail = {});

}  // namespace fuzz
