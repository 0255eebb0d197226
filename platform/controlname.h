#pragma once

#include <QObject>

#include <type_traits>

// A control's object name is its game name, which is the name of the member that holds it (platform/README.md,
// "Names"). C++ gives a member's name only to the preprocessor, so these macros spell it once and make the name
// from it; each evaluates to the member, so a row can go on to place the control:
//
//   NEW_CONTROL(lblBank, QStringLiteral("BankName"), this)->setGeometry(0, 10, 400, 22);
//   SET_CONTROL(Label1, Action(QStringLiteral("Depositar"), QRect(16, 342, 100, 24), this));
//   NAME_CONTROL(optGround);
//
// NEW_CONTROL makes a control of the member's own type from the constructor's arguments; SET_CONTROL holds a control
// made by an expression (a window's helper, another type); NAME_CONTROL names the control a member already holds
// (made in a loop or a table). An element of an array is named "Name(i)" where it is made, by hand.

namespace platform {

// Gives the control its object name and returns it.
template <class Control>
Control* NamedControl(Control* control, const char* name) {
  control->setObjectName(QLatin1StringView(name));
  return control;
}

}  // namespace platform

#define NEW_CONTROL(member, ...) \
  ((member) = ::platform::NamedControl(new std::remove_pointer_t<decltype(member)>(__VA_ARGS__), #member))
#define SET_CONTROL(member, made) ((member) = ::platform::NamedControl((made), #member))
#define NAME_CONTROL(member) (::platform::NamedControl((member), #member))
