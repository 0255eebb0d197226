#include "platform/menuitem.h"

namespace platform {

MenuItem::MenuItem(const QString& caption, QObject* parent, bool checkable) : QAction(caption, parent) {
  setCheckable(checkable);
  connect(this, &QAction::triggered, this, [this] {
    if (isCheckable()) {
      setChecked(!isChecked());  // back to the mark as it was before the trigger turned it over
    }
    emit click();
  });
}

}  // namespace platform
