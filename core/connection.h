#pragma once

// The one connection to the game server: where it is (config.ini, section IPCONFIG), connecting with a bounded
// wait, sending one finished message, and cutting what arrives into messages for the dispatcher.
//
// Two services come from layers above this one and are registered by them at start-up:
// - the socket: it lives on the game window, which registers how to reach it (reaching it loads the window
//   hidden); until then there is no socket and nothing is connected;
// - the dispatcher: it registers where each complete message goes; until then messages are cut and dropped.
//   While one is registered, every modal wait (platform/modalwait.h) hands on the complete messages the receive
//   buffer holds, in order, before anything else.

#include "core/messagebuffer.h"

#include <cstdint>
#include <functional>

#include <QString>

namespace platform {
class Winsock;
}

void SetSocketHost(std::function<platform::Winsock*()> host);
void SetServerMessageHandler(std::function<void(const QString& message)> handler);

// The game window's socket, or nullptr while no window has registered one.
platform::Winsock* GameSocket();

// Text received and not yet ended by a terminator.
extern MessageBuffer ReceiveBuffer;

// Empties the receive buffer and gives the socket the server's host and port from config.ini (the host as
// written, the port its leading number, 0 when there is none or it is not a port).
void InitConnectionSettings();

// True at once when connected; otherwise closes the socket, forgets what the old connection left in the receive
// buffer, starts a connect and lets events run until connected or 3000 ms have passed. Returns IsConnected().
bool ConnectToServer();

bool IsConnected();

// Ends the connection (the login screens' cancel and re-login).
void CloseSocket();

// Hands one finished message to the socket and lets pending events run once; while not connected the message is
// dropped without notice and no events run.
void SendPacket(const QString& text);

// The socket's data-arrival event: reads the `bytes` that arrived and passes them to ReceiveText. Called again
// from inside a handler that pumps events; see MessageBuffer.
void ReceiveSocketData(std::int64_t bytes);

// Appends arrived text to the receive buffer and hands every complete, non-empty message to the dispatcher, in
// order.
void ReceiveText(QStringView text);

// Hands every complete message still in the receive buffer to the dispatcher, in order. A handler that never
// returns (the game's loop runs inside "ingame") or waits in a modal window or box leaves the messages that came
// in the same read waiting; the loop and the modal waits call this so that they do not wait for the next
// arrival.
void DispatchBufferedMessages();
