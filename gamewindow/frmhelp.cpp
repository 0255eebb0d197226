/*
 * Builds the help window: four read-only text pages stacked in the same rectangle, tab labels that
 * raise one page to the front, and "Cerrar", which hides the window. The text comes from fixed
 * tables of coloured lines that FillPages writes on every OpenHelp, so the administrators' page
 * follows the player's current access. OpenHelp disables the game window before showing the help,
 * and Cerrar calls GiveGameWindowBack. Because the window is only hidden, the page raised last is
 * still in front the next time.
 */
#include "gamewindow/frmhelp.h"

#include "core/player.h"
#include "core/sound.h"
#include "core/tables.h"
#include "core/textoutput.h"
#include "frontend/designedlook.h"
#include "gamewindow/bankwindows.h"
#include "gamewindow/frmsolvane.h"
#include "platform/controlname.h"
#include "platform/eventpump.h"
#include "platform/windowing.h"
#include "platform/windowframe.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <utility>

namespace {

// Colours reach AddRichText as plain numbers; kText is built from red, green and blue with
// RgbColor.
constexpr std::int32_t kHeading = 10;                          // bright green
constexpr std::int32_t kText = static_cast<std::int32_t>(RgbColor(192, 255, 255));  // pale cyan

// One line of a page: its colour and its UTF-8 text. An empty text gives a blank line between
// sections.
struct HelpLine {
  std::int32_t colour;
  const char* text;
};

// Each table is written top to bottom, with one AddRichText call per entry.
const HelpLine kBasics[] = {
    {kHeading, ":: Controles basicos ::"},
    {kText, " - Usa las flechas de tu teclado para mover al personaje."},
    {kText, " - Usa la tecla Shif para correr con el personaje."},
    {kText, " - Usa la tecla Ctrl para golpear a un enemigo."},
    {kText, " - Usa la tecla Insert para lanzar la magia elegida sin tener que usar el mouse ."},
    {kText, " - Usa las teclas F6 - F7 - F8 para restaurar puntos de HP - MP - SP respectivamente."},
    {kText, " - Usa las teclas F11 - F12 para tomar fotografias del juego, con o sin la interfaz respectivamente"},
    {kText, " - Usa la tecla Fin Rotar el personaje sin la necesidad de moverse del lugar"},
    {kText,
     " - El boton que tiene una letra R y se encuentra a la izquierda de la interfaz del juego, al pulsarlo refresca "
     "la pantalla y sirve para cuando nos quedamos pegados por lag o queremos agarrar un objeto y no podemos, etc., o "
     "sea cuando tengas un problema de este tipo o grafico no dudes en pulsar este boton."},
    {kText, ""},
    {kHeading, ":: Como usar magias ::"},
    {kText,
     "Arriba del cuadro donde escribes te salen diferentes nombres como Inventario - Equipo - Magias - etc. Para "
     "aprender una magia debes tener su item en el inventario: haz doble clic sobre ese item y la magia quedara "
     "aprendida. Luego pulsa el nombre Magias y en la lista que aparece haz doble clic sobre la magia que quieras "
     "usar, asi quedara elegida. Despues haz doble clic sobre la criatura o la persona a la que quieras lanzarla. Por "
     "ultimo pulsa la tecla Insert para lanzar la magia; la encuentras a la derecha de la tecla Enter, justo arriba de "
     "la tecla Supr (Suprimir)."},
    {kText, ""},
    {kHeading, ":: Como usar las tiendas ::"},
    {kText,
     "Te colocas en frente del NPC o vendedor y se te abrirá automáticamente una ventana de comercio. En esa ventana "
     "veras las secciones Armadura, Cascos, Magias, Armas y Otros, cada una con los items que el vendedor tiene para "
     "ofrecerte. Para comprar un item haz un solo clic sobre el item que quieras y luego pulsa el boton Comerciar; si "
     "tienes lo que el vendedor pide, el item pasara a tu inventario. Para vender tus items entra en la seccion Otros: "
     "alli hay muchas secciones y en cada una se vende un solo item, elige la del item que quieras vender y vuelve a "
     "pulsar el boton Comerciar. En Otros tambien encontraras items que no estan en las demas secciones, como por "
     "ejemplo las pociones."},
    {kText, ""},
};

const HelpLine kChat[] = {
    {kHeading, ":: Comandos basicos del Juego ::"},
    {kText, " - Para mandar un mensaje privado Tipea ! !nombre del jugador Texto aqui. Ejemplo: !Brannik Hola!"},
    {kText, " - Para mandar un mensaje a los miembros de tu clan Tipea % %Texto aqui. Ejemplo: %Hola como estan!"},
    {kText, " - Tipea /guardar para guardar tu juego. "},
    {kText, " - Tipea /estadisticas para ver las estadisticas de tu personaje. "},
    {kText, " - Tipea /gm para llamar a un administrador."},
    {kText, " - Tipea /inventario para acceder al inventario del jugador. "},
    {kText, " - Tipea /online para ver los jugadores que están Online. "},
    {kText, " - Tipea /fps para mostrar a cuantos fps esta corriendo el juego."},
    {kText, " - Tipea /ausente o /regresar para mostrar que te encuentras ausente o regresar del estado ausente."},
    {kText, ""},
    {kHeading, ":: Chat Privado ::"},
    {kText,
     "Para enviar una invitacion de chat privado a un jugador, has clic en el jugador o seleccionalo desde el menú "
     "del juego Online y luego presiona el boton Chat."},
    {kText, ""},
    {kHeading, ":: Comercio entre jugadores ::"},
    {kText,
     "Para enviar una invitacion de comercio a un jugador escribe: /comerciar (nombre del jugador aqui) Para aceptar "
     "una invitacion de un jugador para comerciar escribe: /sicomerciar."},
};

// The sixth and the last rule are the same on purpose: the game's rules list that one twice.
const HelpLine kRules[] = {
    {kHeading, ":: Reglas del juego ::"},
    {kText,
     " - No faltarle el respeto a otro jugador ni hablarle de forma despectiva, racial etc.., no hara falta llegar al "
     "insulto para ser castigado un jugador y las penas seran duras."},
    {kText, " - Hablar Vulgarmente. (Recordemos que se trata de un juego de rol, usemos un vocabulario apropiado)."},
    {kText,
     " - Esta totalmente prohibido el flood en el chat del juego, esto incluye invitaciones de chat desmedidas, etc."},
    {kText,
     " - Sera borrada toda cuenta o nombre de Personaje que sea de caracter ofensivo, insultante o de mal gusto."},
    {kText, " - Aunque este permitido matar, abusar del PK esta penado con duras condenas."},
    {kText, " - Robar el Npc a otro jugador."},
    {kText, " - Robar el droop de un npc al jugador que lo halla eliminado."},
    {kText, " - Robar items del suelo cuando dos jugadores estan comerciando."},
    {kText, " - Bloquear entradas y salidas."},
    {kText, " - Sacar ventaja de algun bug en el juego."},
    {kText, " - No responderle a un GM cuando un usuario se encuentra parado y entrenando."},
    {kText, " - Curar a un enemigo."},
    {kText, " - Hablar de otros juegos y engines fuera del chat privado"},
    {kText, " - Pasarse Items a PJ de una misma cuenta, esto sera castigado con la eliminacion de la misma cuenta"},
    {kText,
     " - El usuario que se cambie el rango y/o expulse a alguien de un clan sin el consentimiento de los jefes de "
     "dicho clan sera castigado si el clan lo denuncia."},
    {kText, " - Robar el Npc a otro jugador."},
};

// Taking the array by reference lets the template deduce N, so only whole fixed tables are
// accepted and all their entries are written in order.
template <std::size_t N>
void AddLines(platform::RichTextBox& page, const HelpLine (&lines)[N]) {
  for (const HelpLine& line : lines) {
    AddRichText(page, QString::fromUtf8(line.text), line.colour);
  }
}

// A page: read-only plain text on black, Tahoma 9.75, with a vertical scroll bar.
platform::RichTextBox* Page(QWidget* parent) {
  auto* page = new platform::RichTextBox(parent);
  // Every page takes the same rectangle, so only the stacking order decides which one is seen.
  page->setGeometry(16, 16, 465, 345);
  page->setReadOnly(true);
  page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->setFrameShape(QFrame::NoFrame);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(9.75);
  page->setFont(font);
  QPalette colours = page->palette();
  colours.setColor(QPalette::Base, Qt::black);
  page->setPalette(colours);
  return page;
}

// A tab label: centred black Tahoma 8.25 on pale green.
platform::Label* Tab(const QString& caption, int x, QWidget* parent) {
  auto* label = new platform::Label(caption, parent);
  // Tabs sit in one row at y 376, below the pages and the inner frame.
  label->setGeometry(x, 376, 76, 15);
  label->setAlignment(Qt::AlignCenter);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(8.25);
  label->setFont(font);
  // Without automatic fill, the Window colour set below would not be painted behind the caption.
  label->setAutoFillBackground(true);
  QPalette colours = label->palette();
  colours.setColor(QPalette::Window, QColor(192, 255, 192));
  colours.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(colours);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

// Hands a click on a page's text to a routine of the window.
class ClickFilter final : public QObject {
 public:
  // Parented to the window, the filter is deleted with it.
  ClickFilter(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      click_();
    }
    // The base filter's result does not consume the release, so the page still receives it as
    // usual.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> click_;
};

}  // namespace

frmHelp::frmHelp() {
  platform::WindowFrame frame = platform::Borderless(platform::StartUp::CenterScreen);
  // The borderless window is also kept from being dragged.
  frame.movable = false;
  platform::SetFrame(*this, frame, {500, 400});
  setWindowTitle(QStringLiteral("Help"));
  setBackColor(RgbColor(0, 0, 0));
  CenterOnScreen(*this);
  // Made from back to front: the design has "Comandos" in front, then "Reglas", "GMS" and "Basico".
  SET_CONTROL(lstBasics, Page(this));
  SET_CONTROL(lstAdmin, Page(this));
  SET_CONTROL(lstGuildParty, Page(this));
  SET_CONTROL(lstChat, Page(this));
  SET_CONTROL(Label1, Tab(QStringLiteral("Basico"), 16, this));
  SET_CONTROL(Label2, Tab(QStringLiteral("Comandos"), 99, this));
  SET_CONTROL(Label3, Tab(QStringLiteral("Reglas"), 180, this));
  SET_CONTROL(Label4, Tab(QStringLiteral("GMS"), 260, this));
  SET_CONTROL(Label5, Tab(QStringLiteral("Cerrar"), 407, this));
  // Mind the pairs: "Reglas" raises lstGuildParty, which FillPages fills with the rules.
  const std::pair<platform::Label*, platform::RichTextBox*> tabs[] = {
      {Label1, lstBasics}, {Label2, lstChat}, {Label3, lstGuildParty}, {Label4, lstAdmin}};
  for (const auto& [tab, page] : tabs) {
    // raise() only restacks the page; nothing else records which tab is current.
    connect(tab, &platform::Label::click, page, &QWidget::raise);
  }
  connect(Label5, &platform::Label::click, this, &frmHelp::Label5_Click);
  setFocusPolicy(Qt::StrongFocus);
  // Only the Basico page gets the filter: a left click on its text moves keyboard focus to the
  // window itself, which the StrongFocus policy above allows.
  lstBasics->viewport()->installEventFilter(new ClickFilter(this, [this] { setFocus(Qt::MouseFocusReason); }));
}

void frmHelp::FillPages() {
  // Clearing first lets FillPages run on every opening without doubling the text.
  for (platform::RichTextBox* page : {lstBasics, lstChat, lstGuildParty, lstAdmin}) {
    page->clear();
  }
  AddLines(*lstBasics, kBasics);
  // WebSiteText is read at each fill, so a change to it shows at the next opening.
  AddRichText(*lstBasics, QStringLiteral(":: Para mas informacion visita ") + WebSiteText + QStringLiteral(" ::"),
              kHeading);
  AddLines(*lstChat, kChat);
  AddLines(*lstGuildParty, kRules);
  AddRichText(*lstAdmin, QStringLiteral(":: Informacion para Administradores ::"), kHeading);
  const int access = GetPlayerAccess(LocalPlayerIndex);
  // Only access 0 gets the notice; a negative access gets neither the notice nor any line below.
  if (access == 0) {
    AddRichText(*lstAdmin, QStringLiteral("solo usuarios administradores pueden visitar esta seccion!"), kText);
  }
  // One "Proximamente" per level reached: access 3 writes three lines, access 7 writes four.
  for (int level = 1; level <= 4; ++level) {
    if (access >= level) {
      AddRichText(*lstAdmin, QStringLiteral("Proximamente"), kText);
    }
  }
  // The reader starts at the top of each page, not at the last line written.
  for (platform::RichTextBox* page : {lstBasics, lstChat, lstGuildParty, lstAdmin}) {
    page->setSelStart(0);
  }
}

void frmHelp::Label5_Click() {
  // Hidden, not unloaded, so the window, its page stacking and its filled text survive until the
  // next OpenHelp.
  hide();
  GiveGameWindowBack();
}

// A close from the window manager is "Cerrar": the window stays loaded, so the page in front stays.
void frmHelp::closeEvent(QCloseEvent* event) {
  event->ignore();
  Label5_Click();
}

// The designed background: black, framed in gold.
void frmHelp::paintDesignedLook(QPainter& painter) {
  painter.fillRect(rect(), Qt::black);
  painter.setPen(QPen(QColor(196, 158, 84), 2));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
  painter.setPen(QColor(96, 74, 40));
  // With the 500 by 400 frame, this inner rectangle runs from (12, 12) to (484, 364). That is four
  // pixels outside the pages, which span 16 to 480 by 16 to 360; the tabs lie below it.
  painter.drawRect(rect().adjusted(12, 12, -15, -35));
}

void OpenHelp() {
  PlaySoundEffect(QStringLiteral("salir.wav"));
  // The game window stops taking input first; pending events then run before the help is built and
  // shown.
  platform::SetWindowEnabled(frmSolvane::get(), false);
  platform::DoEvents();
  frmHelp& help = frmHelp::get();
  // Rewritten at every opening, so the access level and web-site text are current.
  help.FillPages();
  // The owner is set before show, so the help opens owned by the game window.
  platform::SetOwner(help, &frmSolvane::get());
  help.show();
}
