/*
 * Builds the program's command line once from Qt's arguments and keeps it for later calls; tests
 * can replace it or clear it to rebuild.
 */
#include "platform/commandline.h"

#include <QCoreApplication>
#include <QStringList>

namespace platform {
namespace {

std::optional<QString>& Stored() {
  static std::optional<QString> text;
  return text;
}

}  // namespace

const QString& CommandLine() {
  std::optional<QString>& text = Stored();
  if (!text) {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) {
      arguments.removeFirst();
    }
    // Arguments are joined without quoting, so one argument holding a blank reads the same as two.
    text = arguments.join(u' ');
  }
  return *text;
}

void SetCommandLine(std::optional<QString> text) { Stored() = std::move(text); }

}  // namespace platform
