/*
 * Drives the login window's requests to the server. MenuState shows the window, connects, and
 * sends the chosen step's message, reading its fields from the login, new-account and
 * new-character forms. The checks here decide whether a name and password may be sent. The status
 * line reports each stage and an unreachable server.
 */
#include "frontend/loginmenu.h"
#include "frontend/windowservices.h"

#include "core/connection.h"
#include "core/messages.h"
#include "core/sound.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"

#include <algorithm>

namespace {

// The selected character slot, 1..3.
int ChosenSlot() { return frmSendGetData::get().lstChars->listIndex() + 1; }

// A character the wire cannot carry: it would end a field or the message.
bool HasUnsendable(const QString& text) {
  return text.contains(QChar(0)) || text.contains(QChar(0xED));
}

}  // namespace

bool IsPrintableAscii(const QString& text) {
  // Checks each UTF-16 unit, so accented letters and tabs fail; an empty text passes, since all_of
  // holds on no elements.
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
}

void SetStatus(const QString& text) { frmSendGetData::get().lblStatus->setCaption(text); }

bool CheckNameAndPassword(const QString& name, const QString& password) {
  // Both fields are trimmed first, so surrounding spaces do not count: " ab " has length 2 and
  // gets the short-length message.
  const QString n = name.trimmed();
  const QString p = password.trimmed();
  // An empty or blank field returns false without touching the status line.
  if (n.isEmpty() || p.isEmpty()) {
    return false;
  }
  if (n.size() < 3 || p.size() < 3) {
    SetStatus(QStringLiteral("Tu nombre y contraseña tienen que tener tres caracteres de largo como minimo"));
    return false;
  }
  // Checked after the length, so a short name with a forbidden character shows only the length
  // message.
  if (HasUnsendable(n) || HasUnsendable(p)) {
    SetStatus(QStringLiteral("Tu nombre y contraseña no pueden contener el caracter \"í\""));
    return false;
  }
  return true;
}

void MenuState(int step) {
  frmSendGetData& login = frmSendGetData::get();
  login.show();
  SetStatus(QStringLiteral("Connecting to server..."));
  switch (step) {
    case MENU_STATE_NEWACCOUNT:
      frmNewAccount::get().hide();
      login.ShowPanel(login.Picture2);
      if (ConnectToServer()) {
        SetStatus(QStringLiteral("Connected, sending new account information..."));
        SendNewAccount(frmNewAccount::get().txtName->text(), frmNewAccount::get().txtPassword->text());
      }
      break;
    case MENU_STATE_DELACCOUNT:
      if (ConnectToServer()) {
        SetStatus(QStringLiteral("Conectando..."));
        SendDeleteAccount(login.Text1->text(), login.Text2->text());
        SetStatus(QStringLiteral("Datos cargados correctamente"));
      }
      break;
    case MENU_STATE_LOGIN:
      // Only the login step closes the socket before connecting.
      CloseSocket();
      login.ShowPanel(login.Picture2);
      if (ConnectToServer()) {
        SetStatus(QStringLiteral("Conectando..."));
        SendLogin(login.txtName->text(), login.txtPassword->text());
      }
      break;
    case MENU_STATE_GETCLASSES:
      if (ConnectToServer()) {
        SetStatus(QStringLiteral("Conectando..."));
        SendGetClasses();
      }
      break;
    case MENU_STATE_NEWCHAR: {
      frmNewChar& form = frmNewChar::get();
      form.hide();
      if (ConnectToServer()) {
        SetStatus(QStringLiteral("Conectando..."));
        // The server expects the position in the list of classes offered.
        SendAddCharacter(form.txtName->text(), form.optMale->value() ? 0 : 1, form.cmbClass->listIndex(),
                         ChosenSlot());
      }
      break;
    }
    case MENU_STATE_DELCHAR:
      if (ConnectToServer()) {
        SetStatus(QStringLiteral("Conectando..."));
        SendDeleteCharacter(ChosenSlot());
      }
      break;
    case MENU_STATE_USECHAR:
      if (ConnectToServer()) {
        // The music stops only once the connection holds, before the character request goes out.
        StopBackgroundMusic();
        SetStatus(QStringLiteral("Espere por favor..."));
        SendUseCharacter(ChosenSlot());
      }
      break;
    default:
      break;
  }
  // Runs after every step, unknown ones included: a step left without a connection ends on
  // Picture2 with the offline message, replacing any status set above.
  if (!IsConnected()) {
    login.ShowPanel(login.Picture2);
    SetStatus(QStringLiteral("El server esta apagado."));
  }
}

void CancelConnecting() {
  CloseSocket();
  frmSendGetData& login = frmSendGetData::get();
  // Each panel is hidden only if visible; the socket is closed whichever one is shown.
  for (platform::PictureBox* panel : {login.Picture4, login.Picture5, login.Picture2}) {
    if (panel->isVisible()) {
      panel->hide();
    }
  }
}

void ShowGameWindow() {
  GameWindow().window().show();
  frmSendGetData::get().hide();
  GameDisplay().open();
}
