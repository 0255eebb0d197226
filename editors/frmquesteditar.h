#pragma once

#include "editors/editorwindow.h"
#include "editors/fieldbindings.h"
#include "platform/editbox.h"
#include "platform/loadedform.h"
#include "platform/scrollbar.h"
#include "platform/textbox.h"

#include <cstdint>

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>

// The number of the quest the quest editor works on (1 to MaxQuests), set by the quest chooser.
extern std::int32_t EditQuestNum;

// The quest editor: one quest of the client's own table, sent back whole as "quest" "editar". It changes the
// table only where a quest's items or amount are 0 or less (they become 1); the table otherwise changes only by
// the server's "quest" "update".
class frmQuestEditar : public platform::LoadedForm<frmQuestEditar, EditorWindow> {
  Q_OBJECT
  friend class platform::LoadedForm<frmQuestEditar, EditorWindow>;

 public:
  QGroupBox* fraItemReq;  // "Item Requerido"
  QLabel* lblItemReq;
  platform::ScrollBar* scrlItemReq;
  QGroupBox* fraQP;  // "QuestPoints requeridos"
  QLabel* lblQP;
  platform::ScrollBar* scrlQP;
  QGroupBox* fraNombre;
  platform::EditBox* txtNombre;
  QGroupBox* fraDescripcion;  // "Mision del Viajero"
  platform::TextBox* txtDescripcion;
  QGroupBox* fraItemRec;  // "Item "recompenza""
  QLabel* lblItemRec;
  platform::ScrollBar* scrlItemRec;
  QLabel* Label1;  // "Cantidad"
  QLabel* lblCantidad;
  platform::ScrollBar* scrlCantidad;
  QGroupBox* fraMensajes;
  platform::EditBox* txtEstado1;
  platform::EditBox* txtEstado2;
  platform::EditBox* txtEstado3;
  platform::EditBox* txtEstado4;
  QLabel* lblDesc;  // the hover help
  QPushButton* cmdGuardar;
  QPushButton* cmdCancelar;

  // The load step: the bars' ranges, then LoadQuestIntoEditor.
  void fill();
  // Fills the controls from Quests(EditQuestNum), raising its items and amount of 0 or less to 1 in the table.
  void LoadQuestIntoEditor();
  void ShowRequiredItem(std::int32_t item);
  void ShowRewardItem(std::int32_t item);
  void ShowRewardAmount(std::int32_t amount);
  void ShowQuestPoints(std::int32_t points);
  // "GUARDAR": sends the quest as the controls hold it and unloads.
  void cmdGuardar_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmQuestEditar();
  void build();
  // Shows `help` in lblDesc while the mouse is over `control`.
  void addHoverHelp(QWidget* control, const QString& help);
  void typeEnterToken();

  BarBinding* itemReq_;
  BarBinding* itemRec_;
  BarBinding* amount_;
  BarBinding* points_;
  QHash<QObject*, QString> help_;
};

// Loads the quest editor afresh on EditQuestNum and shows it modally; returns once it is closed.
void OpenQuestEditor();
