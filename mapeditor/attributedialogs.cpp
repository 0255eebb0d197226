/*
 * Holds the registry of attribute parameter dialogs, each entry a window name with run and unload
 * functions, and routes openings through it. OpenAttributeDialog finds a code's dialog through the
 * attribute bindings, and those bindings resolve names with AttributeDialogNamed, so every dialog
 * the table names must be in this registry. All entries but the sprite-change dialog are loaded
 * afresh by RunDialog and can be unloaded; the sprite-change dialog is kept and only shown again.
 */
#include "mapeditor/attributedialogs.h"

#include "mapeditor/attributebindings.h"
#include "mapeditor/frmarena.h"
#include "mapeditor/frmbclass.h"
#include "mapeditor/frmclasschange.h"
#include "mapeditor/frmkeyopen.h"
#include "mapeditor/frmmapitem.h"
#include "mapeditor/frmmapkey.h"
#include "mapeditor/frmmapproperties.h"
#include "mapeditor/frmmapwarp.h"
#include "mapeditor/frmnotice.h"
#include "mapeditor/frmnpcspawn.h"
#include "mapeditor/frmquesteditor.h"
#include "mapeditor/frmscript.h"
#include "mapeditor/frmshop.h"
#include "mapeditor/frmsign.h"
#include "mapeditor/frmsound.h"
#include "mapeditor/frmspritechange.h"
#include "platform/windowing.h"

namespace {

// The sprite-change dialog lives hidden for the whole run: it is shown again, not made anew.
void RunSpriteChange() {
  frmSpriteChange& form = frmSpriteChange::get();
  // Already on screen: returns at once, as RunDialog does for a loaded dialog, so its parameters
  // are not taken again while it is open.
  if (form.isVisible()) {
    return;
  }
  form.takeParameters();
  PlaceDialog(form);
  platform::ShowModal(form);
}

// A dialog made anew at each opening, under its window's name.
template <class Form>
AttributeDialog MadeAnew() {
  // The name is Qt's meta-object class name, so the table must spell a dialog exactly as its class
  // is named.
  return {Form::staticMetaObject.className(), &RunDialog<Form>, &Form::Unload};
}

}  // namespace

// The dialogs that the tile attribute table names, each answering to its window's name.
std::span<const AttributeDialog> AttributeDialogs() {
  // Lookup is a linear scan by name over these fifteen entries; the order matters only for the
  // order in which UnloadAttributeDialogs unloads them.
  static const AttributeDialog dialogs[] = {
      MadeAnew<frmMapWarp>(),
      MadeAnew<frmMapItem>(),
      MadeAnew<frmMapKey>(),
      MadeAnew<frmKeyOpen>(),
      MadeAnew<frmShop>(),
      MadeAnew<frmBClass>(),
      MadeAnew<frmArena>(),
      MadeAnew<frmSound>(),
      {frmSpriteChange::staticMetaObject.className(), &RunSpriteChange, nullptr},
      MadeAnew<frmSign>(),
      MadeAnew<frmNotice>(),
      MadeAnew<frmClassChange>(),
      MadeAnew<frmScript>(),
      MadeAnew<frmNPCSpawn>(),
      MadeAnew<frmQuestEditor>(),
  };
  return dialogs;
}

const AttributeDialog* AttributeDialogNamed(std::string_view name) {
  for (const AttributeDialog& dialog : AttributeDialogs()) {
    if (dialog.name == name) {
      return &dialog;
    }
  }
  return nullptr;
}

void OpenAttributeDialog(int code) {
  if (const AttributeDialog* dialog = AttributeBindingOf(code).dialog) {
    dialog->run();
  }
}

void ShowMapProperties() { RunDialog<frmMapProperties>(); }

void CloseDialogsForServerMap() {
  // A dialog is unloaded only when it is both loaded and visible; a loaded dialog that is hidden
  // stays.
  if (frmMapWarp::isLoaded() && frmMapWarp::get().isVisible()) {
    frmMapWarp::Unload();
  }
  if (frmMapProperties::isLoaded() && frmMapProperties::get().isVisible()) {
    frmMapProperties::Unload();
  }
}

void UnloadAttributeDialogs() {
  for (const AttributeDialog& dialog : AttributeDialogs()) {
    if (dialog.unload != nullptr) {
      dialog.unload();
    }
  }
  // Map properties is not in the registry, so it is unloaded here on its own.
  frmMapProperties::Unload();
}
