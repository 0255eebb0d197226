/*
 * Keeps a table of which Windows virtual keys are held down, fed by one filter on the whole
 * application that turns each Qt key press and release into a virtual-key code with
 * VirtualKeyCode. KeyIsDown installs the filter on its first call and then reads one bit. Every
 * bit is cleared whenever the application stops being the active one.
 */
#include "platform/keystate.h"

#include <bitset>

#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {
namespace {

class KeyStateFilter final : public QObject {
 public:
  explicit KeyStateFilter(QObject* parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      // Releases made while another program has the keyboard never reach us; letting go of everything is the
      // safe reading, since a held key moves the character.
      if (state != Qt::ApplicationActive) {
        // Clearing the whole set here means a key held through a switch to another program must be
        // pressed again before it reads as down.
        down_.reset();
      }
    });
  }

  bool isDown(int key) const {
    // Code 0 stands for a key with no virtual-key code, so it always reads as up; the bound keeps
    // any code above 255 out of the bitset.
    return key > 0 && key < static_cast<int>(down_.size()) && down_.test(static_cast<std::size_t>(key));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const int code = VirtualKeyCode(key);
      // Auto-repeat events, releases included, are skipped, so a held key keeps its bit set until
      // the real release.
      if (code > 0 && !key.isAutoRepeat()) {
        down_.set(static_cast<std::size_t>(code), type == QEvent::KeyPress);
      }
    }
    // The filter only watches: the base call returns false, so every key still reaches its
    // receiver.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::bitset<256> down_;
};

KeyStateFilter* keyFilter = nullptr;

}  // namespace

int VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // For example Qt::Key_C gives 'A' + 2, which is 'C', code 0x43.
    return 'A' + (key - Qt::Key_A);
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    return '0' + (key - Qt::Key_0);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    // For example F5 gives VK_F1 + 4 = 0x74.
    return VK_F1 + (key - Qt::Key_F1);
  }
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

void TrackKeyState() {
  if (keyFilter == nullptr && qGuiApp != nullptr) {
    // Parented to the application object, so the filter lives exactly as long as the application
    // does.
    keyFilter = new KeyStateFilter(qGuiApp);
    qGuiApp->installEventFilter(keyFilter);
  }
}

bool KeyIsDown(int virtualKey) {
  TrackKeyState();
  return keyFilter != nullptr && keyFilter->isDown(virtualKey);
}

}  // namespace platform
