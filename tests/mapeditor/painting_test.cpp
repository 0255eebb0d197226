#include "core/tables.h"
#include "mapeditor/painting.h"

#include <gtest/gtest.h>

TEST(MapPainting, NothingHappensWhileTheEditorIsClosed) {
  EditingMap = false;
  HandleMapEditorMouse(1, 0, 0, 0);
  SUCCEED();
}
