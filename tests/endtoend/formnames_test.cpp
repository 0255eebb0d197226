// Every window the program holds (each kind of platform/loadedform's list), loaded at once, with every control of
// it: each has a name and is found by the test driver's lookup under its window's name and its own, never one of
// another window (an owned window included), and a window is found only while it is loaded.
#include "core/tables.h"
#include "gameclient.h"
#include "gamewindow/frmsalir.h"
#include "gamewindow/frmsolvane.h"
#include "platform/eventpump.h"
#include "platform/formnames.h"
#include "platform/label.h"
#include "platform/loadedform.h"
#include "platform/windowing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QWidget>

namespace {

// An owned window is no part of its owner; a menu's pop-up is part of its window.
bool IsOtherWindow(const QObject& object) {
  return object.isWidgetType() && static_cast<const QWidget&>(object).isWindow() &&
         static_cast<const QWidget&>(object).windowType() != Qt::Popup;
}

// The objects of a window that carry a name of their own (Qt's internal parts are named "qt_...").
void CollectNamed(const QObject& parent, QList<QObject*>& named) {
  for (QObject* child : parent.children()) {
    if (IsOtherWindow(*child)) {
      continue;
    }
    if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_")) {
      named << child;
    }
    CollectNamed(*child, named);
  }
}

// The menu items of a window that have no name: every entry of a menu but its separators and the entries that
// open a submenu (the submenu itself carries the name).
void CollectUnnamedMenuItems(const QObject& parent, const QString& window, QStringList& unnamed) {
  for (QObject* child : parent.children()) {
    if (IsOtherWindow(*child)) {
      continue;
    }
    if (auto* menu = qobject_cast<QMenu*>(child)) {
      for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && item->menu() == nullptr && item->objectName().isEmpty()) {
          unnamed << window + u'.' + menu->objectName() + u'/' + item->text();
        }
      }
    }
    CollectUnnamedMenuItems(*child, window, unnamed);
  }
}

// The pop-up of a menu bar's extension button: a menu of the bar that is none of its entries.
bool IsMenuBarExtension(const QObject& object) {
  const auto* bar = qobject_cast<const QMenuBar*>(object.parent());
  const auto* menu = qobject_cast<const QMenu*>(&object);
  return bar != nullptr && menu != nullptr && !bar->actions().contains(menu->menuAction());
}

// The inner parts Qt makes for a widget of its own: a scroll area's viewport and scroll bars, a tab widget's bar
// and stack, a combo box's list and line edit, a spin box's line edit, a tree's header, a main window's menu bar
// and its extension. They are named "qt_..." or hang where only Qt puts a widget.
bool IsQtPart(const QObject& object) {
  const QObject* parent = object.parent();
  return object.objectName().startsWith(u"qt_") ||
         (parent != nullptr &&
          (parent->inherits("QComboBox") || parent->inherits("QAbstractSpinBox") || parent->inherits("QTabBar") ||
           parent->objectName().startsWith(u"qt_scrollarea_") ||
           (parent->inherits("QAbstractItemView") && object.inherits("QHeaderView")) ||
           (parent->inherits("QMainWindow") && object.inherits("QMenuBar")) || IsMenuBarExtension(object)));
}

// Qt's parts that hold the window's own controls: a scroll area's viewport, a tab widget's stack, a main window's
// menu bar (its menus are the window's).
bool HoldsControls(const QObject& part) {
  return part.objectName().startsWith(u"qt_") || part.inherits("QMenuBar");
}

// What a player cannot act on and the game leaves unnamed: a caption (a label that is no hot area or lets the
// mouse through to the control under it), a frame, a group box, a tab page, and a tab widget, whose tabs are its
// bar's (Qt's part).
bool IsDecoration(const QWidget& widget) {
  if (qobject_cast<const QTabWidget*>(&widget) != nullptr) {
    return true;
  }
  if (widget.focusPolicy() != Qt::NoFocus) {
    return false;
  }
  if (const auto* label = qobject_cast<const platform::Label*>(&widget)) {
    return !label->isHotArea() || label->testAttribute(Qt::WA_TransparentForMouseEvents);
  }
  const char* kind = widget.metaObject()->className();
  return qstrcmp(kind, "QLabel") == 0 || qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QGroupBox") == 0 ||
         qstrcmp(kind, "QFrame") == 0;
}

// The controls of a window that have no name: every widget but Qt's inner parts and the decorations.
void CollectUnnamedControls(const QObject& parent, const QString& path, QStringList& unnamed) {
  for (QObject* child : parent.children()) {
    if (IsOtherWindow(*child) || !child->isWidgetType()) {
      continue;
    }
    const bool qtPart = IsQtPart(*child);
    if (qtPart && !HoldsControls(*child)) {
      continue;  // nor its own parts
    }
    const QString here =
        path + u'/' +
        (child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className()) : child->objectName());
    if (!qtPart && child->objectName().isEmpty() && !IsDecoration(static_cast<const QWidget&>(*child))) {
      unnamed << here;
    }
    CollectUnnamedControls(*child, here, unnamed);
  }
}

// Every kind of window, loaded.
QList<QWidget*> LoadAll() {
  QList<QWidget*> windows;
  for (const platform::LoadedFormKind& kind : platform::LoadedFormKinds()) {
    windows << &kind.load();
  }
  return windows;
}

TEST(FormNames, EveryNamedControlOfEveryWindowIsFoundByItsName) {
  GameClient client;
  GameLimits limits;
  StoreLimits(limits);
  RecreateTables();
  const QList<QWidget*> windows = LoadAll();
  // The program links every window library whole: a window of each is in the list.
  QStringList kinds;
  for (const platform::LoadedFormKind& kind : platform::LoadedFormKinds()) {
    kinds << kind.name();
  }
  for (const char* name : {"frmDebug", "frmUpdater", "frmSolvane", "frmSalir", "frmMapEditor", "frmSpriteChange",
                           "frmadmin", "frmClassChooser"}) {
    EXPECT_TRUE(kinds.contains(QLatin1StringView(name))) << name;
  }
  // The game window owns the windows it opens; their controls are theirs alone.
  for (QWidget* window : windows) {
    if (window != &frmSolvane::get()) {
      platform::SetOwner(*window, &frmSolvane::get());
    }
  }

  int controls = 0;
  for (QWidget* window : windows) {
    const QString name = window->objectName();
    ASSERT_FALSE(name.isEmpty()) << window->metaObject()->className();
    EXPECT_EQ(name, QLatin1StringView(window->metaObject()->className()));
    EXPECT_EQ(platform::FindWindow(name), window);
    EXPECT_EQ(platform::FindWidget(name), window);
    QList<QObject*> named;
    CollectNamed(*window, named);
    for (QObject* control : named) {
      const QString full = name + u'.' + control->objectName();
      if (auto* item = qobject_cast<QAction*>(control)) {
        EXPECT_EQ(platform::FindMenuItem(full), item) << full.toStdString();
      } else if (control->isWidgetType()) {
        EXPECT_EQ(platform::FindWidget(full), control) << full.toStdString();
      }
      ++controls;
    }
  }
  EXPECT_GT(controls, 700);

  QStringList unnamedControls;
  for (QWidget* window : windows) {
    CollectUnnamedControls(*window, window->objectName(), unnamedControls);
  }
  EXPECT_EQ(unnamedControls, QStringList());

  // Every menu item of every window has its name, so the driver reaches each.
  QStringList unnamed;
  int menus = 0;
  for (QWidget* window : windows) {
    CollectUnnamedMenuItems(*window, window->objectName(), unnamed);
    menus += static_cast<int>(window->findChildren<QMenu*>().size());
  }
  EXPECT_GT(menus, 5);
  EXPECT_EQ(unnamed, QStringList());

  // The inventory's and spells panel's own controls, an array's element, names that differ from the member's.
  for (const char* name : {"frmSolvane.lblUseItem", "frmSolvane.lblDropItem", "frmSolvane.lblCast",
                           "frmSolvane.picInv(23)", "frmTrade.Label1", "frmTrade.Label6", "frmPesca.Pez(2)",
                           "frmMapEditor.mnuSet(3)", "frmMapEditor.mnuType(1)", "frmMapEditor.mnuType(3)"}) {
    const QString full = QString::fromLatin1(name);
    EXPECT_TRUE(platform::FindWidget(full) != nullptr || platform::FindMenuItem(full) != nullptr) << name;
  }
  EXPECT_EQ(platform::FindWidget(u"frmSolvane.Label1"), frmSolvane::get().Label1);
  EXPECT_EQ(platform::FindWidget(u"frmSalir.Label1"), frmSalir::get().Label1);
  EXPECT_EQ(platform::FindWidget(u"frmSolvane.nothing"), nullptr);
  EXPECT_EQ(platform::FindWidget(u"frmSolvane."), nullptr);
  EXPECT_EQ(platform::FindWidget(u".Label1"), nullptr);

  // An unloaded window is gone from the names at once, before its deletion; the next one is found afresh.
  frmSalir::Unload();
  EXPECT_EQ(platform::FindWindow(u"frmSalir"), nullptr);
  EXPECT_EQ(platform::FindWidget(u"frmSalir.Label1"), nullptr);
  platform::FlushDeferredDeletes();
  EXPECT_EQ(platform::FindWindow(u"frmSalir"), nullptr);
  frmSalir& again = frmSalir::get();
  EXPECT_EQ(platform::FindWindow(u"frmSalir"), &again);
  EXPECT_EQ(platform::FindWidget(u"frmSalir.Label1"), again.Label1);
}

}  // namespace
