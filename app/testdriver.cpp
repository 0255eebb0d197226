#include "app/testdriver.h"

#include "core/player.h"
#include "core/tables.h"
#include "platform/dialogs.h"
#include "platform/formnames.h"
#include "platform/windowing.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QAbstractButton>
#include <QAction>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTimer>

namespace {

// --- What a command can name --------------------------------------------------------------------------------------

// A list view's row: its columns joined by a tab.
QString RowOf(const QTreeWidgetItem& row) {
  QStringList columns;
  for (int c = 0; c < row.columnCount(); ++c) {
    columns << row.text(c);
  }
  return columns.join(u'\t');
}

std::optional<QString> TextOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    return label->text();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
    return edit->text();
  }
  if (const auto* list = qobject_cast<const QListWidget*>(w)) {
    return list->currentItem() != nullptr ? list->currentItem()->text() : QString();
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    return combo->currentText();
  }
  if (const auto* view = qobject_cast<const QTreeWidget*>(w)) {
    const QList<QTreeWidgetItem*> chosen = view->selectedItems();
    return chosen.isEmpty() ? QString() : RowOf(*chosen.front());
  }
  if (const auto* box = qobject_cast<const QTextEdit*>(w)) {
    return box->toPlainText();
  }
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(w)) {
    return box->toPlainText();
  }
  if (const auto* bar = qobject_cast<const QAbstractSlider*>(w)) {
    return QString::number(bar->value());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
    return button->text();
  }
  if (w->isWindow()) {
    return w->windowTitle();
  }
  return std::nullopt;
}

std::optional<QStringList> ItemsOf(const QWidget* w) {
  QStringList items;
  if (const auto* list = qobject_cast<const QListWidget*>(w)) {
    for (int i = 0; i < list->count(); ++i) {
      items << list->item(i)->text();
    }
    return items;
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    for (int i = 0; i < combo->count(); ++i) {
      items << combo->itemText(i);
    }
    return items;
  }
  if (const auto* view = qobject_cast<const QTreeWidget*>(w)) {
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      items << RowOf(*view->topLevelItem(i));
    }
    return items;
  }
  return std::nullopt;
}

// Whether a person could use the widget: Qt's own flag and the game's Enabled of its window.
bool Usable(const QWidget& w) { return w.isEnabled() && platform::IsWindowEnabled(*w.window()); }

// What a widget looks like now, for the message of a wait that timed out.
QString Describe(const QString& name) {
  const QWidget* w = platform::FindWidget(name);
  if (w == nullptr) {
    return name + QStringLiteral(" is not loaded");
  }
  QString state = name + (w->isVisible() ? QStringLiteral(" is visible") : QStringLiteral(" is hidden"));
  state += Usable(*w) ? QStringLiteral(", enabled") : QStringLiteral(", disabled");
  if (QApplication::focusWidget() == w) {
    state += QStringLiteral(", has the focus");
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(w); button != nullptr && button->isCheckable()) {
    state += button->isChecked() ? QStringLiteral(", checked") : QStringLiteral(", not checked");
  }
  if (const std::optional<QString> text = TextOf(w)) {
    state += QStringLiteral(", text \"%1\"").arg(*text);
  }
  if (const std::optional<QStringList> items = ItemsOf(w)) {
    state += QStringLiteral(", items \"%1\"").arg(items->join(QStringLiteral("\", \"")));
  }
  return state;
}

QString PlayerReport() {
  if (LocalPlayerIndex < 1) {
    return QStringLiteral("no own player");
  }
  const Player& p = std::as_const(Players)(LocalPlayerIndex);
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(GetPlayerMap(LocalPlayerIndex))
      .arg(GetPlayerX(LocalPlayerIndex))
      .arg(GetPlayerY(LocalPlayerIndex))
      .arg(GetPlayerDir(LocalPlayerIndex))
      .arg(p.Moving);
}

// --- Keys and the mouse -------------------------------------------------------------------------------------------

// Where the keyboard's events go: the focus widget, or the active window when nothing in it has the focus.
QWidget* KeyboardTarget() {
  if (QWidget* focused = QApplication::focusWidget()) {
    return focused;
  }
  return QApplication::activeWindow();
}

// The text a key press carries, as the keyboard gives it; the game reads Enter and Escape from it.
QString KeyText(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return QChar(key).toLower();
  }
  return {};
}

// Qt's key codes of the printable Latin-1 characters are the codes of their capitals.
int KeyOfCharacter(QChar c) {
  const char16_t upper = c.toUpper().unicode();
  return upper < 0x100 && c.isPrint() ? static_cast<int>(upper) : static_cast<int>(Qt::Key_unknown);
}

bool SendKey(QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
  QWidget* target = KeyboardTarget();
  if (target == nullptr) {
    return false;
  }
  QKeyEvent event(type, key, modifiers, text);
  QApplication::sendEvent(target, &event);
  return true;
}

// Qt moves the focus on a press only for events that come from the window system; a click sent from here moves
// it the same way: to the first widget from the one clicked up to its window that takes the focus by clicking.
void GiveFocusAsAClickDoes(QWidget& clicked) {
  for (QWidget* w = &clicked; w != nullptr; w = w->parentWidget()) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) != 0) {
      w->setFocus(Qt::MouseFocusReason);
      return;
    }
    if (w->isWindow()) {
      return;
    }
  }
}

// A click on a window makes it the active one, as the window manager does for a real click; otherwise, once the
// active window hides (a window closed, a message box answered), no window is active and keys go nowhere.
void ActivateAsAClickDoes(QWidget& clicked) {
  QWidget* window = clicked.window();
  window->activateWindow();
  if (QApplication::activeWindow() != window) {
    QApplication::setActiveWindow(window);
  }
}

// The mouse's event at a point of a control goes to the innermost widget there that takes the mouse (a list's
// rows lie in its viewport).
void SendMouseAt(QWidget& w, QPoint at, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  QWidget* target = w.childAt(at);
  if (target == nullptr) {
    target = &w;
  }
  const QPointF local = target->mapFrom(&w, QPointF(at));
  QMouseEvent event(type, local, target->mapTo(target->window(), local), target->mapToGlobal(local), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// The centre of a row of a list or list view, in the control's own coordinates; none when it has no such row.
std::optional<QPoint> RowCentre(QWidget& w, int row) {
  QRect place;
  QWidget* viewport = nullptr;
  if (auto* list = qobject_cast<QListWidget*>(&w); list != nullptr && row >= 0 && row < list->count()) {
    list->scrollToItem(list->item(row));
    place = list->visualItemRect(list->item(row));
    viewport = list->viewport();
  } else if (auto* view = qobject_cast<QTreeWidget*>(&w); view != nullptr && row >= 0 &&
                                                          row < view->topLevelItemCount()) {
    view->scrollToItem(view->topLevelItem(row));
    place = view->visualItemRect(view->topLevelItem(row));
    viewport = view->viewport();
  }
  if (viewport == nullptr || place.isEmpty()) {
    return std::nullopt;
  }
  return viewport->mapTo(&w, place.center());
}

void SendMouseButton(QWidget& w, QEvent::Type type, Qt::MouseButtons held) {
  const QPointF local(w.width() / 2.0, w.height() / 2.0);
  QMouseEvent event(type, local, w.mapTo(w.window(), local), w.mapToGlobal(local), Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

// The window that a person would meet at a point of the screen instead of `window`: another visible window over
// that point, but for the windows that own `window` (an owned window stands above its owner). Which of two other
// windows the window manager stacks higher is not the program's to say, so any of them counts as over it. Null
// when the point is free.
QWidget* WindowOver(const QWidget& window, QPoint global) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* other : windows) {
    if (other == &window || !other->isVisible() || other->windowType() == Qt::Popup ||
        other->windowType() == Qt::ToolTip || !other->frameGeometry().contains(global)) {
      continue;
    }
    bool owns = false;
    for (const QWidget* owner = platform::Owner(window); owner != nullptr && !owns; owner = platform::Owner(*owner)) {
      owns = owner == other;
    }
    if (!owns) {
      return other;
    }
  }
  return nullptr;
}

// The menu bar that shows the menu's title, or null for a menu of no menu bar.
QMenuBar* MenuBarOf(const QMenu& menu) {
  for (QObject* shownIn : menu.menuAction()->associatedObjects()) {
    if (auto* bar = qobject_cast<QMenuBar*>(shownIn)) {
      return bar;
    }
  }
  return nullptr;
}

void Reply(QString text) {
  text.replace(u'\n', u' ');
  const QByteArray line = text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
  std::fflush(stdout);
}

// The first `words` blank-separated words, then the rest of the text (possibly empty) as one more element.
QStringList Split(QString text, int words) {
  QStringList parts;
  for (int i = 0; i < words; ++i) {
    const qsizetype blank = text.indexOf(u' ');
    parts << (blank < 0 ? text : text.left(blank));
    text = blank < 0 ? QString() : text.mid(blank + 1);
  }
  parts << text;
  return parts;
}

// --- The driver ---------------------------------------------------------------------------------------------------

struct Condition {
  std::function<bool()> holds;
  std::function<QString()> describe;
};

class TestDriver final : public QObject {
 public:
  explicit TestDriver(QObject* parent)
      : QObject(parent), input_(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)) {
    connect(input_, &QSocketNotifier::activated, this, [this] { readInput(); });
    // Message and input boxes are answered as the test said beforehand, else as Enter would (the first button,
    // the text offered); each box's prompt is kept for "wait asked".
    platform::SetMsgBoxResponder([this](const platform::MsgBoxRequest& box) {
      asked_ << box.prompt;
      return msgBoxAnswers_.isEmpty() ? FirstButton(box.style) : msgBoxAnswers_.takeFirst();
    });
    platform::SetInputBoxResponder([this](const platform::InputBoxRequest& box) {
      asked_ << box.prompt;
      return inputBoxAnswers_.isEmpty() ? box.defaultText : inputBoxAnswers_.takeFirst();
    });
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, [this] { checkWait(); });
  }

 private:
  void readInput() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      return;
    }
    if (n <= 0) {
      // The test has gone; the program goes on as it would without it.
      input_->setEnabled(false);
      return;
    }
    pending_.append(buffer, n);
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
      QByteArray line = pending_.left(end);
      pending_.remove(0, end + 1);
      if (line.endsWith('\r')) {
        line.chop(1);
      }
      if (!line.isEmpty()) {
        queue_.append(QString::fromUtf8(line));
      }
    }
    schedule();
  }

  // Commands run from a queued call, never inside the notifier's signal: a click may run the rest of the
  // program inside it, and the commands after it must still be read and run, nested.
  void schedule() {
    if (!scheduled_) {
      scheduled_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            scheduled_ = false;
            runQueue();
          },
          Qt::QueuedConnection);
    }
  }

  void runQueue() {
    while (!waiting_ && !queue_.isEmpty()) {
      // A command may not return before a modal window it opened closes; the commands after it then run from the
      // window's own event loop.
      schedule();
      execute(queue_.takeFirst());
    }
  }

  void execute(const QString& line) {
    const QStringList parts = Split(line, 1);
    const QString& command = parts[0];
    const QString& rest = parts[1];
    if (command == u"click") {
      click(rest);
    } else if (command == u"dblclick") {
      doubleClick(rest);
    } else if (command == u"rclick") {
      rightClick(rest);
    } else if (command == u"type") {
      type(rest);
    } else if (command == u"key") {
      key(rest);
    } else if (command == u"wait") {
      wait(rest);
    } else if (command == u"player") {
      Reply(LocalPlayerIndex < 1 ? QStringLiteral("error player: no own player")
                                 : QStringLiteral("ok player ") + PlayerReport());
    } else if (command == u"grab") {
      grab(rest);
    } else if (command == u"answer") {
      answer(rest);
    } else {
      Reply(QStringLiteral("error %1: unknown command").arg(command));
    }
  }

  void click(const QString& name) {
    QWidget* w = platform::FindWidget(name);
    if (w == nullptr && clickMenuItem(name)) {
      return;
    }
    if (auto* menu = qobject_cast<QMenu*>(w); menu != nullptr && MenuBarOf(*menu) != nullptr) {
      clickMenuTitle(name, *menu);
      return;
    }
    if (w == nullptr) {
      Reply(QStringLiteral("error click: %1 is not there").arg(name));
      return;
    }
    if (!w->isVisible() || !Usable(*w)) {
      Reply(QStringLiteral("error click: %1 cannot be clicked (%2)").arg(name, Describe(name)));
      return;
    }
    Reply(QStringLiteral("ok click ") + name);
    const QPointer<QWidget> alive(w);
    ActivateAsAClickDoes(*w);
    GiveFocusAsAClickDoes(*w);
    SendMouseButton(*w, QEvent::MouseButtonPress, Qt::LeftButton);
    if (QWidget* still = alive.data()) {
      SendMouseButton(*still, QEvent::MouseButtonRelease, Qt::NoButton);
    }
  }

  // A menu of a window's menu bar ("frmMapEditor.mnuFile") opens as a click on its title does, where its title
  // stands: the title must be shown, enabled and not under another window.
  void clickMenuTitle(const QString& name, QMenu& menu) {
    QMenuBar& bar = *MenuBarOf(menu);
    const QRect title = bar.actionGeometry(menu.menuAction());
    QWidget* window = bar.window();
    if (!bar.isVisible() || title.isEmpty() || !window->isVisible() || !Usable(*window) ||
        !menu.menuAction()->isEnabled()) {
      Reply(QStringLiteral("error click: %1 cannot be clicked").arg(name));
      return;
    }
    const QPoint at = title.center();
    if (const QWidget* over = WindowOver(*window, bar.mapToGlobal(at))) {
      Reply(QStringLiteral("error click: %1 lies under %2").arg(name, over->objectName()));
      return;
    }
    Reply(QStringLiteral("ok click ") + name);
    ActivateAsAClickDoes(bar);
    SendMouseAt(bar, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    SendMouseAt(bar, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  }

  // A menu item, named as its window's name, a dot and its own name ("frmMapEditor.mnuSet(3)"), chosen as a
  // click on it in its menu would choose it: in its menu when a click on the title has opened it. Whether there
  // was one of that name.
  bool clickMenuItem(const QString& name) {
    QAction* item = platform::FindMenuItem(name);
    if (item == nullptr) {
      return false;
    }
    QWidget* window = platform::FindWidget(name.left(name.indexOf(u'.')));
    // A person reaches the item only through its menu, which may be disabled as a whole.
    bool menuEnabled = true;
    for (QObject* shownIn : item->associatedObjects()) {
      if (const auto* menu = qobject_cast<QMenu*>(shownIn)) {
        menuEnabled = menuEnabled && menu->menuAction()->isEnabled();
      }
    }
    if (!window->isVisible() || !Usable(*window) || !item->isEnabled() || !menuEnabled) {
      Reply(QStringLiteral("error click: %1 cannot be clicked").arg(name));
      return true;
    }
    Reply(QStringLiteral("ok click ") + name);
    for (QObject* shownIn : item->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(shownIn); menu != nullptr && menu->isVisible()) {
        const QPoint at = menu->actionGeometry(item).center();
        SendMouseAt(*menu, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        SendMouseAt(*menu, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        return true;
      }
    }
    item->trigger();
    return true;
  }

  // The widget a command's mouse events go to, with its name's reply already given on failure; null then.
  QWidget* Clickable(const char* command, const QString& name) {
    QWidget* w = platform::FindWidget(name);
    if (w == nullptr) {
      Reply(QStringLiteral("error %1: %2 is not there").arg(QLatin1StringView(command), name));
    } else if (!w->isVisible() || !Usable(*w)) {
      Reply(QStringLiteral("error %1: %2 cannot be clicked (%3)")
                .arg(QLatin1StringView(command), name, Describe(name)));
      return nullptr;
    }
    return w;
  }

  // A double click of the left button on a control's centre, or on one row of a list or list view: the two
  // presses and releases the mouse gives, the second press as a double click. Answered first, as a click is.
  void doubleClick(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    QWidget* w = Clickable("dblclick", parts[0]);
    if (w == nullptr) {
      return;
    }
    std::optional<QPoint> at = QPoint(w->width() / 2, w->height() / 2);
    if (!parts[1].isEmpty()) {
      bool isNumber = false;
      const int row = parts[1].toInt(&isNumber);
      at = isNumber ? RowCentre(*w, row) : std::nullopt;
      if (!at) {
        Reply(QStringLiteral("error dblclick: %1 has no row \"%2\"").arg(parts[0], parts[1]));
        return;
      }
    }
    Reply(QStringLiteral("ok dblclick ") + rest);
    const QPointer<QWidget> alive(w);
    ActivateAsAClickDoes(*w);
    GiveFocusAsAClickDoes(*w);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
      if (alive.isNull()) {
        return;
      }
      const bool held = type != QEvent::MouseButtonRelease;
      SendMouseAt(*alive, *at, type, Qt::LeftButton, held ? Qt::LeftButton : Qt::NoButton);
    }
  }

  // The right button pressed and released at a control's centre.
  void rightClick(const QString& name) {
    QWidget* w = Clickable("rclick", name);
    if (w == nullptr) {
      return;
    }
    Reply(QStringLiteral("ok rclick ") + name);
    const QPointer<QWidget> alive(w);
    const QPoint centre(w->width() / 2, w->height() / 2);
    ActivateAsAClickDoes(*w);
    GiveFocusAsAClickDoes(*w);
    SendMouseAt(*w, centre, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    if (!alive.isNull()) {
      SendMouseAt(*alive, centre, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    }
  }

  // Answered before the keys are delivered, as a key is.
  void type(const QString& text) {
    if (KeyboardTarget() == nullptr) {
      Reply(QStringLiteral("error type: no widget has the keyboard"));
      return;
    }
    Reply(QStringLiteral("ok type"));
    for (const QChar c : text) {
      const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
      if (!SendKey(QEvent::KeyPress, KeyOfCharacter(c), QString(c), modifiers) ||
          !SendKey(QEvent::KeyRelease, KeyOfCharacter(c), QString(c), modifiers)) {
        return;
      }
    }
  }

  void key(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    const QKeySequence sequence = QKeySequence::fromString(parts[1], QKeySequence::PortableText);
    const int code = sequence.count() == 1 ? sequence[0].key() : Qt::Key_unknown;
    const bool press = parts[0] == u"press";
    if ((!press && parts[0] != u"release") || code == Qt::Key_unknown) {
      Reply(QStringLiteral("error key: key press|release KEY, not \"%1\"").arg(rest));
      return;
    }
    if (KeyboardTarget() == nullptr) {
      Reply(QStringLiteral("error key: no widget has the keyboard"));
      return;
    }
    // Answered before the key is delivered: its handling may show a modal window, which returns only when closed.
    Reply(QStringLiteral("ok key ") + rest);
    SendKey(press ? QEvent::KeyPress : QEvent::KeyRelease, code, KeyText(code), Qt::NoModifier);
  }

  void answer(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    bool isNumber = false;
    const int result = parts[1].toInt(&isNumber);
    if (parts[0] == u"msgbox" && isNumber) {
      msgBoxAnswers_ << result;
    } else if (parts[0] == u"inputbox") {
      inputBoxAnswers_ << parts[1];
    } else {
      Reply(QStringLiteral("error answer: answer msgbox RESULT | answer inputbox TEXT"));
      return;
    }
    Reply(QStringLiteral("ok answer ") + rest);
  }

  static int FirstButton(int style) {
    switch (style & 7) {
      case platform::vbAbortRetryIgnore: return platform::vbAbort;
      case platform::vbYesNoCancel:
      case platform::vbYesNo: return platform::vbYes;
      case platform::vbRetryCancel: return platform::vbRetry;
      default: return platform::vbOK;
    }
  }

  void grab(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    QWidget* w = platform::FindWidget(parts[0]);
    if (w == nullptr || parts[1].isEmpty()) {
      Reply(QStringLiteral("error grab: grab NAME PATH of a loaded window or control"));
      return;
    }
    Reply(w->grab().save(parts[1], "PNG") ? QStringLiteral("ok grab ") + parts[1]
                                          : QStringLiteral("error grab: cannot write ") + parts[1]);
  }

  void wait(const QString& rest) {
    const QStringList parts = Split(rest, 1);
    bool isNumber = false;
    const int ms = parts[0].toInt(&isNumber);
    QString error;
    std::optional<Condition> condition = isNumber && ms >= 0 ? ParseCondition(parts[1], error) : std::nullopt;
    if (!condition) {
      Reply(QStringLiteral("error wait: %1").arg(error.isEmpty() ? QStringLiteral("wait MS CONDITION") : error));
      return;
    }
    condition_ = std::move(*condition);
    conditionText_ = parts[1];
    deadline_ = QDeadlineTimer(ms);
    waiting_ = true;
    checkWait();
    if (waiting_) {
      poll_.start();
    }
  }

  void checkWait() {
    if (condition_.holds()) {
      finishWait(QStringLiteral("ok wait ") + conditionText_);
    } else if (deadline_.hasExpired()) {
      finishWait(QStringLiteral("error wait %1: timed out; %2").arg(conditionText_, condition_.describe()));
    }
  }

  void finishWait(const QString& reply) {
    poll_.stop();
    waiting_ = false;
    Reply(reply);
    schedule();
  }

  std::optional<Condition> ParseCondition(const QString& text, QString& error) {
    const QStringList head = Split(text, 1);
    const QString& kind = head[0];
    if (kind == u"asked") {
      const QString prompt = head[1];
      return Condition{[this, prompt] { return asked_.contains(prompt); },
                       [this] { return QStringLiteral("boxes asked: \"%1\"").arg(asked_.join(u'|')); }};
    }
    if (kind == u"ingame") {
      return Condition{[] { return IsInGame && !IsMapLoading && !MovementLocked && LocalPlayerIndex >= 1; },
                       [] { return QStringLiteral("player ") + PlayerReport(); }};
    }
    if (kind == u"standing") {
      return Condition{[] {
                         if (LocalPlayerIndex < 1) {
                           return false;
                         }
                         const Player& p = std::as_const(Players)(LocalPlayerIndex);
                         return p.Moving == 0 && p.XOffset == 0 && p.YOffset == 0;
                       },
                       [] { return QStringLiteral("player ") + PlayerReport(); }};
    }
    if (kind == u"tile") {
      const QStringList xy = Split(head[1], 2);
      bool xOk = false;
      bool yOk = false;
      const int x = xy[0].toInt(&xOk);
      const int y = xy[1].toInt(&yOk);
      if (!xOk || !yOk || !xy[2].isEmpty()) {
        error = QStringLiteral("tile X Y");
        return std::nullopt;
      }
      return Condition{[x, y] {
                         return LocalPlayerIndex >= 1 && GetPlayerX(LocalPlayerIndex) == x &&
                                GetPlayerY(LocalPlayerIndex) == y;
                       },
                       [] { return QStringLiteral("player ") + PlayerReport(); }};
    }

    // The rest name a window or control.
    const QStringList parts = Split(head[1], 1);
    if ((kind == u"checked" || kind == u"unchecked") && parts[1].isEmpty() &&
        platform::FindWidget(parts[0]) == nullptr && platform::FindMenuItem(parts[0]) != nullptr) {
      const QString name = parts[0];
      const bool checked = kind == u"checked";
      return Condition{[name, checked] {
                         const QAction* item = platform::FindMenuItem(name);
                         return item != nullptr && item->isCheckable() && item->isChecked() == checked;
                       },
                       [name] {
                         const QAction* item = platform::FindMenuItem(name);
                         return item == nullptr       ? name + QStringLiteral(" is not there")
                                : !item->isCheckable() ? name + QStringLiteral(" has no check mark")
                                : item->isChecked()    ? name + QStringLiteral(" is checked")
                                                       : name + QStringLiteral(" is not checked");
                       }};
    }
    // A name that nothing has yet may be a window that is still to open; each check looks its name up afresh,
    // since a wait may outlive the window it began with.
    const QString named = parts[0];
    if (named.isEmpty()) {
      error = QStringLiteral("no window or control named");
      return std::nullopt;
    }
    const QString argument = parts[1];
    const auto describe = [named] { return Describe(named); };
    if (kind == u"visible" || kind == u"hidden") {
      const bool visible = kind == u"visible";
      return Condition{[named, visible] {
                         const QWidget* w = platform::FindWidget(named);
                         return (w != nullptr && w->isVisible()) == visible;
                       },
                       describe};
    }
    if (kind == u"enabled" || kind == u"disabled") {
      const bool enabled = kind == u"enabled";
      return Condition{[named, enabled] {
                         const QWidget* w = platform::FindWidget(named);
                         return w != nullptr && Usable(*w) == enabled;
                       },
                       describe};
    }
    if (kind == u"checked" || kind == u"unchecked") {
      const bool checked = kind == u"checked";
      return Condition{[named, checked] {
                         const auto* button = qobject_cast<const QAbstractButton*>(platform::FindWidget(named));
                         return button != nullptr && button->isCheckable() && button->isChecked() == checked;
                       },
                       describe};
    }
    if (kind == u"focus") {
      return Condition{[named] {
                         const QWidget* w = platform::FindWidget(named);
                         return w != nullptr && QApplication::focusWidget() == w;
                       },
                       describe};
    }
    if (kind == u"text") {
      return Condition{[named, argument] {
                         const QWidget* w = platform::FindWidget(named);
                         return w != nullptr && TextOf(w) == argument;
                       },
                       describe};
    }
    if (kind == u"line") {
      const QStringList numbered = Split(argument, 1);
      bool isNumber = false;
      const int n = numbered[0].toInt(&isNumber);
      if (!isNumber) {
        error = QStringLiteral("line NAME INDEX TEXT");
        return std::nullopt;
      }
      const QString line = numbered[1];
      return Condition{[named, n, line] {
                         const QWidget* w = platform::FindWidget(named);
                         const std::optional<QString> shown = w != nullptr ? TextOf(w) : std::nullopt;
                         if (!shown) {
                           return false;
                         }
                         const QStringList lines = shown->split(u'\n');
                         const qsizetype at = n < 0 ? lines.size() + n : n;
                         return at >= 0 && at < lines.size() && lines.at(at) == line;
                       },
                       describe};
    }
    if (kind == u"listcount" || kind == u"listitem") {
      const QStringList numbered = Split(argument, 1);
      bool isNumber = false;
      const int n = numbered[0].toInt(&isNumber);
      if (!isNumber || n < 0 || (kind == u"listcount" && !numbered[1].isEmpty())) {
        error = QStringLiteral("listcount NAME N, or listitem NAME INDEX TEXT");
        return std::nullopt;
      }
      const bool count = kind == u"listcount";
      const QString item = numbered[1];
      return Condition{[named, count, n, item] {
                         const QWidget* w = platform::FindWidget(named);
                         const std::optional<QStringList> items = w != nullptr ? ItemsOf(w) : std::nullopt;
                         return items && (count ? items->size() == n : n < items->size() && items->at(n) == item);
                       },
                       describe};
    }
    error = QStringLiteral("unknown condition \"%1\"").arg(kind);
    return std::nullopt;
  }

  QSocketNotifier* input_;
  QByteArray pending_;
  QStringList queue_;
  bool scheduled_ = false;

  // The wait in progress.
  bool waiting_ = false;
  Condition condition_;
  QString conditionText_;
  QDeadlineTimer deadline_;
  QTimer poll_;

  QList<int> msgBoxAnswers_;
  QStringList inputBoxAnswers_;
  QStringList asked_;
};

}  // namespace

void InstallTestDriverIfRequested() {
  if (qEnvironmentVariableIsSet("AMBERFALL_TEST_DRIVER") && QApplication::instance() != nullptr) {
    new TestDriver(QApplication::instance());
  }
}
