/*
 * Keeps the registered picture windows in one list built on first use; registering a file already
 * listed replaces its window, so each file appears once.
 */
#include "frontend/guipictures.h"

#include <utility>

namespace {

QList<GuiPicture>& Pictures() {
  static QList<GuiPicture> pictures;
  return pictures;
}

}  // namespace

void RegisterGuiPicture(const QString& file, std::function<platform::PictureBox&()> window) {
  for (GuiPicture& picture : Pictures()) {
    if (picture.file == file) {
      picture.window = std::move(window);
      return;
    }
  }
  Pictures().append({file, std::move(window)});
}

const QList<GuiPicture>& RegisteredGuiPictures() { return Pictures(); }
