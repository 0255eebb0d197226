/*
 * Checks the game window as the chat output. The first AddText loads the window without showing it
 * and with auto scroll ticked. After that, the checkbox decides on each new line whether the caret
 * jumps to the end of the log.
 */
#include "gamewindow/frmsolvane.h"

#include "core/chatoutput.h"
#include "core/textoutput.h"
#include "platform/eventpump.h"

#include <gtest/gtest.h>

namespace {

class GameWindowChat : public ::testing::Test {
 protected:
  void SetUp() override { frmSolvane::RegisterChatOutput(); }
  void TearDown() override {
    // The chat output is cleared before the window is unloaded and its deletion is flushed, so
    // AddText in a later test cannot reach this window.
    SetChatOutput(nullptr);
    frmSolvane::Unload();
    platform::FlushDeferredDeletes();
  }
};

TEST_F(GameWindowChat, TheFirstLineLoadsTheWindowHiddenWithAutoScrollTicked) {
  ASSERT_FALSE(frmSolvane::isLoaded());
  AddText(QStringLiteral("Bienvenido"), 15);
  ASSERT_TRUE(frmSolvane::isLoaded());
  frmSolvane& game = frmSolvane::get();
  EXPECT_FALSE(game.isVisible());
  EXPECT_EQ(game.chkAutoScroll->text(), QStringLiteral("Auto Scroll en el chat"));
  EXPECT_EQ(game.chkAutoScroll->value(), 1);
  // Each line is written after a line break, so the log reads "\nBienvenido" rather than
  // "Bienvenido".
  EXPECT_EQ(game.txtChat->text(), QStringLiteral("\nBienvenido"));
  // With the box ticked, the caret goes to textLength - 1, which is 10 for the 11 characters here.
  EXPECT_EQ(game.txtChat->selStart(), game.txtChat->textLength() - 1);
}

TEST_F(GameWindowChat, TheTickOfTheAutoScrollBoxDecides) {
  frmSolvane& game = frmSolvane::get();
  AddText(QStringLiteral("uno"), 10);
  game.txtChat->setSelStart(0);
  game.chkAutoScroll->setValue(0);
  AddText(QStringLiteral("dos"), 12);
  // With the box unticked, the caret stays at 0, where the test put it, even though "dos" was
  // added.
  EXPECT_EQ(game.txtChat->selStart(), 0);
  game.chkAutoScroll->setValue(1);
  AddText(QStringLiteral("tres"), 12);
  // The lines written while unticked are still in the log; only the caret behaves differently.
  EXPECT_EQ(game.txtChat->text(), QStringLiteral("\nuno\ndos\ntres"));
  EXPECT_EQ(game.txtChat->selStart(), game.txtChat->textLength() - 1);
}

}  // namespace
