#include "platform/eventpump.h"
#include "platform/formnames.h"
#include "platform/loadedform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int created = 0;

class frmProbe : public platform::LoadedForm<frmProbe> {
  Q_OBJECT

 public:
  frmProbe() { ++created; }
  int counter = 0;
};

// Its unloading loads another window, as a window's hiding may.
class frmReopens : public platform::LoadedForm<frmReopens> {
  Q_OBJECT

 protected:
  void hideEvent(QHideEvent* event) override {
    frmProbe::get();
    QWidget::hideEvent(event);
  }
};

bool IsKind(QStringView name) {
  const QList<platform::LoadedFormKind>& kinds = platform::LoadedFormKinds();
  return std::any_of(kinds.begin(), kinds.end(), [name](const platform::LoadedFormKind& kind) {
    return kind.name() == name;
  });
}

TEST(LoadedForm, IsCreatedHiddenOnFirstUseAndAfreshAfterUnload) {
  created = 0;
  EXPECT_FALSE(frmProbe::isLoaded());
  frmProbe& first = frmProbe::get();
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(first.isVisible());
  first.counter = 5;
  EXPECT_EQ(&frmProbe::get(), &first);
  EXPECT_EQ(created, 1);

  first.show();
  frmProbe::Unload();
  EXPECT_FALSE(frmProbe::isLoaded());
  EXPECT_FALSE(first.isVisible());
  platform::FlushDeferredDeletes();

  frmProbe& second = frmProbe::get();
  EXPECT_EQ(created, 2);
  EXPECT_EQ(second.counter, 0);
  frmProbe::Unload();
  platform::FlushDeferredDeletes();
}

TEST(LoadedForm, UnloadFromInsideTheWindowLeavesItUsableUntilControlReturns) {
  frmProbe& form = frmProbe::get();
  frmProbe::Unload();
  form.counter = 1;  // still alive: deletion waits for the event loop
  EXPECT_FALSE(frmProbe::isLoaded());
  platform::FlushDeferredDeletes();
}

TEST(LoadedForm, DeletingTheWindowDirectlyClearsTheSlot) {
  delete &frmProbe::get();
  EXPECT_FALSE(frmProbe::isLoaded());
}

// Each kind is in the list by being made somewhere in the program (here, by this file's calls of get()), and the
// names of windows are the loaded windows of those kinds.
TEST(LoadedForm, EveryKindIsListedAndItsLoadedWindowFoundByName) {
  EXPECT_TRUE(IsKind(u"frmProbe"));
  EXPECT_TRUE(IsKind(u"frmReopens"));
  EXPECT_FALSE(IsKind(u"frmNone"));
  const QList<platform::LoadedFormKind>& kinds = platform::LoadedFormKinds();
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
    return a.name() < b.name();
  }));

  EXPECT_EQ(platform::FindWindow(u"frmProbe"), nullptr);
  frmProbe& form = frmProbe::get();
  EXPECT_EQ(platform::FindWindow(u"frmProbe"), &form);
  EXPECT_EQ(platform::FindWidget(u"frmProbe"), &form);
  frmProbe::Unload();
  EXPECT_EQ(platform::FindWindow(u"frmProbe"), nullptr);  // before its deletion
  platform::FlushDeferredDeletes();
}

// The end of a test leaves no window loaded, even one that an unloading loaded again.
TEST(LoadedForm, UnloadAllFormsLeavesNoneLoaded) {
  frmReopens::get().show();
  ASSERT_FALSE(frmProbe::isLoaded());
  platform::UnloadAllForms();
  EXPECT_FALSE(frmReopens::isLoaded());
  EXPECT_FALSE(frmProbe::isLoaded());
}

}  // namespace

#include "loadedform_test.moc"
