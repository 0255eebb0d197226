#include "mapeditor/attributedialogs.h"

#include <gtest/gtest.h>

TEST(AttributeDialogs, CodesWithoutADialogOpenNothing) {
  OpenAttributeDialog(1);
  SUCCEED();
}
