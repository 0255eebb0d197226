#pragma once

// A remote control of the running program for the end-to-end test, and nothing else. It exists only when the
// environment variable AMBERFALL_TEST_DRIVER is set (to any value): it then reads one command per line from
// standard input and answers each with one line on standard output, "ok <command> ..." or
// "error <command>: <reason>". Without the variable nothing is installed and the program behaves as always.
//
// Commands run one after the other, in the order they arrive; a test may send several at once, and a wait holds
// the ones after it back until it ends. A command whose event opens a modal window has answered already; the
// commands after it run inside that window's event loop. Names are a window ("frmSendGetData") or one of its controls
// ("frmSendGetData.picConnect"), a control of an array with its index ("frmPesca.Pez(2)"), as platform/formnames
// finds them among the loaded windows; a window that is not loaded is never loaded by a command.
//
//   click NAME               left button pressed and released at the control's centre (it must be visible and
//                            enabled), the focus moved as a click moves it; answered before the click is
//                            delivered, since a click may run the rest of the program inside it. A menu of a
//                            window's menu bar ("frmMapEditor.mnuFile") is clicked on its title, which must not
//                            lie under another window, and opens; a menu item ("frmMapEditor.mnuExit") is chosen
//                            in its menu when that is open, else at once
//   dblclick NAME [ROW]      a double click of the left button at the control's centre, or on the row of a list
//                            or list view with that index (from 0), as the mouse gives it: press, release, a
//                            press as a double click, release; answered before it is delivered
//   rclick NAME              the right button pressed and released at the control's centre; answered first
//   type TEXT                each character pressed and released on the widget that has the focus
//   key press|release KEY    one key on the widget that has the focus; KEY as Qt names keys ("Right", "Return");
//                            answered before the key is delivered (its handling may show a modal window)
//   wait MS CONDITION        answers once the condition holds, or with an error after MS milliseconds:
//                              visible NAME | hidden NAME | enabled NAME | disabled NAME | focus NAME |
//                              checked NAME | unchecked NAME (a check box, an option button or a menu item) |
//                              text NAME TEXT (a window's text is its caption, a scroll bar's its value) | line NAME INDEX TEXT (a line of
//                              the text, from 0; -1 is the last) | listcount NAME N | listitem NAME INDEX TEXT |
//                              asked PROMPT (a message or input box with that prompt was answered) |
//                              ingame (in the game, its map loaded, free to walk) | tile X Y (the own player's) |
//                              standing (the own player's step has ended)
//   answer msgbox RESULT     the next message box is answered with that button number (1 OK, 6 Yes, ...)
//   answer inputbox TEXT     the next input box is answered with TEXT; boxes without an answer take their first
//                            button or the text offered, as Enter would
//   player                   "ok player MAP X Y DIR MOVING" of the own player
//   grab NAME PATH           the window or control as a PNG file
//
// Keys and clicks are real Qt events delivered with QApplication::sendEvent, so the application's key filter
// and the windows' key previews see them as they see the keyboard and the mouse. A double or right click goes to
// the innermost widget at its point, as the mouse's does.

// Installs the driver when AMBERFALL_TEST_DRIVER is set; call after the application object exists.
void InstallTestDriverIfRequested();
