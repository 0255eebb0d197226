#include "mapeditor/attributedialogs.h"

void OpenAttributeDialog(int) {}

void ShowMapProperties() {}

void CloseDialogsForServerMap() {}
