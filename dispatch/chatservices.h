#pragma once

// What the private chat messages use of the game window's layer: the private chat window. The handlers read and
// check every field and make every text; the window only shows it. The game window's layer registers the service;
// until then the handlers check what they read and show nothing.

#include <QString>

class PrivateChatService {
 public:
  virtual ~PrivateChatService() = default;

  // Empties the log and the input line, captions the partner's label and shows the window, owned by the game
  // window.
  virtual void openChat(const QString& partnerCaption) = 0;
  // Appends one line to the log in a console colour, whether or not the window is shown.
  virtual void addLine(const QString& line, int color) = 0;
  // Empties the log and the input line and hides the window, which stays loaded.
  virtual void closeChat() = 0;
};

void SetPrivateChatService(PrivateChatService* service);
// The registered service; before one is registered, one that shows nothing.
PrivateChatService& PrivateChat();

// The colour of the partner's lines in the private chat log; the own lines are in console colour 0.
inline constexpr int kPartnerChatColor = 6;

// A line of the private chat log: the speaker's trimmed name, "> " and the trimmed text.
QString PrivateChatLine(const QString& speaker, const QString& text);
