#include "app/startwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("amberfall"));
  QApplication::setApplicationDisplayName(QStringLiteral("Amberfall"));
  StartWindow::get().show();
  return QApplication::exec();
}
