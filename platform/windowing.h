#pragma once

#include "platform/windowframe.h"  // CenterOnOwner, CenterInScreen: a window's place by its frame

#include <functional>

class QWidget;

namespace platform {

// Makes `window` a window owned by `owner`: it stays a top-level window of its own (so that disabling or hiding
// the owner's widgets never reaches it), kept above its owner by the window manager as a transient window. A
// null owner makes it free again.
void SetOwner(QWidget& window, QWidget* owner);

// The window's owner, null for none.
QWidget* Owner(const QWidget& window);

// A window's Enabled as the game uses it: a disabled window takes no clicks and no keys, but keeps its look (Qt's
// own setEnabled greys every control) and leaves its owned windows usable. Enabled again, it takes input at once.
void SetWindowEnabled(QWidget& window, bool enabled);
bool IsWindowEnabled(const QWidget& window);

// The program's own active window: of its shown windows, the one it last showed or that was last activated (a
// window manager may report no activation at all: openbox sets no _NET_ACTIVE_WINDOW), minimised ones left out.
// Null when none is shown.
QWidget* ActiveWindow();

// Shows `form` modally and returns once it is hidden or destroyed. Events keep running meanwhile (a nested event
// loop), so timers, the socket and other windows' handlers run inside this call; input goes to `form` and to
// the windows it owns. It is a modal wait (platform/modalwait.h): its work runs first thing inside the loop.
void ShowModal(QWidget& form);

// Tests act inside a modal window: while a hook is set, it is called with the form from inside the nested loop,
// once the form is shown and the modal wait's work has run. An empty function removes it.
void SetModalHook(std::function<void(QWidget& form)> hook);

}  // namespace platform
