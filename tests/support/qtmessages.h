#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the program writes through Qt's message handler (its terminal lines) while one of these lives, in place of
// the terminal. One at a time, on the tests' thread.
class QtMessages {
 public:
  QtMessages() : before_(qInstallMessageHandler(&Collect)) { Current() = this; }
  ~QtMessages() {
    qInstallMessageHandler(before_);
    Current() = nullptr;
  }
  QtMessages(const QtMessages&) = delete;
  QtMessages& operator=(const QtMessages&) = delete;

  QStringList lines;

 private:
  static QtMessages*& Current() {
    static QtMessages* current = nullptr;
    return current;
  }
  static void Collect(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& line) {
    if (Current() != nullptr) {
      Current()->lines << line;
    }
  }

  QtMessageHandler before_;
};
