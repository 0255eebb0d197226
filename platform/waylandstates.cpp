#include "platform/waylandstates.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

namespace platform {
namespace {

// The maximum size of a window that has none (Qt's QWINDOWSIZE_MAX, a private constant).
constexpr int kUnbounded = (1 << 24) - 1;

// The window's xdg_toplevel, which Qt's xdg-shell integration hands out; none under another shell.
xdg_toplevel* ToplevelOf(QWindow& handle) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native != nullptr ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", &handle))
                           : nullptr;
}

// QWindow::setWindowStates has Qt queue set_maximized on the connection and then tells of the new state at once,
// before the event loop flushes the connection. unset_maximized, queued here, reaches the compositor with it, which
// then has no maximised size to configure. The state the window had is given back to Qt, which sends nothing
// more for it: it sends only what differs from the last configure it applied, never a maximised one here.
void RefuseMaximised(QWindow& handle) {
  if (xdg_toplevel* toplevel = ToplevelOf(handle)) {
    xdg_toplevel_unset_maximized(toplevel);
  }
  handle.setWindowStates(handle.windowStates() & ~Qt::WindowMaximized);
}

}  // namespace

bool MayMaximise(const QWindow& handle) {
  const Qt::WindowFlags flags = handle.flags();
  const bool offered = !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowMaximizeButtonHint);
  return offered && handle.maximumSize() == QSize(kUnbounded, kUnbounded);
}

void KeepUnmaximisedOnWayland(QWindow& handle) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return;
  }
  QObject::connect(
      &handle, &QWindow::windowStateChanged, &handle,
      [window = &handle](Qt::WindowState state) {
        if (state == Qt::WindowMaximized && !MayMaximise(*window)) {
          RefuseMaximised(*window);
        }
      },
      Qt::DirectConnection);
}

}  // namespace platform
