#include "gamewindow/frmsolvane.h"

frmSolvane::frmSolvane() {
  setFixedSize(800, 600);
}
