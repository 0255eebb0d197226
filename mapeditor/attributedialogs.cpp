#include "mapeditor/attributedialogs.h"

#include "core/records.h"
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
  if (form.isVisible()) {
    return;
  }
  form.takeParameters();
  PlaceDialog(form);
  platform::ShowModal(form);
}

}  // namespace

void OpenAttributeDialog(int code) {
  switch (code) {
    case TILE_TYPE_WARP: RunDialog<frmMapWarp>(); break;
    case TILE_TYPE_ITEM: RunDialog<frmMapItem>(); break;
    case TILE_TYPE_KEY: RunDialog<frmMapKey>(); break;
    case TILE_TYPE_KEYOPEN: RunDialog<frmKeyOpen>(); break;
    case TILE_TYPE_SHOP: RunDialog<frmShop>(); break;
    case TILE_TYPE_CBLOCK: RunDialog<frmBClass>(); break;
    case TILE_TYPE_ARENA: RunDialog<frmArena>(); break;
    case TILE_TYPE_SOUND: RunDialog<frmSound>(); break;
    case TILE_TYPE_SPRITE_CHANGE: RunSpriteChange(); break;
    case TILE_TYPE_SIGN: RunDialog<frmSign>(); break;
    case TILE_TYPE_NOTICE: RunDialog<frmNotice>(); break;
    case TILE_TYPE_CLASS_CHANGE: RunDialog<frmClassChange>(); break;
    case TILE_TYPE_SCRIPTED: RunDialog<frmScript>(); break;
    case TILE_TYPE_NPC_SPAWN: RunDialog<frmNPCSpawn>(); break;
    case TILE_TYPE_QUEST: RunDialog<frmQuestEditor>(); break;
    default: break;  // the other codes have no parameters
  }
}

void ShowMapProperties() { RunDialog<frmMapProperties>(); }

void CloseDialogsForServerMap() {
  if (frmMapWarp::isLoaded() && frmMapWarp::get().isVisible()) {
    frmMapWarp::Unload();
  }
  if (frmMapProperties::isLoaded() && frmMapProperties::get().isVisible()) {
    frmMapProperties::Unload();
  }
}

void UnloadAttributeDialogs() {
  frmMapWarp::Unload();
  frmMapItem::Unload();
  frmMapKey::Unload();
  frmKeyOpen::Unload();
  frmShop::Unload();
  frmBClass::Unload();
  frmArena::Unload();
  frmSound::Unload();
  frmSign::Unload();
  frmNotice::Unload();
  frmClassChange::Unload();
  frmScript::Unload();
  frmNPCSpawn::Unload();
  frmQuestEditor::Unload();
  frmMapProperties::Unload();
}
