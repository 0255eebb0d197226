/*
 * Lets the player raise or lower a bet in steps of 10, 100 or 1000 and send it to the server as a
 * casino play. The amount is kept only in lblCantidad's caption: bet() parses it back, setBet()
 * rewrites it together with the winnings line, and Step() adds a button's step to it. The
 * constructor must create lblCantidad and lblComenta before its last call, setBet(bet()), which
 * turns the designed caption "10 Dorados" into the starting bet of 10.
 */
#include "gamewindow/frmcasino.h"

#include "core/messages.h"
#include "platform/controlname.h"
#include "platform/numbers.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

// The smallest bet the casino takes.
constexpr std::int64_t kMinimumBet = 10;

// A centred white caption of the given pixel size; callers recolour it afterwards where the design
// wants gold or light yellow.
platform::Label* CaptionLabel(const QString& caption, QWidget* parent, QRect place, int pixelSize, bool bold) {
  auto* label = new platform::Label(caption, parent);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setForeColor(0xFFFFFF);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

frmCasino::frmCasino() {
  platform::SetFrame(*this, platform::Borderless(platform::StartUp::CenterOwner), {489, 229});
  setWindowTitle(QStringLiteral("Form1"));
  SET_CONTROL(Label1, CaptionLabel(QStringLiteral("CASINO"), this, QRect(40, 8, 409, 32), 24, true));
  Label1->setForeColor(0x40D0FF);  // gold
  SET_CONTROL(Label2,
              CaptionLabel(QStringLiteral("¿Cuanto quieres apostar?"), this, QRect(16, 46, 457, 20), 13, false));
  SET_CONTROL(lblCantidad, CaptionLabel(QStringLiteral("10 Dorados"), this, QRect(16, 68, 457, 26), 18, true));
  // The six steps sit in one row at y 100, each 76 pixels to the right of the one before it.
  SET_CONTROL(Command5, StepButton(QStringLiteral("-1000"), -1000, 20));
  SET_CONTROL(Command1, StepButton(QStringLiteral("-100"), -100, 96));
  SET_CONTROL(Command2, StepButton(QStringLiteral("-10"), -10, 172));
  SET_CONTROL(Command3, StepButton(QStringLiteral("+10"), 10, 248));
  SET_CONTROL(Command4, StepButton(QStringLiteral("+100"), 100, 324));
  SET_CONTROL(Command6, StepButton(QStringLiteral("+1000"), 1000, 400));
  SET_CONTROL(lblComenta, CaptionLabel(QString(), this, QRect(16, 132, 457, 34), 12, false));
  lblComenta->setWordWrap(true);
  NEW_CONTROL(btApostar, QStringLiteral("Apostar"), this)->setGeometry(184, 170, 121, 27);
  btApostar->setAutoDefault(false);
  connect(btApostar, &QPushButton::clicked, this, &frmCasino::btApostar_Click);
  SET_CONTROL(lblEstado, CaptionLabel(QString(), this, QRect(16, 202, 457, 20), 12, true));
  lblEstado->setForeColor(0x80FFFF);  // light yellow
  NEW_CONTROL(Label3, QStringLiteral("X"), this);
  Label3->setHotArea(true);
  Label3->setGeometry(457, 8, 24, 22);
  connect(Label3, &platform::Label::click, this, [] { Unload(); });
  // Reads the designed "10 Dorados" back as 10 and rewrites both captions, so lblComenta shows
  // winnings of 20 from the start.
  setBet(bet());
}

QPushButton* frmCasino::StepButton(const QString& caption, std::int64_t step, int x) {
  auto* button = new QPushButton(caption, this);
  button->setGeometry(x, 100, 69, 25);
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [this, step] { Step(step); });
  return button;
}

std::int64_t frmCasino::bet() const {
  // The caption is only ever written by setBet, so its number is whole and well inside 64 bits.
  return static_cast<std::int64_t>(std::llround(platform::LeadingNumber(lblCantidad->caption())));
}

void frmCasino::setBet(std::int64_t amount) {
  lblCantidad->setCaption(QStringLiteral("%1 Dorados").arg(amount));
  // Winnings are twice the stake: a bet of 150 reads "Si ganas obtendras 300 dorados".
  lblComenta->setCaption(QStringLiteral("Si ganas obtendras %1 dorados, y si pierdes perderas la cantidad apostada")
                             .arg(2 * amount));
}

void frmCasino::Step(std::int64_t step) {
  const std::int64_t amount = bet() + step;
  // Only steps down are checked. At 50, "-100" would give -50, so the message shows and the bet
  // stays at 50; at 110 the same step leaves exactly 10 and is allowed. The message stays in
  // lblEstado after later valid steps.
  if (step < 0 && amount < kMinimumBet) {
    lblEstado->setCaption(QStringLiteral("No puedes apostar menos de 10!"));
    return;
  }
  setBet(amount);
}

// The server checks the player's money and answers with its verdict; the bet stays as it is.
void frmCasino::btApostar_Click() { SendCasino1(bet()); }

void frmCasino::paintDesignedLook(QPainter& p) {
  p.fillRect(rect(), QColor(176, 0, 0));
  p.setPen(QPen(QColor(236, 200, 120), 2));
  p.drawRect(rect().adjusted(1, 1, -2, -2));
}

// A window manager's close is the "X": the next opening starts afresh.
void frmCasino::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window itself; Unload takes it down instead.
  event->ignore();
  Unload();
}
