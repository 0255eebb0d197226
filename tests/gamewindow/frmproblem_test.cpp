/*
 * Shows the problem box through ShowProblemMessage. It must appear non-modal at 395 x 88, take new
 * text on each call and show markup as literal text, and hide when its Label1 area is clicked.
 */
#include "gamewindow/frmproblem.h"

#include "frontend/frmsendgetdata.h"
#include "platform/eventpump.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(frmProblem, ShowsServerTextModelessAndClosesOnItsArea) {
  TestFolder folder;
  ShowProblemMessage(QStringLiteral("Servidor reiniciando"));
  frmProblem& box = frmProblem::get();
  EXPECT_TRUE(box.isVisible());
  EXPECT_FALSE(box.isModal());
  EXPECT_EQ(box.size(), QSize(395, 88));
  ShowProblemMessage(QStringLiteral("<b>otra</b>"));  // replaces the text, shown as it is
  EXPECT_EQ(box.lblMensaje->caption(), QStringLiteral("<b>otra</b>"));
  EXPECT_EQ(box.lblMensaje->textFormat(), Qt::PlainText);

  // Hiding the box also sets the send/get window's lblStatus caption to the loaded-data message.
  emit box.Label1->click();
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(frmSendGetData::get().lblStatus->caption(), QStringLiteral("Datos cargados correctamente"));
  frmProblem::Unload();
  frmSendGetData::Unload();
  // Both windows are unloaded first, then their deferred deletions run, so neither window is
  // carried into the next test.
  platform::FlushDeferredDeletes();
}

}  // namespace
