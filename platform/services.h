#pragma once

// How a lower layer reaches a service that a higher one registers at start-up. Each service has one accessor that
// returns a reference: to the registered object, or, where running without that part is legitimate (a test that
// does not wire it), to a do-nothing object of the service's own, or, where a missing one is a wiring fault, it
// ends the program with a message naming the service. Callers never check for null.

#include <functional>

namespace platform {

// Ends the program because `service` was reached before any layer registered it: writes "<service> was used
// before it was registered" and aborts. A test may replace the end (it must not return; if it does, the program
// ends all the same); an empty function restores it.
[[noreturn]] void MissingService(const char* service);
void SetMissingServiceHandler(std::function<void(const char* service)> handler);

// The registered object; unregistered, the program ends naming the service.
template <typename Service>
Service& RequiredService(Service* registered, const char* service) {
  if (registered == nullptr) {
    MissingService(service);
  }
  return *registered;
}

// The registered object; unregistered, one that does nothing.
template <typename Default, typename Service>
Service& ServiceOrDefault(Service* registered) {
  static Default none;
  return registered != nullptr ? *registered : none;
}

}  // namespace platform
