#pragma once

// The attribute parameter dialogs and the map properties dialog, as the editor's windows open them.

// Opens the parameter dialog of an attribute code (TileType) modally and returns when it closes; codes without a
// dialog open nothing.
void OpenAttributeDialog(int code);

// "Propiedades del Mapa": shows frmMapProperties modally on the own player's map.
void ShowMapProperties();

// A map from the server ends the editing: a visible warp dialog or map properties dialog is unloaded without any
// of its "Ok" steps; the other dialogs stay open. Called when the server's "mapdata" closes the editor.
void CloseDialogsForServerMap();

// Unloads every dialog made anew at each opening (the sprite-change dialog stays); for the program's end in tests.
void UnloadAttributeDialogs();
