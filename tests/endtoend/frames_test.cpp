// Every window's frame as a window manager reads it, on a desktop of this program's own (Xvfb and the window manager
// AMBERFALL_WINDOW_MANAGER names, openbox by default), at the scale QT_SCALE_FACTOR gives: the Motif decorations
// and functions, the task-bar state, the owner a window is transient for, its caption, and its place, the window
// manager's frame included. Minimising the game window takes the windows it owns with it and brings them back
// over it; a message box is owned by the window the program last activated. The updater window, grabbed from the
// screen while its pass downloads a file sent slowly, is drawn and its bar moves.
#include "editors/frmadmin.h"
#include "editors/frmclasschooser.h"
#include "editors/frmclasseditor.h"
#include "editors/frmeditarrows.h"
#include "editors/frmeditskill.h"
#include "editors/frmemoticoneditor.h"
#include "editors/frmindex.h"
#include "editors/frmitemeditor.h"
#include "editors/frmmapreport.h"
#include "editors/frmnpceditor.h"
#include "editors/frmquestchooser.h"
#include "editors/frmquesteditar.h"
#include "editors/frmshopeditor.h"
#include "editors/frmskill.h"
#include "editors/frmspelleditor.h"
#include "dispatch/frmdebug.h"
#include "frontend/frmflash.h"
#include "frontend/frmnewaccount.h"
#include "frontend/frmnewchar.h"
#include "frontend/frmsendgetdata.h"
#include "frontend/frmupdater.h"
#include "gamewindow/frmbank.h"
#include "gamewindow/frmbugandsuggest.h"
#include "gamewindow/frmcasino.h"
#include "gamewindow/frmfixitem.h"
#include "gamewindow/frmguild.h"
#include "gamewindow/frmhelp.h"
#include "gamewindow/frmmineria.h"
#include "gamewindow/frmpesca.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmquest.h"
#include "gamewindow/frmsalir.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/frmtrade.h"
#include "mapeditor/frmarena.h"
#include "mapeditor/frmattributes.h"
#include "mapeditor/frmbclass.h"
#include "mapeditor/frmclasschange.h"
#include "mapeditor/frmkeyopen.h"
#include "mapeditor/frmmapeditor.h"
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
#include "core/connection.h"
#include "core/framing.h"
#include "core/player.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "desktop.h"
#include "frontend/updater.h"
#include "gameclient.h"
#include "httpfixture.h"
#include "platform/dialogs.h"
#include "platform/eventpump.h"
#include "platform/loadedform.h"
#include "platform/paths.h"
#include "platform/windowing.h"
#include "scriptedserver.h"
#include "testfolder.h"
#include "testprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QTest>

#include <xcb/xcb.h>

namespace {

// The Motif decorations and functions (MwmUtil.h).
constexpr std::uint32_t B = 1U << 1;  // border
constexpr std::uint32_t R = 1U << 2;  // resize handles
constexpr std::uint32_t T = 1U << 3;  // title bar
constexpr std::uint32_t M = 1U << 4;  // window menu
constexpr std::uint32_t N = 1U << 5;  // minimise button
constexpr std::uint32_t X = 1U << 6;  // maximise button
constexpr std::uint32_t fResize = 1U << 1;
constexpr std::uint32_t fMove = 1U << 2;
constexpr std::uint32_t fMin = 1U << 3;
constexpr std::uint32_t fMax = 1U << 4;
constexpr std::uint32_t fClose = 1U << 5;
constexpr std::uint32_t kAll = fResize | fMove | fMin | fMax | fClose;

// Where the window manager puts it, centred on the screen or on the game window, or with its outer frame's corner
// at a designed Left and Top.
enum class Place { Free, Screen, Owner, At };
constexpr bool kInTaskBar = false;
constexpr bool kNotInTaskBar = true;

struct Case {
  const char* name;
  std::function<QWidget&()> window;
  bool owned;  // by the game window
  std::uint32_t decorations;
  std::uint32_t functions;
  bool skipTaskbar;
  Place place;
  QPoint corner = {};  // Place::At: in the program's pixels
};

template <class Form>
std::function<QWidget&()> Of() {
  return [] () -> QWidget& { return Form::get(); };
}

xcb_connection_t* Connection() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

std::uint32_t Id(const QWidget& window) { return static_cast<std::uint32_t>(window.winId()); }

XWindowFrame Read(const QWidget& window) { return ReadXWindowFrame(Connection(), Id(window)); }

bool Has(const std::vector<std::string>& atoms, const char* name) {
  return std::find(atoms.begin(), atoms.end(), name) != atoms.end();
}

// A looked-at condition, again every few milliseconds: the X server's state changes without an event to this
// program's widgets.
bool Eventually(const std::function<bool()>& condition, std::uint32_t ms = 20'000) {
  QTimer look;
  look.start(10);
  return platform::WaitUntil(condition, ms);
}

bool AllBlack(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0) {
        return false;
      }
    }
  }
  return true;
}

// Whether the outer frame's middle is the area's, to two pixels: at a scale the window manager's one-pixel border
// is half a pixel of the program's, which its frame margins round.
bool CentredIn(const QRect& outer, const QRect& area) {
  const QPoint twiceOff = (outer.topLeft() + outer.bottomRight()) - (area.topLeft() + area.bottomRight());
  return std::abs(twiceOff.x()) <= 4 && std::abs(twiceOff.y()) <= 4;
}

double Scale() { return std::max(1.0, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble()); }

// A place of the program's pixels on the X server's, to a pixel: the window manager places the frame in its own.
bool AtCorner(const QRect& outer, QPoint corner) {
  const QPoint expected(static_cast<int>(corner.x() * Scale()), static_cast<int>(corner.y() * Scale()));
  return (outer.topLeft() - expected).manhattanLength() <= 2;
}

bool WindowManagerSkipsTransients() {
  const std::string manager = WindowManagerOfTest();
  return manager == "xfwm4" || manager == "metacity";
}

// Exactly, or at a scale to a pixel and a half of the program's: there the window manager's one-pixel border is
// half a pixel of the program's, which its frame margins round.
bool Near(int seen, int expected) { return std::abs(seen - expected) <= (Scale() > 1 ? 3 : 0); }

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Opens the box that `open` shows, reads its frame once the window manager has mapped it, and closes it.
// With AMBERFALL_SCREENSHOTS naming a folder, the screen with the window in its frame, as `name`-<scale>.png.
// The picture waits for the window's first paint: a window just framed still shows the server's black.
void SaveScreen(const char* name, const XWindowFrame& f) {
  const QString shots = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");
  if (shots.isEmpty()) {
    return;
  }
  QImage shot;
  EXPECT_TRUE(Eventually([&] {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return !AllBlack(shot.copy(f.client));
  }));
  shot.save(QStringLiteral("%1/%2-%3.png")
                .arg(shots, QLatin1StringView(name), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"))));
}

std::optional<XWindowFrame> ReadBoxFrame(const std::function<void()>& open) {
  std::optional<XWindowFrame> seen;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || seen) {
      return;
    }
    if (const XWindowFrame f = Read(*box); f.wmState == 1) {
      seen = f;
      box->close();
    }
  });
  look.start(10);
  open();
  return seen;
}

class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    StoreLimits(limits);
    RecreateTables();
    // The game window off the screen's middle, so that a window centred on it is told from one centred on the
    // screen.
    frmSolvane& game = frmSolvane::get();
    game.show();
    game.move(8, 8);
    // Without a window manager, nobody writes its WM_STATE. The window manager's mapping is waited for as its
    // events come (WM_STATE's change, the reparenting and the place reach this program), not looked for each
    // 10 ms with a dozen requests a look to the X server that the window manager works through too; on a busy
    // machine it took more than 20 s. A look each quarter second catches what might come without an event; the
    // bound only keeps a broken window manager from hanging the test.
    const bool bare = qEnvironmentVariableIsSet("AMBERFALL_FRAMES_BARE");
    QTimer look;
    look.start(250);
    ASSERT_TRUE(platform::WaitUntil(
        [&] {
          if (bare) {
            return game.windowHandle() != nullptr && game.windowHandle()->isExposed();
          }
          const XWindowFrame f = Read(game);
          return f.wmState == 1 && f.client.topLeft() != QPoint();
        },
        120'000))
        << "the game window was not mapped: " << Describe(Read(game).client);
  }

  GameClient client;
  GameLimits limits;
};

TEST_F(Frames, EveryWindowHasTheFrameOwnerCaptionAndPlaceItsDesignGives) {
  const Case cases[] = {
      {"frmSolvane", Of<frmSolvane>(), false, 0, fMove, kInTaskBar, Place::Free},
      {"frmSendGetData", Of<frmSendGetData>(), false, 0, fMove, kNotInTaskBar, Place::Screen},
      {"frmNewAccount", Of<frmNewAccount>(), false, 0, fMove, kNotInTaskBar, Place::Screen},
      {"frmNewChar", Of<frmNewChar>(), false, 0, fMove, kNotInTaskBar, Place::Screen},
      {"frmUpdater", Of<frmUpdater>(), false, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmFlash", Of<frmFlash>(), true, 0, fMove, kNotInTaskBar, Place::Screen},
      {"frmDebug", Of<frmDebug>(), false, B | T, fMove, kInTaskBar, Place::Free},
      {"frmBank", Of<frmBank>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmPlayerChat", Of<frmPlayerChat>(), true, B | T, fMove, kNotInTaskBar, Place::Free},
      {"frmTrade", Of<frmTrade>(), true, 0, fMove, kNotInTaskBar, Place::Screen},
      {"frmFixItem", Of<frmFixItem>(), true, 0, fMove, kNotInTaskBar, Place::Screen},
      {"frmGuild", Of<frmGuild>(), true, B | T, fMove, kNotInTaskBar, Place::Screen},
      {"frmQuest", Of<frmQuest>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmMineria", Of<frmMineria>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmCasino", Of<frmCasino>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmPesca", Of<frmPesca>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmHelp", Of<frmHelp>(), true, 0, 0, kNotInTaskBar, Place::Screen},
      {"frmSalir", Of<frmSalir>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmProblem", Of<frmProblem>(), true, 0, fMove, kNotInTaskBar, Place::Owner},
      {"frmBugAndSuggest", Of<frmBugAndSuggest>(), true, B | T | M, fMove | fClose, kNotInTaskBar, Place::Owner},
      {"frmMapEditor", Of<frmMapEditor>(), true, B | T | R, fMove | fResize, kInTaskBar, Place::At, {11, 57}},
      {"frmAttributes", Of<frmAttributes>(), true, B | T, fMove, kNotInTaskBar, Place::Free},
      {"frmMapProperties", Of<frmMapProperties>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmMapWarp", Of<frmMapWarp>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmNPCSpawn", Of<frmNPCSpawn>(), true, B | T | M, fMove | fClose, kInTaskBar, Place::Screen},
      {"frmQuestEditor", Of<frmQuestEditor>(), true, B | T | R | M | N | X, kAll, kInTaskBar, Place::Screen},
      {"frmArena", Of<frmArena>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmBClass", Of<frmBClass>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmClassChange", Of<frmClassChange>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmKeyOpen", Of<frmKeyOpen>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmMapItem", Of<frmMapItem>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmMapKey", Of<frmMapKey>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmNotice", Of<frmNotice>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmScript", Of<frmScript>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmShop", Of<frmShop>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmSign", Of<frmSign>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmSound", Of<frmSound>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmSpriteChange", Of<frmSpriteChange>(), true, B | T, fMove, kInTaskBar, Place::Screen},
      {"frmIndex", Of<frmIndex>(), true, B | T, fMove, kNotInTaskBar, Place::Screen},
      {"frmadmin", Of<frmadmin>(), true, B | T | M, fMove | fClose, kInTaskBar, Place::Screen},
      {"frmMapReport", Of<frmMapReport>(), true, B | T | M, fMove | fClose, kInTaskBar, Place::Free},
      {"frmItemEditor", Of<frmItemEditor>(), true, B | T, fMove, kNotInTaskBar, Place::Screen},
      {"frmNpcEditor", Of<frmNpcEditor>(), true, B | T, fMove, kNotInTaskBar, Place::Free},
      {"frmShopEditor", Of<frmShopEditor>(), true, B | T, fMove, kNotInTaskBar, Place::Screen},
      {"frmSpellEditor", Of<frmSpellEditor>(), true, B | T, fMove, kNotInTaskBar, Place::Screen},
      {"frmEmoticonEditor", Of<frmEmoticonEditor>(), true, B | T, fMove, kInTaskBar, Place::Free},
      {"frmEditArrows", Of<frmEditArrows>(), true, B | T, fMove, kInTaskBar, Place::Free},
      {"frmQuestChooser", Of<frmQuestChooser>(), true, B | T | R | M | N | X, kAll, kInTaskBar, Place::Owner},
      {"frmQuestEditar", Of<frmQuestEditar>(), true, B | T | R | M | N | X, kAll, kInTaskBar, Place::Owner},
      {"frmSkill", Of<frmSkill>(), true, B | T, fMove, kInTaskBar, Place::Owner},
      {"frmEditSkill", Of<frmEditSkill>(), true, B | T, fMove, kInTaskBar, Place::Owner},
      {"frmClassChooser", Of<frmClassChooser>(), true, B | T | M, fMove | fClose, kInTaskBar, Place::Owner},
      {"frmClassEditor", Of<frmClassEditor>(), true, B | T | M, fMove | fClose, kInTaskBar, Place::Screen},
  };
  // Every kind of window the program holds has its case (the window libraries are linked whole).
  for (const platform::LoadedFormKind& kind : platform::LoadedFormKinds()) {
    const auto named = [&](const Case& c) { return kind.name() == QLatin1StringView(c.name); };
    EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), named)) << kind.name().data() << " has no case";
  }
  frmSolvane& game = frmSolvane::get();
  const QRect screen = RootGeometry(Connection());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget& window = c.window();
    if (&window != &game) {
      platform::SetOwner(window, c.owned ? &game : nullptr);
      if (c.place == Place::Owner) {
        platform::CenterOnOwner(window);  // as the windows that open them do
      }
      window.show();
    }
    const QRect area = c.place == Place::Owner ? Read(game).outer() : screen;
    // Mapped and framed, and where its design puts it once the window manager's frame is known.
    const bool placed = Eventually([&] {
      const XWindowFrame f = Read(window);
      return f.wmState == 1 && (c.decorations == 0 || !f.extents.isNull()) &&
             (c.place == Place::Free || (c.place == Place::At ? AtCorner(f.outer(), c.corner) : CentredIn(f.outer(), area)));
    });
    const XWindowFrame f = Read(window);
    EXPECT_TRUE(f.motifSet);
    EXPECT_EQ(f.motifFlags, 3U) << "functions and decorations";
    EXPECT_EQ(f.motifDecorations, c.decorations);
    EXPECT_EQ(f.motifFunctions, c.functions);
    // xfwm4 and metacity leave every transient window out of the task bar themselves.
    if (c.skipTaskbar || !c.owned || !WindowManagerSkipsTransients()) {
      EXPECT_EQ(Has(f.states, "_NET_WM_STATE_SKIP_TASKBAR"), c.skipTaskbar);
    }
    EXPECT_EQ(f.transientFor, c.owned ? Id(game) : 0U) << "game window " << Id(game);
    const std::string caption = window.windowTitle().toStdString();
    EXPECT_TRUE(f.netNameSet && f.wmNameSet);
    EXPECT_EQ(f.netName, caption);
    if (caption.empty()) {
      EXPECT_EQ(f.wmName, "");
    }
    EXPECT_TRUE(placed) << "outer frame " << Describe(f.outer()) << " (extents " << f.extents.top() << ") in "
                        << Describe(area);
    SaveScreen(c.name, f);
    if (&window != &game) {
      window.hide();
      platform::SetOwner(window, nullptr);
    }
  }
}

TEST_F(Frames, MinimisingTheGameWindowTakesItsOwnedWindowsAlongAndBringsThemBackOverIt) {
  frmSolvane& game = frmSolvane::get();
  frmItemEditor& editor = frmItemEditor::get();
  platform::SetOwner(editor, &game);
  editor.show();
  ASSERT_TRUE(Eventually([&] { return Read(editor).wmState == 1; }));

  // The request goes again at each look until it has been followed: openbox drops one that comes while it is
  // still taking up a window just mapped.
  EXPECT_TRUE(Eventually([&] {
    if (Read(game).wmState != 3) {
      RequestIconify(Connection(), Id(game));
    }
    return Read(game).wmState == 3 && Read(editor).wmState == 3;
  }))
      << "game " << Read(game).wmState << ", editor " << Read(editor).wmState;

  EXPECT_TRUE(Eventually([&] {
    if (Read(game).wmState != 1) {
      RequestActivate(Connection(), Id(game));
    }
    return Read(game).wmState == 1 && Read(editor).wmState == 1;
  }))
      << "game " << Read(game).wmState << ", editor " << Read(editor).wmState;
  const std::vector<std::uint32_t> stacking = StackingOrder(Connection());
  const auto gameAt = std::find(stacking.begin(), stacking.end(), Id(game));
  const auto editorAt = std::find(stacking.begin(), stacking.end(), Id(editor));
  ASSERT_NE(gameAt, stacking.end());
  ASSERT_NE(editorAt, stacking.end());
  EXPECT_GT(editorAt, gameAt) << "the editor stands over the game window";
  editor.hide();
}

// The map editor's Left and Top are its outer frame's corner, and the palette stands beside that frame, tops level,
// once the window manager has framed both.
TEST_F(Frames, TheMapEditorStandsAtItsPlaceByItsFrameAndThePaletteBesideIt) {
  frmMapEditor::OpenMapEditor();
  frmMapEditor& editor = frmMapEditor::get();
  frmAttributes& palette = frmAttributes::get();
  const bool placed = Eventually([&] {
    const XWindowFrame e = Read(editor);
    const XWindowFrame p = Read(palette);
    return e.wmState == 1 && p.wmState == 1 && !e.extents.isNull() && !p.extents.isNull() &&
           AtCorner(e.outer(), {11, 57}) && Near(p.outer().left(), e.outer().right() + 1) &&
           Near(p.outer().top(), e.outer().top());
  });
  EXPECT_TRUE(placed) << "editor " << Describe(Read(editor).outer()) << ", palette " << Describe(Read(palette).outer());
  frmMapEditor::CloseMapEditor();
}

// With its tileset there, as in every game folder, the editor takes the picture's size as it opens, mapped but not
// yet framed: it keeps its Left and Top at its outer frame's corner through that resize, and the palette stands
// beside it.
TEST_F(Frames, TheMapEditorWithItsTilesetStandsAtItsPlaceByItsFrameAndThePaletteBesideIt) {
  TestFolder folder;
  folder.addGameData();
  frmMapEditor::OpenMapEditor();
  frmMapEditor& editor = frmMapEditor::get();
  frmAttributes& palette = frmAttributes::get();
  ASSERT_TRUE(editor.picBackSelect->hasPicture()) << "GFX/tiles0.bmp";
  const bool placed = Eventually([&] {
    const XWindowFrame e = Read(editor);
    const XWindowFrame p = Read(palette);
    return e.wmState == 1 && p.wmState == 1 && !e.extents.isNull() && !p.extents.isNull() &&
           AtCorner(e.outer(), {11, 57}) && Near(p.outer().left(), e.outer().right() + 1) &&
           Near(p.outer().top(), e.outer().top());
  });
  const XWindowFrame e = Read(editor);
  EXPECT_TRUE(placed) << "editor " << Describe(e.outer()) << " (client " << Describe(e.client) << "), palette "
                      << Describe(Read(palette).outer());
  // The size the picture gives: the scroll bar and one tileset row wide.
  EXPECT_EQ(editor.width(), 17 + editor.picBackSelect->width());
  SaveScreen("frmMapEditor-tileset", e);
  frmMapEditor::CloseMapEditor();
}

// Whether the condition holds for the whole of `ms`: the window manager has settled (a bound, not a pause).
bool HoldsFor(const std::function<bool()>& condition, std::uint32_t ms) {
  QTimer look;
  look.start(10);
  return condition() && !platform::WaitUntil([&] { return !condition(); }, ms);
}

constexpr std::uint32_t kSettleMs = 600;

// A real click of the window's control, and a double click on a row of a list, as the mouse sends them.
void ClickOn(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, control.rect().center()); }
void DoubleClickOn(platform::ListBox& list, int row) {
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(row)).center());
}

// The game server of a player whose partner in the private chat is "Bob", on a port the system gives: the online
// list names him, and a double click's "playerchat" for him is answered by "ppchatting", which opens the chat.
class ChatServer {
 public:
  ChatServer() {
    server.writeClientSettings();
    InitConnectionSettings();
    connected_ = ConnectToServer() && server.waitForClient();
    server.setScript([this](const QStringList& fields) {
      if (fields.value(0) == u"playerchat" && fields.value(1) == u"Bob") {
        server.sendMessage(QStringLiteral("ppchatting"), {QStringLiteral("2")});
      }
    });
    server.sendMessage(QStringLiteral("onlinelist"), {QStringLiteral("1"), QStringLiteral("Bob")});
  }
  ~ChatServer() { CloseSocket(); }
  ChatServer(const ChatServer&) = delete;
  ChatServer& operator=(const ChatServer&) = delete;

  bool connected() const { return connected_; }

 private:
  TestFolder folder_;

 public:
  ScriptedServer server;

 private:
  bool connected_ = false;
};

// The private chat's "Minimizar" leaves it minimised as an ordinary window with a task-bar entry, the game window
// left as it was. It comes back as the owned tool window out of the task bar that it was, where the player had put
// it, both ways a player has: one activation of its task-bar entry (what a task bar sends, once: the entry is gone
// when it has worked), and a double click on the partner's name in "Conectados", which the server answers.
TEST_F(Frames, TheChatMinimisedComesBackFromItsTaskBarEntry) {
  limits.MaxPlayers = 2;
  StoreLimits(limits);
  RecreateTables();
  SetPlayerName(2, QStringLiteral("Bob"));
  ChatServer partner;
  ASSERT_TRUE(partner.connected());
  frmSolvane& game = frmSolvane::get();
  frmPlayerChat& chat = frmPlayerChat::get();
  platform::ListBox& online = *game.lstOnline;
  ASSERT_TRUE(Eventually([&] { return online.count() == 1 && online.item(0)->text() == u"Bob"; }));
  const auto describe = [&] {
    const XWindowFrame f = Read(chat);
    std::string text = "state " + std::to_string(f.wmState) + ", owner " + std::to_string(f.transientFor) + ", at " +
                       Describe(f.outer()) + ", game " + std::to_string(Read(game).wmState) + ",";
    for (const std::string& name : f.types) {
      text += " " + name;
    }
    for (const std::string& name : f.states) {
      text += " " + name;
    }
    return text;
  };
  // Where the player drags it by its title bar, in the screen's pixels.
  const QPoint dragged(700, 250);
  bool placeKnown = false;
  std::string lastAway;  // how it stood the last time it was not back
  const auto toolWindowBack = [&] {
    const XWindowFrame f = Read(chat);
    const bool back =
        f.wmState == 1 && Has(f.types, "_NET_WM_WINDOW_TYPE_UTILITY") && Has(f.states, "_NET_WM_STATE_SKIP_TASKBAR") &&
        !Has(f.states, "_NET_WM_STATE_HIDDEN") && f.transientFor == Id(game) && chat.isVisible() &&
        !chat.isMinimized() && Read(game).wmState == 1 &&
        (!placeKnown || (f.outer().topLeft() - dragged).manhattanLength() <= (Scale() > 1 ? 3 : 2));
    if (!back) {
      lastAway = describe() + (chat.isMinimized() ? " (minimised)" : "");
    }
    return back;
  };
  DoubleClickOn(online, 0);
  ASSERT_TRUE(Eventually(toolWindowBack)) << describe();
  RequestFrameMove(Connection(), Id(chat), dragged);
  ASSERT_TRUE(Eventually([&] { return Read(chat).outer().topLeft() == dragged; })) << describe();
  placeKnown = true;
  // A double click while it is open leaves it as it is.
  DoubleClickOn(online, 0);
  EXPECT_TRUE(HoldsFor(toolWindowBack, kSettleMs)) << describe();

  // The two ways back, each twice: a place lost a little at each return shows.
  struct WayBack {
    const char* what;
    std::function<void()> comeBack;  // done once
  };
  const WayBack waysBack[] = {
      {"its task-bar entry", [&] { RequestActivate(Connection(), Id(chat)); }},
      {"its task-bar entry, again", [&] { RequestActivate(Connection(), Id(chat)); }},
      {"a double click in Conectados", [&] { DoubleClickOn(online, 0); }},
      {"a double click in Conectados, again", [&] { DoubleClickOn(online, 0); }},
  };
  for (const WayBack& way : waysBack) {
    SCOPED_TRACE(way.what);
    ClickOn(*chat.Label24);
    EXPECT_TRUE(Eventually([&] {
      const XWindowFrame f = Read(chat);
      return f.wmState == 3 && Has(f.types, "_NET_WM_WINDOW_TYPE_NORMAL") &&
             !Has(f.states, "_NET_WM_STATE_SKIP_TASKBAR") && f.transientFor == 0;
    })) << describe();
    EXPECT_EQ(Read(game).wmState, 1U) << "the game window stays";

    // Qt reads an iconic window without _NET_WM_STATE_HIDDEN as restored, as it is between the window manager's
    // two writes on a busy machine: that is no restore, and the chat stays minimised with its task-bar entry.
    // (kwin writes its states back at once, so the program never reads them without it there.)
    if (WindowManagerOfTest() != "kwin") {
      // Once the window manager has written both, and the program has read them.
      EXPECT_TRUE(Eventually([&] { return Has(Read(chat).states, "_NET_WM_STATE_HIDDEN") && chat.isMinimized(); }))
          << describe();
      for (const bool hidden : {false, true}) {
        WriteNetWmState(Connection(), Id(chat), "_NET_WM_STATE_HIDDEN", hidden);
        EXPECT_TRUE(Eventually([&] { return chat.isMinimized() == hidden; })) << "hidden " << hidden;
      }
      const auto stillMinimised = [&] {
        return Has(Read(chat).types, "_NET_WM_WINDOW_TYPE_NORMAL") && Read(chat).wmState == 3;
      };
      EXPECT_TRUE(HoldsFor(stillMinimised, kSettleMs)) << describe();
    } else {
      EXPECT_TRUE(HoldsFor([&] { return Read(chat).wmState == 3; }, kSettleMs)) << describe();
    }

    way.comeBack();
    EXPECT_TRUE(Eventually(toolWindowBack)) << describe();
    // And it stays back, where it stood: the program's own change of its frame does not minimise it again.
    EXPECT_TRUE(HoldsFor(toolWindowBack, kSettleMs)) << describe() << "; away: " << lastAway;
  }
  SaveScreen("frmPlayerChat-restored", Read(chat));
  chat.hide();
}

// The map editor's "Minimizar" takes its palette along, one activation of the editor's task-bar entry brings both
// back, and after "Guardar" the server's next "editmap" opens both shown (the game window too: a window manager
// minimises an owned window's owner along with it).
TEST_F(Frames, TheMapEditorMinimisedComesBackAndOpensShownTheNextTime) {
  frmSolvane& game = frmSolvane::get();
  const auto describe = [&] {
    return "editor " + std::to_string(Read(frmMapEditor::get()).wmState) + ", palette " +
           std::to_string(Read(frmAttributes::get()).wmState) + ", game " + std::to_string(Read(game).wmState);
  };
  const auto both = [&](std::uint32_t state) {
    return [&, state] {
      frmMapEditor& editor = frmMapEditor::get();
      frmAttributes& palette = frmAttributes::get();
      // Minimised, its owner may go along (openbox minimises a window's owner with it); shown, the game window is.
      // (kwin minimises no window without the minimise function, which the palette's frame does not give.)
      const bool shown = state != 1 || (!editor.isMinimized() && !palette.isMinimized() && Read(game).wmState == 1);
      const bool paletteToo = state == 1 || WindowManagerOfTest() != "kwin";
      return Read(editor).wmState == state && (!paletteToo || Read(palette).wmState == state) && shown;
    };
  };
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    HandleServerMessage(QStringLiteral("editmap") + FieldSeparator);
    EXPECT_TRUE(Eventually(both(1))) << describe();
    EXPECT_TRUE(HoldsFor(both(1), kSettleMs)) << describe();
    frmMapEditor& editor = frmMapEditor::get();
    editor.mnuMinimize->trigger();
    EXPECT_TRUE(Eventually(both(3))) << describe();
    EXPECT_TRUE(HoldsFor(both(3), kSettleMs)) << describe();
    RequestActivate(Connection(), Id(editor));
    EXPECT_TRUE(Eventually(both(1))) << describe();
    EXPECT_TRUE(HoldsFor(both(1), kSettleMs)) << describe();
    if (opening == 1) {
      SaveScreen("frmMapEditor-restored", Read(editor));
    }
    // "Guardar", and "Sí" to its question.
    platform::SetMsgBoxResponder([](const platform::MsgBoxRequest&) { return platform::vbYes; });
    editor.mnuSave->trigger();
    platform::SetMsgBoxResponder({});
    EXPECT_TRUE(Eventually([&] { return Read(editor).wmState == 0 && Read(frmAttributes::get()).wmState == 0; }))
        << describe();
  }
  HandleServerMessage(QStringLiteral("editmap") + FieldSeparator);
  EXPECT_TRUE(Eventually(both(1))) << describe();
  EXPECT_TRUE(HoldsFor(both(1), kSettleMs)) << describe();
  SaveScreen("frmMapEditor-reopened", Read(frmMapEditor::get()));
  frmMapEditor::CloseMapEditor();
}

// A window with a minimise button comes back from one activation of its task-bar entry, and the program's next
// show of it after it was closed minimised maps it shown.
TEST_F(Frames, AWindowWithAMinimiseButtonComesBackFromItsTaskBarEntryAndOpensShownTheNextTime) {
  struct Minimisable {
    const char* name;
    std::function<QWidget&()> window;
  };
  const Minimisable cases[] = {
      {"frmQuestEditor", Of<frmQuestEditor>()},
      {"frmQuestChooser", Of<frmQuestChooser>()},
      {"frmQuestEditar", Of<frmQuestEditar>()},
  };
  frmSolvane& game = frmSolvane::get();
  for (const Minimisable& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget& window = c.window();
    platform::SetOwner(window, &game);
    window.show();
    // Framed: a window manager takes no request of a window it is still taking up (kwin, openbox).
    const auto shown = [&] {
      const XWindowFrame f = Read(window);
      return f.wmState == 1 && !f.extents.isNull() && !window.isMinimized();
    };
    const auto minimised = [&] { return Read(window).wmState == 3 && window.isMinimized(); };
    ASSERT_TRUE(Eventually(shown));
    EXPECT_TRUE(HoldsFor(shown, kSettleMs));
    // Its minimise button, then its task-bar entry once.
    RequestIconify(Connection(), Id(window));
    EXPECT_TRUE(Eventually(minimised)) << Read(window).wmState;
    RequestActivate(Connection(), Id(window));
    EXPECT_TRUE(Eventually(shown)) << Read(window).wmState;
    EXPECT_TRUE(HoldsFor(shown, kSettleMs)) << Read(window).wmState;
    // Minimised again and closed so, the program's next show of it.
    RequestIconify(Connection(), Id(window));
    EXPECT_TRUE(Eventually(minimised)) << Read(window).wmState;
    window.hide();
    EXPECT_TRUE(Eventually([&] { return Read(window).wmState == 0; }));
    window.show();
    EXPECT_TRUE(Eventually(shown)) << Read(window).wmState;
    EXPECT_TRUE(HoldsFor(shown, kSettleMs)) << Read(window).wmState;
    window.hide();
    platform::SetOwner(window, nullptr);
  }
}

// A window manager may take the chat mapped minimised as a normal window first and minimise it a moment later, as
// kwin does: that is no restore, and the chat stays the ordinary window with its task-bar entry. Without a window
// manager, the test writes the window manager's states itself, in that order.
TEST_F(Frames, ANormalStateBeforeTheIconicIsNoRestoreOfTheMinimisedChat) {
  if (!qEnvironmentVariableIsSet("AMBERFALL_FRAMES_BARE")) {
    GTEST_SKIP() << "the test plays the window manager, on a desktop without one";
  }
  frmPlayerChat& chat = frmPlayerChat::get();
  chat.showChat();
  ASSERT_TRUE(Eventually([&] { return chat.isVisible(); }));
  chat.Label24_Click();
  ASSERT_TRUE(chat.isMinimized());
  const auto ordinaryWindow = [&] {
    const XWindowFrame f = Read(chat);
    const platform::WindowFrame* frame = platform::FrameOf(chat);
    return frame != nullptr && frame->minButton && frame->showInTaskbar && f.transientFor == 0 &&
           Has(f.types, "_NET_WM_WINDOW_TYPE_NORMAL");
  };
  ASSERT_TRUE(ordinaryWindow());

  // Taken normal, as Qt then reports it, for as long as the program handles that report, and iconic after.
  WriteWmState(Connection(), Id(chat), 1);
  EXPECT_TRUE(Eventually([&] { return !chat.isMinimized(); }));
  platform::WaitFor(100);
  WriteWmState(Connection(), Id(chat), 3);
  WriteNetWmState(Connection(), Id(chat), "_NET_WM_STATE_HIDDEN", true);
  EXPECT_TRUE(Eventually([&] { return chat.isMinimized(); }));
  platform::WaitFor(100);
  EXPECT_TRUE(ordinaryWindow());
  EXPECT_TRUE(chat.isMinimized());
  chat.hide();
}

// A place asked for before the window's size is known is made with the size it is shown with.
TEST_F(Frames, AWindowCentredBeforeItsSizeIsKnownIsCentredWithTheSizeItShowsWith) {
  QWidget window;
  platform::SetFrame(window, {.border = platform::Border::FixedSingle, .minButton = false, .maxButton = false},
                     {200, 100});
  platform::CenterInScreen(window);
  platform::SetDesignSize(window, {400, 300});
  window.show();
  const QRect screen = RootGeometry(Connection());
  EXPECT_TRUE(Eventually([&] {
    const XWindowFrame f = Read(window);
    return f.wmState == 1 && !f.extents.isNull() && CentredIn(f.outer(), screen);
  })) << Describe(Read(window).outer());
}

// Every message and input box is owned by the window the program last showed or activated, also while another
// program's window is active and the window manager names none of the program's.
TEST_F(Frames, AMessageBoxIsOwnedByTheWindowTheProgramLastActivated) {
  struct OwnerCase {
    const char* what;
    bool input;
    bool otherProgramActive;
    bool reportShown;  // the map report shown after the game window
  };
  const OwnerCase cases[] = {
      {"message box", false, false, false},
      {"input box", true, false, false},
      {"message box, another program active", false, true, false},
      {"input box, another program active", true, true, false},
      {"message box over the map report", false, true, true},
  };
  frmSolvane& game = frmSolvane::get();
  ForeignWindow other(qgetenv("DISPLAY").toStdString(), QRect(600, 500, 200, 150));
  ASSERT_TRUE(other.ok());
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* expected = &game;
    // The game window activated first in every case: the window manager gives the focus back to the owner of the
    // box the case before closed, which otherwise could come after the map report is shown. It handles that
    // before this request.
    game.activateWindow();
    RequestActivate(Connection(), Id(game));
    ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == &game; }));
    if (c.reportShown) {
      frmMapReport& report = frmMapReport::get();
      report.show();
      ASSERT_TRUE(Eventually([&] { return Read(report).wmState == 1; }));
      expected = &report;
    }
    if (c.otherProgramActive) {
      ASSERT_TRUE(Eventually([&] {
        RequestActivate(Connection(), other.id());
        return QApplication::activeWindow() == nullptr;
      }));
    }
    const std::optional<XWindowFrame> seen = ReadBoxFrame([&] {
      if (c.input) {
        platform::InputBox(QStringLiteral("Cantidad?"), QStringLiteral("Depositar"));
      } else {
        platform::MsgBox(QStringLiteral("Hola"), platform::vbOKOnly);
      }
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->transientFor, Id(*expected));
    if (c.reportShown) {
      frmMapReport::get().hide();
    }
  }
}

// A message or input box shows its own caption, else the game's title, which is empty until the server has named
// the game: never the program's name.
TEST_F(Frames, AMessageBoxWithoutACaptionHasTheGamesTitleAndAnEmptyOneStaysEmpty) {
  struct BoxCase {
    const char* title;  // the game's title
    std::optional<QString> caption;
    bool input;
    const char* shown;
  };
  const BoxCase cases[] = {
      {"", std::nullopt, false, ""},
      {"", QString(), false, ""},
      {"", std::nullopt, true, ""},
      {"Mundo Ámbar", std::nullopt, false, "Mundo Ámbar"},
      {"Mundo Ámbar", std::nullopt, true, "Mundo Ámbar"},
      {"Mundo Ámbar", QStringLiteral("Aviso"), false, "Aviso"},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + (c.caption ? c.caption->toStdString() : "none") +
                 (c.input ? " input" : ""));
    platform::SetApplicationTitle(QString::fromUtf8(c.title));
    const std::optional<XWindowFrame> seen = ReadBoxFrame([&] {
      if (c.input) {
        platform::InputBox(QStringLiteral("Cantidad?"), c.caption.value_or(QString()));
      } else {
        platform::MsgBox(QStringLiteral("Hola"), platform::vbOKOnly, c.caption);
      }
    });
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->netNameSet && seen->wmNameSet);
    EXPECT_EQ(seen->netName, c.shown);
    if (std::strlen(c.shown) == 0) {
      EXPECT_EQ(seen->wmName, "");
    }
  }
  platform::SetApplicationTitle(QString());
}

// What a grab of the updater window shows of its design: the share of its background colour, whether its status
// line holds text in the labels' colour, and how far its bar is filled (in pixels of the grab).
struct UpdaterLook {
  double background = 0;
  bool statusText = false;
  int barFilled = 0;
};

UpdaterLook LookAt(const QImage& shot, const frmUpdater& window) {
  UpdaterLook look;
  if (shot.isNull() || window.width() <= 0) {
    return look;
  }
  const double ratio = static_cast<double>(shot.width()) / window.width();
  const auto scaled = [ratio](const QRect& r) {
    return QRect(static_cast<int>(r.x() * ratio), static_cast<int>(r.y() * ratio), static_cast<int>(r.width() * ratio),
                 static_cast<int>(r.height() * ratio));
  };
  qint64 background = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      background += (shot.pixel(x, y) & 0xFFFFFFu) == 0x404040u ? 1 : 0;
    }
  }
  look.background = static_cast<double>(background) / (static_cast<double>(shot.width()) * shot.height());
  const QRect status = scaled(window.lblEstado->geometry()).intersected(shot.rect());
  for (int y = status.top(); y <= status.bottom() && !look.statusText; ++y) {
    for (int x = status.left(); x <= status.right() && !look.statusText; ++x) {
      const QColor c = shot.pixelColor(x, y);
      look.statusText = c.red() > 200 && c.green() > 140 && c.blue() < 130;  // RGB(240, 184, 79), its text
    }
  }
  const QRect bar = scaled(window.objProgreso->geometry()).intersected(shot.rect());
  for (int x = bar.left(); x <= bar.right(); ++x) {
    const QColor c = shot.pixelColor(x, bar.center().y());
    look.barFilled += c.red() > 120 && c.red() > c.green() + 30 && c.green() > c.blue() ? 1 : 0;
  }
  return look;
}

// The updater window as the player sees it from the program's start: drawn from its first show, and while its pass
// runs (the download of a file the web server sends slowly, a piece at a time, and its copy into the file) its
// background, its status line and its bar, which moves with the pieces.
class UpdaterOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(QDir().mkpath(root.file("game")));
    platform::SetProgramFolder(root.file("game"));
    platform::SetMsgBoxResponder([](const platform::MsgBoxRequest&) { return platform::vbOK; });
    server.writeClientSettings();
  }
  void TearDown() override {
    platform::SetMsgBoxResponder({});
    frmUpdater::Unload();
    platform::FlushDeferredDeletes();
  }

  TestFolder root;
  GameClient client;
  HttpFixture http;
  ScriptedServer server;
};

TEST_F(UpdaterOnScreen, TheWindowIsDrawnFromItsFirstShowAndItsBarMovesWhileThePassRuns) {
  constexpr qsizetype kFile = 96 * 1024;
  constexpr qsizetype kPiece = 16 * 1024;
  http.serve("/upd/UpdaterServ.ini", "[ServerInfo]\r\nArchivos=1\r\n[Archivo1]\r\nNombre=grande.bin\r\n"
                                      "Carpeta=GFX\r\nCarpetaHost=f\r\nVersion=1\r\nDescripcion=Texturas nuevas\r\n");
  http.servePaced("/upd/f/grande.bin", QByteArray(kFile, 'x'), kPiece);
  server.setScript([this](const QStringList& fields) {
    if (fields.value(0) == u"getupdaterserver") {
      server.sendMessage(QStringLiteral("updater"),
                         {QStringLiteral("server"), http.url(QStringLiteral("/upd")), "1", "1", "1"});
    }
  });
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
  const QString shots = qEnvironmentVariable("AMBERFALL_SCREENSHOTS");

  // Each look grabs the window from the screen. Once the file is asked for, the server sends its next piece only
  // when a grab has shown the window drawn (or a bound has passed, so that a window never drawn fails the test and
  // does not hang it); during the copy into the file the bar is measured at each step.
  const auto grab = [] {
    return QGuiApplication::primaryScreen()->grabWindow(frmUpdater::get().winId()).toImage();
  };
  int looks = 0;
  int drawnWhileComing = 0;
  int undrawnWhileComing = 0;
  int waited = 0;
  QList<int> bar;
  QImage coming;
  QImage copying;
  QTimer tick;
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const bool fileAsked = std::any_of(http.requests().begin(), http.requests().end(),
                                       [](const QByteArray& head) { return head.contains("/f/grande.bin"); });
    if (!fileAsked || !frmUpdater::isLoaded()) {
      return;
    }
    frmUpdater& w = frmUpdater::get();
    if (w.objProgreso->max() == kFile) {
      return;  // the copy has begun
    }
    const QImage shot = grab();
    const UpdaterLook look = LookAt(shot, w);
    ++looks;
    const bool drawn = look.background > 0.3 && look.statusText;
    drawnWhileComing += drawn ? 1 : 0;
    undrawnWhileComing += drawn ? 0 : 1;
    if (drawn && coming.isNull()) {
      coming = shot;
    }
    if (drawn || ++waited > 200) {
      waited = 0;
      http.sendNextPiece();
    }
  });
  const QMetaObject::Connection steps = QObject::connect(frmUpdater::get().objProgreso, &QProgressBar::valueChanged,
                                                         [&](int value) {
    frmUpdater& w = frmUpdater::get();
    if (w.objProgreso->max() != kFile) {
      return;
    }
    // A quarter and three quarters through the copy (the screen shows the step before).
    if ((bar.isEmpty() && value >= kFile / 4) || (bar.size() == 1 && value >= 3 * kFile / 4)) {
      const QImage shot = grab();
      bar.append(LookAt(shot, w).barFilled);
      copying = shot;
    }
  });
  tick.start();
  Main();
  tick.stop();
  QObject::disconnect(steps);

  frmUpdater& w = frmUpdater::get();
  EXPECT_EQ(w.lblEstado->caption(), QStringLiteral("ACTUALIZADO!"));
  EXPECT_EQ(root.read(QStringLiteral("game/GFX/grande.bin")).size(), kFile);
  EXPECT_GT(drawnWhileComing, 0) << looks << " looks";
  EXPECT_EQ(undrawnWhileComing, 0) << "grabs of the window not drawn while the file came, of " << looks;
  ASSERT_EQ(bar.size(), 2);
  EXPECT_GT(bar[0], 0);
  EXPECT_GT(bar[1], bar[0] * 2) << "the bar moved while the file was copied";
  EXPECT_FALSE(coming.isNull());
  EXPECT_FALSE(copying.isNull());
  if (!shots.isEmpty()) {
    coming.save(QStringLiteral("%1/updater-downloading-%2.png").arg(shots, scale));
    copying.save(QStringLiteral("%1/updater-copying-%2.png").arg(shots, scale));
  }
}

}  // namespace

// The desktop is made before the application object, which connects to it.
int main(int argc, char** argv) {
  const bool listing = std::any_of(argv, argv + argc, [](const char* a) { return std::strstr(a, "--gtest_list") != nullptr; });
  std::unique_ptr<Desktop> desktop;
  if (!listing) {
    const double scale = std::max(1.0, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    // AMBERFALL_FRAMES_BARE leaves the window manager out, for pictures of the windows without one (the frames'
    // places then fail).
    desktop = std::make_unique<Desktop>(
        static_cast<int>(1280 * scale), static_cast<int>(960 * scale),
        qEnvironmentVariableIsSet("AMBERFALL_FRAMES_BARE") ? std::string() : WindowManagerOfTest());
    if (!desktop->ok()) {
      std::fprintf(stderr, "no desktop: %s\n", desktop->error().c_str());
      return 1;
    }
    qputenv("DISPLAY", desktop->display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  return RunTestProgram(argc, argv);
}
