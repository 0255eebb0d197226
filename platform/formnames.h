#pragma once

#include <QStringView>

class QAction;
class QObject;
class QWidget;

namespace platform {

// The game's names of its windows and controls. A window is named by its class ("frmBank"); a control by its
// window's name, a dot and its own ("frmBank.lstBank"), one of an array with its index ("frmPesca.Pez(2)"). A
// control's name is its object name, given where it is made, so a control is found without any list of them. Only
// loaded windows are found (shown or hidden, owned or not), and finding one never loads it. A window's own
// controls do not include those of the windows it owns.

// The loaded window of that name (platform/loadedform's kinds), or null.
QWidget* FindWindow(QStringView name);

// The window or control of that name (a widget), or null.
QWidget* FindWidget(QStringView name);

// The menu item of that name ("frmMapEditor.mnuSet(3)"), or null.
QAction* FindMenuItem(QStringView name);

}  // namespace platform
