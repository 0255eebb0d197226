// Every window the program's tests can open, loaded at once, with every control that its code names: each is found
// by the test driver's lookup under its window's name and its own, never one of another window (an owned window
// included), and a window is found only while it is loaded.
#include "dispatch/frmdebug.h"
#include "editors/frmadmin.h"
#include "editors/frmclasschooser.h"
#include "editors/frmclasseditor.h"
#include "editors/frmeditarrows.h"
#include "editors/frmeditskill.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmindex.h"
#include "editors/frmitemeditor.h"
#include "editors/frmmapreport.h"
#include "editors/frmnpceditor.h"
#include "editors/frmquestchooser.h"
#include "editors/frmquesteditar.h"
#include "editors/frmshopeditor.h"
#include "editors/frmskill.h"
#include "editors/frmspelleditor.h"
#include "frontend/frmflash.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/frmupdater.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmbugandsuggest.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmmineria.h"
#include "gamewindow/frmpesca.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmquest.h"
#include "gamewindow/frmsalir.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/frmtrade.h"
#include "mapeditor/frmarena.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmbclass.h"
#include "mapeditor/frmclasschange.h"
#include "mapeditor/frmkeyopen.h"
#include "mapeditor/frmmapeditor.h"
#include "mapeditor/frmmapitem.h"
#include "mapeditor/frmmapkey.h"
#include "mapeditor/frmmapproperties.h"
#include "mapeditor/frmmapwarp.h"
#include "mapeditor/frmnotice.h"
#include "mapeditor/frmnpcspawn.h"
#include "mapeditor/frmquesteditor.h"
#include "mapeditor/frmscript.h"
#include "mapeditor/frmshop.h"
#include "mapeditor/frmsign.h"
#include "mapeditor/frmsound.h"
#include "mapeditor/frmspritechange.h"
#include "core/tables.h"
#include "gameclient.h"
#include "platform/eventpump.h"
#include "platform/formnames.h"
#include "platform/windowing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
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

template <class... Forms>
QList<QWidget*> LoadAll() {
  return {&Forms::get()...};
}

TEST(FormNames, EveryNamedControlOfEveryWindowIsFoundByItsName) {
  GameClient client;
  GameLimits limits;
  StoreLimits(limits);
  RecreateTables();
  const QList<QWidget*> windows = LoadAll<frmDebug, frmadmin, frmClassChooser, frmClassEditor, frmEditArrows, frmEditSkill, frmEmoticonEditor, frmIndex, frmItemEditor, frmMapReport, frmNpcEditor, frmQuestChooser, frmQuestEditar, frmShopEditor, frmSkill, frmSpellEditor, frmFlash, frmNewAccount, frmNewChar, frmSendGetData, frmUpdater, frmBank, frmBugAndSuggest, frmCasino, frmFixItem, frmGuild, frmHelp, frmMineria, frmPesca, frmPlayerChat, frmProblem, frmQuest, frmSalir, frmSolvane, frmTrade, frmArena, frmAttributes, frmBClass, frmClassChange, frmKeyOpen, frmMapEditor, frmMapItem, frmMapKey, frmMapProperties, frmMapWarp, frmNotice, frmNPCSpawn, frmQuestEditor, frmScript, frmShop, frmSign, frmSound, frmSpriteChange>();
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
