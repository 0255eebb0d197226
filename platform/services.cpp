/*
 * Ends the program when a service is reached unregistered, first running any handler a test set,
 * kept in one function-local static.
 */
#include "platform/services.h"

#include <QtGlobal>

#include <utility>

namespace platform {
namespace {

std::function<void(const char*)>& Handler() {
  static std::function<void(const char*)> handler;
  return handler;
}

}  // namespace

void MissingService(const char* service) {
  if (const auto& handler = Handler()) {
    handler(service);
  }
  // Reached even when a handler returns, so the program still ends.
  qFatal("%s was used before it was registered", service);
}

void SetMissingServiceHandler(std::function<void(const char*)> handler) { Handler() = std::move(handler); }

}  // namespace platform
