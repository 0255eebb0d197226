#pragma once

#include "mapeditor/dialogparts.h"
#include "platform/editbox.h"
#include "platform/listbox.h"
#include "platform/loadedform.h"
#include "platform/optionbutton.h"

#include <array>
#include <cstdint>

class QStringListModel;

// The map properties dialog: the map-wide fields of the map being edited, written back into its record on "Ok".
class frmMapProperties : public platform::LoadedForm<frmMapProperties, EditorDialog> {
  Q_OBJECT
  friend class platform::LoadedForm<frmMapProperties, EditorDialog>;

 public:
  static constexpr std::size_t kNpcSlots = 15;

  platform::EditBox* txtName;
  platform::EditBox* txtUp;
  platform::EditBox* txtRight;
  platform::EditBox* txtDown;
  platform::EditBox* txtLeft;
  platform::CheckBox* chkIndoors;
  platform::ComboBox* cmbMoral;
  platform::EditBox* txtBootMap;
  platform::EditBox* txtBootX;
  platform::EditBox* txtBootY;
  platform::ListBox* lstMusic;
  QPushButton* Command2;  // "Play"
  QPushButton* Command3;  // "Stop"
  std::array<platform::ComboBox*, kNpcSlots> cmbNpc{};
  std::array<QPushButton*, kNpcSlots - 1> Copy{};
  QPushButton* Command1;  // "Quitar todos"
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

  // The opening: every control from the own player's map record; the music stops.
  void takeParameters();

 private:
  frmMapProperties();
  void buildGeneralTab(QWidget* page);
  void buildNpcTab(QWidget* page);
  void Copy_Click(std::size_t k);
  void Command1_Click();
  void cmdOk_Click();

  QStringListModel* npcEntries_ = nullptr;
  // What the record holds where no entry of a list shows it (a moral or an NPC beyond the lists): kept unless an
  // entry is chosen.
  std::int32_t heldMoral_ = 0;
  std::array<std::int32_t, kNpcSlots> heldNpc_{};
  int storedMusicIndex_ = -1;
};
