#include "platform/eventpump.h"
#include "platform/loadedform.h"

#include <gtest/gtest.h>

namespace {

int created = 0;

class frmProbe : public platform::LoadedForm<frmProbe> {
  Q_OBJECT

 public:
  frmProbe() { ++created; }
  int counter = 0;
};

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

}  // namespace

#include "loadedform_test.moc"
