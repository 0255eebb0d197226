#pragma once

// The windows of the layers above that the login window's loader dresses with a picture of the GUI folder at
// start-up. Each layer registers its windows; reaching one loads it, hidden.

#include <functional>

#include <QList>
#include <QString>

namespace platform {
class PictureBox;
}

struct GuiPicture {
  QString file;  // "GUI\Tienda.jpg"
  std::function<platform::PictureBox&()> window;
};

void RegisterGuiPicture(const QString& file, std::function<platform::PictureBox&()> window);
const QList<GuiPicture>& RegisteredGuiPictures();
