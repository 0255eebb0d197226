#pragma once

#include <QString>

// The steps of the login screens, each one request to the server.
enum LoginStep : int {
  MENU_STATE_NEWACCOUNT = 0,
  MENU_STATE_DELACCOUNT = 1,
  MENU_STATE_LOGIN = 2,
  MENU_STATE_NONE = 3,
  MENU_STATE_GETCLASSES = 4,
  MENU_STATE_NEWCHAR = 5,
  MENU_STATE_DELCHAR = 6,
  MENU_STATE_USECHAR = 7,
};

// Makes sure the socket is connected and sends the request of the step; reports an unreachable server on the
// status line.
void MenuState(int step);

// The status line of the login window.
void SetStatus(const QString& text);

// Closes the connection and hides the login, character and delete-account panels.
void CancelConnecting();

// Switches from the login screens to the game window.
void ShowGameWindow();

// The name and password checks of the login and delete-account panels: nothing happens for an empty field, a
// status line for a short one or one holding a character the wire cannot carry. Returns whether to send.
bool CheckNameAndPassword(const QString& name, const QString& password);

// Whether every character has a code from 32 to 126, as account and character names must.
bool IsPrintableAscii(const QString& text);

// The text of a character slot that holds no character.
inline const QString kEmptySlot = QStringLiteral("Vacio");
