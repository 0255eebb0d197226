#pragma once

#include <QAction>

namespace platform {

// A menu item with the Windows menu's rules: a click fires `click` and leaves the check mark alone, so the
// handler sees the mark as it was and sets it itself; the mark changes from code only. (A checkable QAction
// turns its mark over before it reports the trigger.)
class MenuItem : public QAction {
  Q_OBJECT

 public:
  MenuItem(const QString& caption, QObject* parent, bool checkable = false);

 signals:
  void click();
};

}  // namespace platform
