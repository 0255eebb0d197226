/*
 * Builds and runs the quest editor. The controls sit at fixed places in frames, and four bars are
 * bound through BarBinding so that each bar's value is echoed in the label beside it.
 * OpenQuestEditor gets the single form, runs fill to set the bar ranges and load
 * Quests(EditQuestNum), then shows it modally. GUARDAR builds a fresh Quest from the controls,
 * hands it to SendEditQuest and unloads; CANCELAR only unloads. One event filter does two jobs: it
 * shows hover text for every registered control, and it turns Enter in the description into the
 * [enter] token.
 */
#include "editors/frmquesteditar.h"

#include "core/messages.h"
#include "core/tables.h"
#include "editors/editorlayout.h"
#include "editors/localchooser.h"
#include "platform/controlname.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <limits>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QTextCursor>

// Zero until the chooser sets it; LoadQuestIntoEditor fills nothing for a number the table lacks.
std::int32_t EditQuestNum = 0;

namespace {

// Bars hold 16-bit values: a table larger than that is reached up to the bar's end.
std::int16_t BarMax(std::int64_t last) {
  // The clamp is done in 64 bits before the narrowing cast, so nothing wraps: last 0 gives 1, 500
  // gives 500, and 70000 gives 32767.
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(last, 1, std::numeric_limits<std::int16_t>::max()));
}

// "n- " and the item's name as stored, padded to its 20 characters; an item the table lacks has no name.
QString ItemLine(std::int32_t item) {
  // Checked with contains first, so a bar value past the table, e.g. 32767 on a small table, shows
  // only "32767- ".
  const QString name = Items.contains(item) ? std::as_const(Items)(item).Name.raw() : QString();
  return QString::number(item) + QStringLiteral("- ") + name;
}

// Horizontal bar, 17 pixels high, placed in the frame's coordinates.
platform::ScrollBar* Bar(QWidget* frame, int x, int y, int width) {
  auto* bar = new platform::ScrollBar(Qt::Horizontal, frame);
  bar->setGeometry(x, y, width, 17);
  return bar;
}

// Single-line box, 19 pixels high, placed in the frame's coordinates.
platform::EditBox* LineBox(QWidget* frame, int x, int y, int width) {
  auto* box = new platform::EditBox(frame);
  box->setGeometry(x, y, width, 19);
  return box;
}

}  // namespace

frmQuestEditar::frmQuestEditar()
    : LoadedForm(QStringLiteral("Editar Quest"), 659, 378, {.border = platform::Border::Sizable}) {
  build();
}

void frmQuestEditar::build() {
  // A sizable window: the controls keep their places.
  SET_CONTROL(fraItemReq, Frame(QStringLiteral("Item Requerido"), this, 24, 8, 249, 57));
  SET_CONTROL(lblItemReq, Caption(QString(), fraItemReq, 72, 16, 169, 17));
  SET_CONTROL(scrlItemReq, Bar(fraItemReq, 8, 32, 233));

  SET_CONTROL(fraQP, Frame(QStringLiteral("QuestPoints requeridos"), this, 24, 72, 249, 41));
  SET_CONTROL(lblQP, Caption(QString(), fraQP, 8, 16, 41, 17));
  SET_CONTROL(scrlQP, Bar(fraQP, 56, 16, 185));

  SET_CONTROL(fraNombre, Frame(QStringLiteral("Nombre"), this, 24, 120, 225, 41));
  SET_CONTROL(txtNombre, LineBox(fraNombre, 8, 16, 209));

  SET_CONTROL(fraDescripcion, Frame(QStringLiteral("Mision del Viajero"), this, 24, 168, 225, 177));
  NEW_CONTROL(txtDescripcion, fraDescripcion)->setGeometry(8, 24, 209, 145);

  SET_CONTROL(fraItemRec, Frame(QStringLiteral("Item \"recompenza\""), this, 344, 8, 273, 81));
  SET_CONTROL(lblItemRec, Caption(QString(), fraItemRec, 120, 16, 145, 17));
  SET_CONTROL(scrlItemRec, Bar(fraItemRec, 8, 32, 257));
  SET_CONTROL(Label1, Caption(QStringLiteral("Cantidad"), fraItemRec, 16, 56, 49, 17));
  SET_CONTROL(lblCantidad, Caption(QString(), fraItemRec, 72, 56, 49, 17));
  SET_CONTROL(scrlCantidad, Bar(fraItemRec, 136, 56, 129));
  // The minimum is set before the value so that 1 is in range; fill sets this range again before
  // loading.
  scrlCantidad->setMin(1);
  scrlCantidad->setValue(1);

  SET_CONTROL(fraMensajes,
      Frame(QStringLiteral("Mensajes (Pasa el mouse sobre las cajas de texto para + info)"), this, 288, 120, 345, 225));
  SET_CONTROL(txtEstado1, LineBox(fraMensajes, 16, 32, 321));
  SET_CONTROL(txtEstado2, LineBox(fraMensajes, 16, 72, 321));
  SET_CONTROL(txtEstado3, LineBox(fraMensajes, 16, 104, 321));
  SET_CONTROL(txtEstado4, LineBox(fraMensajes, 16, 136, 321));
  SET_CONTROL(lblDesc, Caption(QString(), fraMensajes, 16, 160, 313, 49));
  lblDesc->setWordWrap(true);
  lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  NEW_CONTROL(cmdGuardar, QStringLiteral("GUARDAR"), this)->setGeometry(168, 352, 137, 19);
  NEW_CONTROL(cmdCancelar, QStringLiteral("CANCELAR"), this)->setGeometry(328, 352, 121, 19);
  // With auto-default off, Enter typed in a box does not press either button as a default button.
  for (QPushButton* button : {cmdGuardar, cmdCancelar}) {
    button->setAutoDefault(false);
  }

  // Each binding's onValue rewrites the label beside its bar, so the label follows the bar's
  // value.
  itemReq_ = new BarBinding(scrlItemReq, nullptr);
  itemReq_->onValue = [this](std::int32_t item) { ShowRequiredItem(item); };
  itemRec_ = new BarBinding(scrlItemRec, nullptr);
  itemRec_->onValue = [this](std::int32_t item) { ShowRewardItem(item); };
  amount_ = new BarBinding(scrlCantidad, nullptr);
  amount_->onValue = [this](std::int32_t amount) { ShowRewardAmount(amount); };
  points_ = new BarBinding(scrlQP, nullptr);
  points_->onValue = [this](std::int32_t points) { ShowQuestPoints(points); };

  addHoverHelp(fraItemReq, QStringLiteral("Es el item que el PJ debe conseguir para completar el Quest"));
  addHoverHelp(fraItemRec,
               QStringLiteral("Es el item que el PJ recibe como recompenza al completar el Quest, tambien se debe "
                              "especificar la cantidad que se recibe de este items. Dejar en 1 si es un item no "
                              "acumulativo"));
  addHoverHelp(fraQP, QStringLiteral("Son los QuestPoints requeridos para hacer el Quest. Dejarlo en 0 para no "
                                     "poner requerimiento"));
  addHoverHelp(txtNombre, QStringLiteral("El nombre o titulo de la Quest"));
  addHoverHelp(txtDescripcion, QStringLiteral("Una pequeña reseña o introduccion al Quest. Para representar un "
                                              "salto de línea, escribe [enter]"));
  addHoverHelp(txtEstado1, QStringLiteral("El texto que es mostrado la primera vez que el PJ abre el Quest"));
  addHoverHelp(txtEstado2,
               QStringLiteral("El texto que es mostrado cuando el PJ ya vió el Quest, pero todavía no lo completó"));
  addHoverHelp(txtEstado3, QStringLiteral("El texto que es mostrado cuando el PJ completa el Quest"));
  addHoverHelp(txtEstado4, QStringLiteral("El texto que es mostrado cuando el PJ ya completó el Quest"));
  // Enter in the description is taken before the box sees it.
  txtDescripcion->installEventFilter(this);

  connect(cmdGuardar, &QPushButton::clicked, this, &frmQuestEditar::cmdGuardar_Click);
  connect(cmdCancelar, &QPushButton::clicked, this, [] { Unload(); });
}

void frmQuestEditar::addHoverHelp(QWidget* control, const QString& help) {
  // Keyed by watched object, which eventFilter looks up; registering a control twice keeps the
  // later text, as insert replaces.
  help_.insert(control, help);
  // Mouse tracking makes MouseMove arrive without a button held, so the help appears on plain
  // hover.
  control->setMouseTracking(true);
  control->installEventFilter(this);
  // A multi-line box takes the mouse in its viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
    help_.insert(area->viewport(), help);
    area->viewport()->setMouseTracking(true);
    area->viewport()->installEventFilter(this);
  }
}

bool frmQuestEditar::eventFilter(QObject* watched, QEvent* event) {
  // Both Enter and MouseMove set the text. Leave is not handled, so the last help stays shown
  // after the pointer moves away.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    if (const auto help = help_.constFind(watched); help != help_.cend()) {
      lblDesc->setText(*help);
    }
  }
  // Only key presses on the description box are taken; the line boxes keep their own Enter
  // handling.
  if (watched == txtDescripcion && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return, keypad Enter and either with Shift would break the line; the quest's texts mark breaks with a token.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      typeEnterToken();
      // Returning true consumes the key, so no line break reaches the box.
      return true;
    }
  }
  // Every other event, including the hover events handled above, still goes on to the base filter.
  return EditorWindow::eventFilter(watched, event);
}

void frmQuestEditar::typeEnterToken() {
  // The message shows first, and the token is typed only after it is dismissed.
  platform::MsgBox(QStringLiteral("Escribe [enter] para representar un salto de linea"), platform::vbOKOnly);
  // As the keys would type it: in place of any selection, at the caret.
  if (isLoaded()) {
    txtDescripcion->textCursor().insertText(QStringLiteral("[enter]"));
  }
}

void frmQuestEditar::fill() {
  // Ranges are set before LoadQuestIntoEditor so that stored values fall inside them: the item
  // bars run from 1 to BarMax(MaxItems), the amount from 1 to 10000, and the points from 0 to 200.
  scrlItemReq->setMin(1);
  scrlItemReq->setMax(BarMax(MaxItems));
  scrlItemRec->setMin(1);
  scrlItemRec->setMax(BarMax(MaxItems));
  scrlCantidad->setMin(1);
  scrlCantidad->setMax(10000);
  scrlQP->setMin(0);
  scrlQP->setMax(200);
  // Showing each bar's current value fills the labels even when LoadQuestIntoEditor returns early
  // on a missing quest.
  for (BarBinding* bar : {itemReq_, itemRec_, amount_, points_}) {
    bar->show(bar->bar()->value());
  }
  LoadQuestIntoEditor();
}

void frmQuestEditar::LoadQuestIntoEditor() {
  if (!Quests.contains(EditQuestNum)) {
    return;
  }
  Quest& quest = Quests(EditQuestNum);
  // Writes into the table itself, so the raise stays even on CANCELAR: ItemReq 0 becomes 1, and
  // item 1 is shown. PointsReq is left alone, since 0 means no requirement.
  for (std::int32_t* value : {&quest.ItemReq, &quest.RewardItem, &quest.RewardAmount}) {
    if (*value <= 0) {
      *value = 1;
    }
  }
  // Texts are shown trimmed; GUARDAR sends the boxes' text, so the trimmed form, plus any edits,
  // is what gets sent.
  txtNombre->setText(quest.Name.trimmed());
  txtDescripcion->setWholeText(quest.Desc.trimmed());
  txtEstado1->setText(quest.StateText(1).trimmed());
  txtEstado2->setText(quest.StateText(2).trimmed());
  txtEstado3->setText(quest.StateText(3).trimmed());
  txtEstado4->setText(quest.StateText(4).trimmed());
  itemReq_->show(quest.ItemReq);
  itemRec_->show(quest.RewardItem);
  amount_->show(quest.RewardAmount);
  points_->show(quest.PointsReq);
}

void frmQuestEditar::ShowRequiredItem(std::int32_t item) { lblItemReq->setText(ItemLine(item)); }
void frmQuestEditar::ShowRewardItem(std::int32_t item) { lblItemRec->setText(ItemLine(item)); }
void frmQuestEditar::ShowRewardAmount(std::int32_t amount) { lblCantidad->setText(PlainNumber(amount)); }
void frmQuestEditar::ShowQuestPoints(std::int32_t points) { lblQP->setText(PlainNumber(points)); }

void frmQuestEditar::cmdGuardar_Click() {
  // A fresh Quest filled only from the controls, so any field the editor does not show is sent
  // with Quest's default value.
  Quest quest;
  quest.Name = txtNombre->text();
  quest.Desc = txtDescripcion->text();
  quest.PointsReq = points_->value();
  quest.ItemReq = itemReq_->value();
  quest.RewardItem = itemRec_->value();
  quest.RewardAmount = amount_->value();
  quest.StateText(1) = txtEstado1->text();
  quest.StateText(2) = txtEstado2->text();
  quest.StateText(3) = txtEstado3->text();
  quest.StateText(4) = txtEstado4->text();
  SendEditQuest(EditQuestNum, quest);
  Unload();
}

void OpenQuestEditor() {
  // Opening again while the editor is loaded returns at once, so its unsaved edits are not
  // refilled.
  if (frmQuestEditar::isLoaded()) {
    return;
  }
  // fill runs before the modal show, so the window opens already loaded.
  frmQuestEditar& editor = frmQuestEditar::get();
  editor.fill();
  ShowModalOverAdminPanel(editor);
}
