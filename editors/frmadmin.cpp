/*
 * Builds the administration panel: one tab of frames holding buttons and edit boxes, with each
 * button gated by the local player's access level. At or above its level, a button reads its boxes
 * and sends a request or opens a chooser. Below it, the button only prints a refusal in the chat.
 * The close box unloads the panel, and Cerrar only hides it. The file also registers two services:
 * one that brings the panel back over the game window, and one through which handlers fill the
 * record picker and the map report.
 */
#include "editors/frmadmin.h"

#include "core/messages.h"
#include "core/player.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "dispatch/editorservices.h"
#include "editors/frmindex.h"
#include "editors/frmmapreport.h"
#include "editors/localeditors.h"
#include "frontend/designedlook.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/gamewindowservices.h"
#include "platform/controlname.h"
#include "platform/numbers.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

const char kNotAuthorized[] = "You are not authorized to carry out that action";
const char kAdminsOnly[] = "Solo para Administradores";

// A box read as a whole number 0 to 255: the whole trimmed text must be a number.
std::optional<std::uint8_t> StrictByte(const platform::EditBox& box) {
  // A box that fails either step, the parse or the byte range, yields nothing, and its caller then
  // sends nothing and shows no message.
  const std::optional<double> n = platform::StrictNumber(box.text().trimmed());
  return n ? platform::ToByte(*n) : std::nullopt;
}

// A box read as the number its text begins with (0 for none), as a signed 32-bit whole number.
std::optional<std::int32_t> LeadingInt32(const platform::EditBox& box) {
  // Unlike StrictByte, text after the leading number is allowed; only a number too large for 32
  // bits yields nothing.
  return platform::ToInt32(platform::LeadingNumber(box.text()));
}

// One button of the panel: pressed below its access level it only says so in the chat.
void Gate(QPushButton* button, int minimumAccess, const char* refusal, std::function<void()> action) {
  // The button is the connection's context, so the lambda lives as long as the button. The access
  // level is read at each click, not when the panel is built.
  QObject::connect(button, &QPushButton::clicked, button, [minimumAccess, refusal, action = std::move(action)] {
    if (GetPlayerAccess(LocalPlayerIndex) < minimumAccess) {
      AddText(QString::fromUtf8(refusal), 12);
      return;
    }
    action();
  });
}

QPushButton* Button(const char* caption, QWidget* frame, QVBoxLayout* column) {
  auto* button = new QPushButton(QString::fromUtf8(caption), frame);
  button->setAutoDefault(false);
  column->addWidget(button);
  return button;
}

// The caption label goes into the column just above its box.
platform::EditBox* Box(const char* caption, QWidget* frame, QVBoxLayout* column) {
  column->addWidget(new QLabel(QString::fromUtf8(caption), frame));
  auto* box = new platform::EditBox(frame);
  column->addWidget(box);
  return box;
}

// Callers pass the page as parent, but addWidget on this frame's layout reparents each widget to
// the frame, so the widgets stack in the order they were added.
QVBoxLayout* Frame(const char* caption, QWidget* page, int x, int y, int width, int height) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), page);
  frame->setGeometry(x, y, width, height);
  auto* column = new QVBoxLayout(frame);
  column->setSpacing(4);
  column->setContentsMargins(8, 6, 8, 6);
  return column;
}

}  // namespace

frmadmin::frmadmin() {
  platform::SetFrame(*this, {.border = platform::Border::FixedSingle,
                             .minButton = false,
                             .maxButton = false,
                             .startUp = platform::StartUp::CenterScreen}, {470, 560});
  setWindowTitle(QStringLiteral("Panel de administracion"));
  auto* tabs = new QTabWidget(this);
  tabs->setGeometry(6, 6, 458, 548);
  // Created without a parent; addTab gives it to the tab widget.
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Menu"));
  auto* heading = new QLabel(QStringLiteral("Panel del administrador"), page);
  QFont bold = heading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  heading->setFont(bold);
  heading->setGeometry(8, 4, 436, 22);
  heading->setAlignment(Qt::AlignCenter);

  QVBoxLayout* player = Frame("Comandos del jugador", page, 8, 30, 214, 250);
  SET_CONTROL(btnBan, Button("Banear", page, player));
  SET_CONTROL(btnWarpMeTo, Button("Ir hacia el jugador", page, player));
  SET_CONTROL(btnKick, Button("Clikear", page, player));
  SET_CONTROL(btnSetAccess, Button("Dar Acceso", page, player));
  SET_CONTROL(txtAccess, Box("Nivel de acceso:", page, player));
  // A horizontal rule between the access-level box and the player-name box.
  auto* line = new QFrame(page);
  line->setFrameShape(QFrame::HLine);
  player->addWidget(line);
  SET_CONTROL(txtPlayer, Box("Nombre del jugador:", page, player));

  QVBoxLayout* maps = Frame("Comando de los mapas", page, 8, 286, 214, 168);
  SET_CONTROL(btnLOC, Button("Localizacion", page, maps));
  SET_CONTROL(btnRespawn, Button("Refrescar el mapa", page, maps));
  SET_CONTROL(btnWarpto, Button("Moverse al mapa", page, maps));
  SET_CONTROL(txtMap, Box("Numero de mapa:", page, maps));

  QVBoxLayout* sprites = Frame("comandos de sprite", page, 230, 30, 214, 130);
  SET_CONTROL(btnSprite, Button("Cambiar mi Sprite", page, sprites));
  SET_CONTROL(btnPlayerSprite, Button("Cambiar el Sprite del Pj", page, sprites));
  SET_CONTROL(txtSprite, Box("Numero sprite:", page, sprites));

  QVBoxLayout* work = Frame("Comandos de Trabajo", page, 230, 166, 214, 288);
  SET_CONTROL(btnClassEditor, Button("Editor de clases", page, work));
  SET_CONTROL(btnMapeditor, Button("Editor de mapas", page, work));
  SET_CONTROL(btneditspell, Button("Editor de magias", page, work));
  SET_CONTROL(btnedititem, Button("Editor de items", page, work));
  SET_CONTROL(btnEditShops, Button("Editor de comercios", page, work));
  SET_CONTROL(tnEditNPC, Button("Editor de NPC's", page, work));
  SET_CONTROL(tnEditArrow, Button("Editar Flechas", page, work));
  SET_CONTROL(tnEditEmoticon, Button("Editar Emoticons", page, work));
  SET_CONTROL(Command1, Button("Editar Quest", page, work));

  // Cerrar only hides the panel, so its boxes keep their text, unlike the close box, which unloads
  // the panel.
  NEW_CONTROL(btnclose, QStringLiteral("Cerrar"), page);
  btnclose->setAutoDefault(false);
  btnclose->setGeometry(344, 470, 100, 32);
  connect(btnclose, &QPushButton::clicked, this, &QWidget::hide);

  // Levels needed: kick 1; warp, location, respawn, map editor and sprites 2; ban and the other
  // editors 3; setting access 4.
  Gate(btnBan, 3, kNotAuthorized, [this] { SendBanPlayer(txtPlayer->text().trimmed()); });
  Gate(btnWarpMeTo, 2, kAdminsOnly, [this] { SendWarpMeTo(txtPlayer->text().trimmed()); });
  Gate(btnKick, 1, kAdminsOnly, [this] { SendKickPlayer(txtPlayer->text().trimmed()); });
  // The level box must hold a whole number that fits a byte; otherwise the click sends nothing.
  Gate(btnSetAccess, 4, kAdminsOnly, [this] {
    if (const std::optional<std::uint8_t> level = StrictByte(*txtAccess)) {
      SendSetAccess(txtPlayer->text().trimmed(), *level);
    }
  });
  // The own sprite uses the leading-number rule, more lenient than the strict byte rule that
  // another player's sprite uses.
  Gate(btnSprite, 2, kAdminsOnly, [this] {
    if (const std::optional<std::int32_t> sprite = LeadingInt32(*txtSprite)) {
      SendSetSprite(*sprite);
    }
  });
  // Both boxes must hold text, and the sprite must be a strict whole number 0 to 255.
  Gate(btnPlayerSprite, 2, kNotAuthorized, [this] {
    if (txtPlayer->text().trimmed().isEmpty() || txtSprite->text().trimmed().isEmpty()) {
      return;
    }
    if (const std::optional<std::uint8_t> sprite = StrictByte(*txtSprite)) {
      SendSetPlayerSprite(txtPlayer->text().trimmed(), *sprite);
    }
  });
  Gate(btnLOC, 2, kAdminsOnly, [] { SendRequestLocation(); });
  Gate(btnRespawn, 2, kAdminsOnly, [] { SendMapRespawn(); });
  Gate(btnWarpto, 2, kAdminsOnly, [this] {
    if (const std::optional<std::int32_t> map = LeadingInt32(*txtMap)) {
      SendWarpTo(*map);
    }
  });
  // The class and quest editors open a local chooser; the other editor buttons only send a request
  // to the server.
  Gate(btnClassEditor, 3, kAdminsOnly, [] { ShowClassChooser(); });
  Gate(btnMapeditor, 2, kAdminsOnly, [] { SendRequestEditMap(); });
  Gate(btneditspell, 3, kAdminsOnly, [] { SendRequestEditSpell(); });
  Gate(btnedititem, 3, kNotAuthorized, [] { SendRequestEditItem(); });
  Gate(btnEditShops, 3, kAdminsOnly, [] { SendRequestEditShop(); });
  Gate(tnEditNPC, 3, kAdminsOnly, [] { SendRequestEditNpc(); });
  Gate(tnEditArrow, 3, kAdminsOnly, [] { SendRequestEditArrow(); });
  Gate(tnEditEmoticon, 3, kAdminsOnly, [] { SendRequestEditEmoticon(); });
  Gate(Command1, 3, kAdminsOnly, [] { ShowQuestChooser(); });
  CenterOnScreen(*this);
}

// The close box ends the panel: the next F1 opens it with empty boxes.
void frmadmin::closeEvent(QCloseEvent* event) {
  // The close is ignored and the panel unloaded instead.
  event->ignore();
  Unload();
}

namespace {

// F1 on the game window: hidden, then shown, so that the panel comes to the front.
class AdminPanelForGameWindow final : public AdminPanelService {
 public:
  // The owner is set at every call, since the panel returned by get() may be a fresh one after an
  // Unload.
  void ReshowAdminPanel() override {
    frmadmin& panel = frmadmin::get();
    platform::SetOwner(panel, &frmSolvane::get());
    panel.hide();
    panel.show();
  }
};

class AdminWindowsForHandlers final : public AdminWindowsService {
 public:
  void ShowRecordPicker(const QStringList& rows) override {
    // Shown before it is filled; the earlier rows are cleared so that only these rows remain, and
    // the first row is chosen after all are in.
    frmIndex& picker = frmIndex::get();
    platform::SetOwner(picker, &frmSolvane::get());
    picker.show();
    picker.lstIndex->clear();
    for (const QString& row : rows) {
      picker.lstIndex->addItem(row);
    }
    picker.lstIndex->setListIndex(0);
  }

  // Here the list is filled first, and only then is the report given its owner and shown.
  void ShowMapReport(const QStringList& rows) override {
    frmMapReport& report = frmMapReport::get();
    report.lstIndex->clear();
    for (const QString& row : rows) {
      report.lstIndex->addItem(row);
    }
    platform::SetOwner(report, &frmSolvane::get());
    report.show();
  }
};

}  // namespace

void frmadmin::RegisterServices() {
  // Function-local statics are built on the first call and live until the program ends, so the
  // pointers handed to the Set functions stay valid; a second call registers the same objects
  // again.
  static AdminPanelForGameWindow panel;
  SetAdminPanelService(&panel);
  static AdminWindowsForHandlers windows;
  SetAdminWindowsService(&windows);
}
