#pragma once

#include <vector>

#include <QHash>
#include <QString>

class FieldReader;

// Returns false when it refuses the message (and then has changed nothing).
using MessageHandler = bool (*)(FieldReader& fields);

// How a received name is compared with a route's (every route's name is lower case): the older names exactly,
// letter case included; the others after the received name is lower-cased.
enum class NameMatch { Exact, AnyCase };

// Whether the handler may show a modal window or a message box for this message. Such a handler waits there,
// and the messages that follow are handled inside the wait, nested.
using WaitCheck = bool (*)(const FieldReader& fields);

struct MessageRoute {
  QString name;
  NameMatch match;
  MessageHandler handler;
  WaitCheck waits = nullptr;  // none: the handler never waits
};

// Runs messages from the server: splits each at its separators, writes its line to the message log when the
// program was started with "-debug", and runs the handler of its name. A name no route takes changes nothing and
// leaves only that line; a message its handler refuses changes nothing and is noted in the log. So does a message
// that would open one modal wait more while kMaxModalWaits are open: a server that sends box after box would nest
// waits until the stack ran out.
class MessageDispatcher {
 public:
  static constexpr int kMaxModalWaits = 32;

  explicit MessageDispatcher(const std::vector<MessageRoute>& routes);

  // The handler that takes a received name, or nullptr.
  MessageHandler find(const QString& name) const;

  void dispatch(const QString& message) const;

 private:
  struct Route {
    MessageHandler handler;
    WaitCheck waits;
  };
  const Route* findRoute(const QString& name) const;

  QHash<QString, Route> exact_;
  QHash<QString, Route> anyCase_;
};

// Appends a line of the program's own to the message log when the program was started with "-debug"; nothing
// otherwise.
void AddToDebugLog(const QString& line);
