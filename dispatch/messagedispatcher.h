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

struct MessageRoute {
  QString name;
  NameMatch match;
  MessageHandler handler;
};

// Runs messages from the server: splits each at its separators, writes its line to the message log when the
// program was started with "-debug", and runs the handler of its name. A name no route takes, or a message its
// handler refuses, changes nothing and is noted in the log.
class MessageDispatcher {
 public:
  explicit MessageDispatcher(const std::vector<MessageRoute>& routes);

  // The handler that takes a received name, or nullptr.
  MessageHandler find(const QString& name) const;

  void dispatch(const QString& message) const;

 private:
  QHash<QString, MessageHandler> exact_;
  QHash<QString, MessageHandler> anyCase_;
};
