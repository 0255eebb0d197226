/*
 * Shows three pick panels side by side. Moving the pointer over one turns its texts bright green
 * and the others silver, and pressing mouse button 1 on a pick's image or name sends its index, 0
 * to 2, to the server. Pointer moves that reach the window itself turn all three silver. The timer
 * sends MiningToken back once when it fires and disables itself; hiding the window also disables
 * it, so a pending send never fires after closing.
 */
#include "gamewindow/frmmineria.h"

#include "core/messages.h"
#include "core/tables.h"
#include "gamewindow/gamewindows.h"
#include "platform/controlname.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr std::uint32_t kBrightGreen = 0x00FF00;
constexpr std::uint32_t kSilver = 0xC0C0C0;

// The headings take the left 110 pixels. Panels start at x 122, 124 apart, so with width 116 they
// span 122 to 238, 246 to 362 and 370 to 486.
constexpr int kHeadingWidth = 110;
constexpr int kPanelX = 122;
constexpr int kPanelStep = 124;
constexpr int kPanelY = 40;
// Row offsets within a panel; the painted headings add kPanelY to line up with them, at y 86 and
// 120.
constexpr int kNameY = 46;   // inside a panel
constexpr int kLevelY = 80;  // inside a panel

platform::Label* PickLabel(QWidget* parent, QRect place) {
  auto* label = new platform::Label(parent);
  label->setGeometry(place);
  // Left: the names keep the blanks that pad them to their 20 characters, which would push centred text aside.
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setIndent(6);
  label->setForeColor(kBrightGreen);  // every pick is green until the pointer first crosses the window
  QFont font = label->font();
  font.setPixelSize(11);
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

frmMineria::frmMineria() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {500, 200});
  setWindowTitle(QStringLiteral("Mineria"));
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    picPico[i] = new platform::PictureBox(this);
    picPico[i]->setObjectName(QStringLiteral("picPico(%1)").arg(i));
    picPico[i]->setGeometry(kPanelX + k * kPanelStep, kPanelY, 116, 108);
    picPico[i]->setDesignedPanel(true);
    // Captures k by value so each panel reports its own index.
    connect(picPico[i], &platform::PictureBox::mouseMove, this, [this, k] { Highlight(k); });
    picPicoImagen[i] = new platform::PictureBox(picPico[i]);
    picPicoImagen[i]->setObjectName(QStringLiteral("picPicoImagen(%1)").arg(i));
    picPicoImagen[i]->setGeometry(10, 8, 32, 32);
    picPicoImagen[i]->setCursor(Qt::PointingHandCursor);
    connect(picPicoImagen[i], &platform::PictureBox::mouseMove, this, [this, k] { Highlight(k); });
    connect(picPicoImagen[i], &platform::PictureBox::mouseDown, this,
            [this, k](int button, int, int, int) { PickMouseDown(k, button); });
    lblPicoNombre[i] = PickLabel(picPico[i], QRect(4, kNameY, 108, 22));
    lblPicoNombre[i]->setObjectName(QStringLiteral("lblPicoNombre(%1)").arg(i));
    lblPicoNombre[i]->setCursor(Qt::PointingHandCursor);
    lblPicoNivel[i] = PickLabel(picPico[i], QRect(4, kLevelY, 108, 22));
    lblPicoNivel[i]->setObjectName(QStringLiteral("lblPicoNivel(%1)").arg(i));
    // A label clicks on release, but the pick acts as the button goes down; and the pointer over a pick's
    // labels is over its panel.
    for (platform::Label* label : {lblPicoNombre[i], lblPicoNivel[i]}) {
      label->setMouseTracking(true);
      label->installEventFilter(this);
    }
  }
  // Moves that reach the window itself clear every highlight through index -1.
  connect(this, &platform::PictureBox::mouseMove, this, [this] { Highlight(-1); });
  NEW_CONTROL(lblEstado, this)->setGeometry(12, 168, 400, 20);
  lblEstado->setForeColor(0xFFFFFF);
  NEW_CONTROL(lblCerrar, QStringLiteral("Cerrar"), this);
  lblCerrar->setHotArea(true);
  lblCerrar->setGeometry(420, 166, 68, 22);
  connect(lblCerrar, &platform::Label::click, this, [] { Unload(); });
  tmrTiempo = new platform::Timer(0, false, this);
  connect(tmrTiempo, &platform::Timer::timer, this, &frmMineria::tmrTiempo_Timer);
  // Runs last, once lblEstado exists.
  Form_Load();
}

void frmMineria::Form_Load() {
  MakeWindowTransparent(*this, 150);
  lblEstado->setCaption(QStringLiteral("Selecciona un pico para minar"));
}

void frmMineria::Highlight(int k) {
  for (std::size_t i = 0; i < picPico.size(); ++i) {
    // Any k outside 0 to 2, such as -1, matches no pick and leaves all three silver.
    const std::uint32_t colour = static_cast<int>(i) == k ? kBrightGreen : kSilver;
    lblPicoNombre[i]->setForeColor(colour);
    lblPicoNivel[i]->setForeColor(colour);
  }
}

bool frmMineria::eventFilter(QObject* watched, QEvent* event) {
  for (std::size_t i = 0; i < picPico.size(); ++i) {
    const int k = static_cast<int>(i);
    // The level label only highlights; only the name label takes a press.
    if (event->type() == QEvent::MouseMove && (watched == lblPicoNombre[i] || watched == lblPicoNivel[i])) {
      Highlight(k);
    } else if (event->type() == QEvent::MouseButtonPress && watched == lblPicoNombre[i]) {
      PickMouseDown(k, platform::ButtonNumber(static_cast<QMouseEvent*>(event)->button()));
      // Consuming the press keeps the label from acting on it as well; other events go on to the
      // base filter.
      return true;
    }
  }
  return platform::PictureBox::eventFilter(watched, event);
}

void frmMineria::PickMouseDown(int k, int button) {
  // Only button number 1 plays; other buttons do nothing.
  if (button == 1) {
    SendMineria1(k);
  }
}

// One-shot: the token goes back once, and only the next "mineria1" starts another wait.
void frmMineria::tmrTiempo_Timer() {
  tmrTiempo->setEnabled(false);
  SendMineria2(MiningToken);
}

void frmMineria::paintDesignedLook(QPainter& p) {
  p.fillRect(rect(), Qt::black);
  // A rock face: a few darker and lighter slabs behind the panels.
  p.setPen(Qt::NoPen);
  // The slab polygon fills the bottom of the 500 by 200 window from y 120 down, behind the status
  // line at y 168.
  p.setBrush(QColor(40, 34, 30));
  p.drawPolygon(QPolygon({QPoint(0, 150), QPoint(90, 120), QPoint(210, 156), QPoint(340, 128), QPoint(500, 160),
                          QPoint(500, 200), QPoint(0, 200)}));
  p.setPen(QPen(QColor(150, 130, 100), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(1, 1, -2, -2));
  QFont title = p.font();
  title.setPixelSize(18);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(230, 210, 170));
  p.drawText(QRect(12, 6, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mineria"));
  QFont heading = p.font();
  heading.setPixelSize(11);
  p.setFont(heading);
  p.setPen(QColor(220, 220, 220));
  // The headings are painted, not labels, at kPanelY plus each row's offset, so they line up with
  // every panel's name and level.
  p.drawText(QRect(12, kPanelY + kNameY, kHeadingWidth - 4, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Item Requerido"));
  p.drawText(QRect(12, kPanelY + kLevelY, kHeadingWidth - 4, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Nivel requerido"));
}

// Unload hides the window at once but deletes it later; its wait must not outlive the closing.
void frmMineria::hideEvent(QHideEvent* event) {
  tmrTiempo->setEnabled(false);
  platform::PictureBox::hideEvent(event);
}

void frmMineria::closeEvent(QCloseEvent* event) {
  // Ignored so that Qt leaves the closing to Unload, which also stops the timer through hideEvent.
  event->ignore();
  Unload();
}
