#pragma once

// The client with small local tables for the quest, skill and class editors, and the road through their modal
// windows: each modal window that opens runs the next act in line (one that finds none is hidden, so a window
// that should not have opened is seen and never hangs a test).

#include "recordeditorfixture.h"

#include "core/messages.h"
#include "core/recordlayouts.h"
#include "editors/frmclasschooser.h"
#include "editors/frmclasseditor.h"
#include "editors/frmeditskill.h"
#include "editors/frmquestchooser.h"
#include "editors/frmquesteditar.h"
#include "editors/frmskill.h"
#include "editors/localeditors.h"

#include <deque>

class LocalEditorTest : public RecordEditorTest {
 protected:
  void SetUp() override {
    RecordEditorTest::SetUp();
    GameLimits l;
    l.MaxPlayers = 2;
    l.MaxItems = 4;
    l.MaxNpcs = l.MaxShops = l.MaxSpells = 1;
    l.MaxQuests = l.MaxSkills = 3;
    l.MaxMaps = 3;
    l.MaxMapItems = 1;
    l.MaxMapX = l.MaxMapY = 5;
    l.MaxEmoticons = 3;
    StoreLimits(l);
    RecreateTables();
    MaxClasses = 2;
    Classes = Table<CharacterClass>(0, MaxClasses);
    LocalPlayerIndex = 1;
    SetPlayerName(1, QStringLiteral("Ana"));
    Items(1).Name = QStringLiteral("Espada");
    Items(2).Name = QStringLiteral("Escudo");
    Items(4).Name = QStringLiteral("Pocion");
    MapRecords(1).Name = QStringLiteral("Pueblo");
    MapRecords(2).Name = QStringLiteral("  Cueva  ");
    platform::SetModalHook([this](QWidget& form) {
      modalWindows << QString::fromLatin1(form.metaObject()->className());
      if (acts.empty()) {
        form.hide();
        return;
      }
      const std::function<void(QWidget&)> act = acts.front();
      acts.pop_front();
      act(form);
    });
  }

  void TearDown() override {
    acts.clear();
    EditQuestNum = 0;
    RecordEditorTest::TearDown();
  }

  // Acts for the next modal window of this kind.
  template <class Form>
  void Then(std::function<void(Form&)> act) {
    acts.push_back([act = std::move(act)](QWidget& form) {
      auto* typed = qobject_cast<Form*>(&form);
      if (typed == nullptr) {
        ADD_FAILURE() << "another window opened: " << form.metaObject()->className();
        form.hide();
        return;
      }
      act(*typed);
    });
  }

  // Runs a modal road from its first window; returns once every window has closed.
  void Run(const std::function<void()>& open) {
    open();
    platform::FlushDeferredDeletes();
    EXPECT_TRUE(acts.empty()) << acts.size() << " acts left";
  }

  static QStringList Rows(const platform::ListBox& list) {
    QStringList rows;
    for (int i = 0; i < list.listCount(); ++i) {
      rows << list.list(i);
    }
    return rows;
  }

  // Chooses a row as a click does.
  static void Choose(platform::ListBox& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
  }

  static QString Sent(const OutgoingMessage& message) { return message.text().chopped(1); }

  std::deque<std::function<void(QWidget&)>> acts;
  QStringList modalWindows;
};
