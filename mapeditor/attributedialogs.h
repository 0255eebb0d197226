#pragma once

// The attribute parameter dialogs and the map properties dialog, as the editor's windows open them.

#include <span>
#include <string_view>

// An attribute parameter dialog as the tile attribute table (core/tileattributes.h) names it.
struct AttributeDialog {
  std::string_view name;  // its window's name
  void (*run)();          // loads it if need be, lets it take its parameters, shows it modally
  void (*unload)();       // none for a dialog that lives for the whole run
};

std::span<const AttributeDialog> AttributeDialogs();
// The dialog of that window name, none for a name no dialog answers to.
const AttributeDialog* AttributeDialogNamed(std::string_view name);

// Opens the parameter dialog that the table names for an attribute code modally and returns when it closes; codes
// without a dialog open nothing.
void OpenAttributeDialog(int code);

// "Propiedades del Mapa": shows frmMapProperties modally on the own player's map.
void ShowMapProperties();

// A map from the server ends the editing: a visible warp dialog or map properties dialog is unloaded without any
// of its "Ok" steps; the other dialogs stay open. Called when the server's "mapdata" closes the editor.
void CloseDialogsForServerMap();

// Unloads every dialog made anew at each opening (the sprite-change dialog stays); for the program's end in tests.
void UnloadAttributeDialogs();
