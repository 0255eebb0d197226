#pragma once

class QWindow;

namespace platform {

// On Wayland alone Qt 6.4 draws the title bar itself, and its maximise button is there on every window, whatever
// the window's frame. A compositor that is asked to maximise a window configures it at the size of its screen and
// ends the program if the window then keeps another size, as a window of fixed size does. The window given here
// refuses the maximised state when it cannot take it (see MayMaximise), before the compositor has read the
// request: nothing changes on the screen and the window stays as it was. Elsewhere than on Wayland it does nothing.
void KeepUnmaximisedOnWayland(QWindow& handle);

// Whether the window can be maximised: its flags offer the maximise button (or leave the buttons to the window
// system) and it has no maximum size, which a window of fixed size has.
bool MayMaximise(const QWindow& handle);

}  // namespace platform
