// The cost of one server message whose text is one long word without a blank, headless under the offscreen
// platform, with the game window and the window the message writes shown: the handler, then the events it leaves
// (layout and painting), until the client could draw its next frame. Arguments: the kind of message (its label
// names it) and the text's length, up to the receive buffer's cap; worst_ms is the slowest of the runs, against the
// 35 ms of a frame. "an unknown name" is the floor: cutting and splitting the message alone. A message box is
// closed as soon as it is open. BM_DebugLog: one line of the "-debug" log, after as many lines as its argument.
#include "core/framing.h"
#include "core/messagebuffer.h"
#include "core/player.h"
#include "core/tables.h"
#include "dispatch/dispatcher.h"
#include "dispatch/frmdebug.h"
#include "gamewindow/frmsolvane.h"
#include "gamewindow/frmplayerchat.h"
#include "gamewindow/frmproblem.h"
#include "gamewindow/frmbank.h"
#include "platform/commandline.h"
#include "platform/modalwait.h"
#include "platform/paths.h"
#include "tests/support/gameclient.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>

namespace {

QString Message(const QString& name, const QStringList& fields) {
  QString text = name;
  for (const QString& field : fields) {
    text += FieldSeparator + field;
  }
  return text + FieldSeparator;
}

void UseWorld() {
  GameLimits limits;
  limits.MaxPlayers = 4;
  limits.MaxItems = limits.MaxNpcs = limits.MaxShops = limits.MaxSpells = limits.MaxQuests = limits.MaxSkills = 4;
  limits.MaxMaps = 2;
  limits.MaxMapItems = 4;
  limits.MaxMapX = limits.MaxMapY = 30;
  StoreLimits(limits);
  RecreateTables();
  LocalPlayerIndex = 1;
  HighPlayerIndex = 2;
  SetPlayerName(1, QStringLiteral("Ana"));
  SetPlayerName(2, QStringLiteral("Bob"));
  SetPlayerMap(1, 1);
}

double Ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One kind of message: the message for a text, and what it needs open first.
struct Kind {
  const char* name;
  QString (*message)(const QString& text);
  void (*prepare)();
};

void NoPreparation() {}
void OpenChat() { HandleServerMessage(Message(QStringLiteral("ppchatting"), {QStringLiteral("2")})); }
void OpenBank() { frmBank::get().show(); }

QString Profile(const QString& text, const char* flag) {
  return Message(QStringLiteral("profile"), {QStringLiteral("Bob"), text, QString::fromUtf8(flag)});
}

const Kind kKinds[] = {
    {"profile, own", [](const QString& t) { return Profile(t, "0"); }, &NoPreparation},
    {"profile, another's", [](const QString& t) { return Profile(t, "1"); }, &NoPreparation},
    {"profile, the name",
     [](const QString& t) { return Message(QStringLiteral("profile"), {t, QStringLiteral("a"), QStringLiteral("1")}); },
     &NoPreparation},
    {"saymsg", [](const QString& t) { return Message(QStringLiteral("saymsg"), {t, QStringLiteral("15")}); },
     &NoPreparation},
    {"sendchat", [](const QString& t) { return Message(QStringLiteral("sendchat"), {t, QStringLiteral("2")}); },
     &OpenChat},
    {"mensaje", [](const QString& t) { return Message(QStringLiteral("mensaje"), {t}); }, &NoPreparation},
    {"bankmsg", [](const QString& t) { return Message(QStringLiteral("bankmsg"), {t}); }, &OpenBank},
    {"onlinelist", [](const QString& t) { return Message(QStringLiteral("onlinelist"), {QStringLiteral("1"), t}); },
     &NoPreparation},
    {"an unknown name", [](const QString& t) { return Message(QStringLiteral("nada"), {t}); }, &NoPreparation},
    {"plainmsg", [](const QString& t) { return Message(QStringLiteral("plainmsg"), {t, QStringLiteral("0")}); },
     &NoPreparation},
};

void BM_ServerText(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  const QString text(static_cast<qsizetype>(state.range(1)), u'x');
  QTemporaryDir home;
  platform::SetProgramFolder(home.path());
  GameClient client;
  UseWorld();
  frmSolvane::get().show();
  kind.prepare();
  QCoreApplication::processEvents();
  const QString message = kind.message(text);
  double worst = 0;
  double handlerMs = 0;
  for (auto _ : state) {
    platform::SetModalWaitWork([] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
      }
    });
    const auto start = std::chrono::steady_clock::now();
    HandleServerMessage(message);
    handlerMs = std::max(handlerMs, Ms(start));
    QCoreApplication::processEvents();
    worst = std::max(worst, Ms(start));
  }
  state.SetLabel(kind.name);
  state.counters["worst_ms"] = worst;
  state.counters["handler_ms"] = handlerMs;
}

// The "-debug" log: the cost of one message's line once the log holds as many lines as the argument.
void BM_DebugLog(benchmark::State& state) {
  QTemporaryDir home;
  platform::SetProgramFolder(home.path());
  GameClient client;
  UseWorld();
  platform::SetCommandLine(QStringLiteral("-debug"));
  const QString message = Message(QStringLiteral("nada"), {QStringLiteral("1")});
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    HandleServerMessage(message);
  }
  QCoreApplication::processEvents();
  for (auto _ : state) {
    HandleServerMessage(message);
    QCoreApplication::processEvents();
  }
  platform::SetCommandLine(std::nullopt);
  frmDebug::Unload();
}
BENCHMARK(BM_DebugLog)->Arg(0)->Arg(2000)->Arg(20'000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK(BM_ServerText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kKinds)) - 1, 1),
                   {20, 40'000, 200'000, MessageBuffer::kDefaultPendingLimit - 64}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
