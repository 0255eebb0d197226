#pragma once

// The one way the server's messages enter the program: core's receive side hands each complete message to
// HandleServerMessage, which runs the handler of its name (dispatch/handlers.h).

#include "dispatch/messagedispatcher.h"

#include <vector>

#include <QString>

// Every message name with its comparison and handler, in the order they are compared.
const std::vector<MessageRoute>& ServerMessageRoutes();

// One complete, non-empty message, its terminator removed.
void HandleServerMessage(const QString& text);

// Makes core's receive side hand its messages to HandleServerMessage. Called once at start-up.
void InstallServerMessageHandler();
