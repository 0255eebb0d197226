#include "platform/formnames.h"

#include "platform/loadedform.h"

#include <QAction>
#include <QWidget>

namespace platform {

namespace {

// An owned window is a child object of its owner but no part of it; a menu's pop-up is.
bool IsOtherWindow(const QObject& object) {
  if (!object.isWidgetType()) {
    return false;
  }
  const auto& widget = static_cast<const QWidget&>(object);
  return widget.isWindow() && widget.windowType() != Qt::Popup;
}

QObject* FindIn(const QObject& parent, QStringView name) {
  const QObjectList& children = parent.children();
  for (QObject* child : children) {
    if (!IsOtherWindow(*child) && child->objectName() == name) {
      return child;
    }
  }
  for (QObject* child : children) {
    if (!IsOtherWindow(*child)) {
      if (QObject* found = FindIn(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The control named after the window's name and a dot, or null.
QObject* FindControl(QStringView name) {
  const qsizetype dot = name.indexOf(u'.');
  QWidget* window = dot > 0 ? FindWindow(name.left(dot)) : nullptr;
  return window != nullptr ? FindIn(*window, name.mid(dot + 1)) : nullptr;
}

}  // namespace

QWidget* FindWindow(QStringView name) {
  for (const LoadedFormKind& kind : LoadedFormKinds()) {
    if (kind.name() == name) {
      return kind.loaded();
    }
  }
  return nullptr;
}

QWidget* FindWidget(QStringView name) {
  if (!name.contains(u'.')) {
    return FindWindow(name);
  }
  QObject* control = FindControl(name);
  return control != nullptr && control->isWidgetType() ? static_cast<QWidget*>(control) : nullptr;
}

QAction* FindMenuItem(QStringView name) { return qobject_cast<QAction*>(FindControl(name)); }

}  // namespace platform
