// Messages cut from the receive buffer and dispatched per second, from one large arrival of real traffic: a
// stream of "playermove" with other players' chat and vitals, and one whole "mapdata" among them.
#include "core/connection.h"
#include "core/framing.h"
#include "dispatch/dispatcher.h"
#include "platform/commandline.h"

#include <benchmark/benchmark.h>

namespace {

QString Message(const QString& name, const QStringList& fields) {
  QString text = name + FieldSeparator;
  for (const QString& field : fields) {
    text += field + FieldSeparator;
  }
  return text + MessageTerminator;
}

QString MapData(int maxX, int maxY) {
  QStringList fields = {QStringLiteral("3"), QStringLiteral("Bosque del norte"), QStringLiteral("12"),
                        QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("Bosque.mid"), QStringLiteral("1"), QStringLiteral("10"),
                        QStringLiteral("10"), QStringLiteral("0")};
  for (int tile = 0; tile < (maxX + 1) * (maxY + 1); ++tile) {
    fields << QString::number(tile % 200 + 14) << QStringLiteral("0") << QStringLiteral("0")
           << QString::number(tile % 7 == 0 ? 31 : 0) << QStringLiteral("0") << QString::number(tile % 5 ? 0 : 57)
           << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QString::number(tile % 11 ? 0 : 1)
           << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QString() << QString() << QString()
           << QStringLiteral("0");
    for (int set = 0; set < 9; ++set) {
      fields << QString::number(set < 2 ? 1 : 0);
    }
  }
  for (int npc = 1; npc <= 15; ++npc) {
    fields << QString::number(npc <= 4 ? npc * 3 : 0);
  }
  return Message(QStringLiteral("mapdata"), fields);
}

// About 20 000 messages, one of them a 100 x 100 map.
QString Traffic(qsizetype* messageCount) {
  QString traffic;
  qsizetype count = 0;
  for (int i = 0; i < 20'000; ++i) {
    if (i == 10'000) {
      traffic += MapData(99, 99);
    } else if (i % 50 == 0) {
      traffic += Message(QStringLiteral("saymsg"), {QStringLiteral("Rolo: hola a todos, alguien va a la mina?"),
                                                    QStringLiteral("15")});
    } else if (i % 10 == 0) {
      traffic += Message(QStringLiteral("playerhp"), {QString::number(i % 300), QString::number(300)});
    } else {
      traffic += Message(QStringLiteral("playermove"), {QString::number(i % 40 + 1), QString::number(i % 30),
                                                        QString::number(i % 25), QString::number(i % 4),
                                                        QStringLiteral("1")});
    }
    ++count;
  }
  *messageCount = count;
  return traffic;
}

void BM_CutAndDispatch(benchmark::State& state) {
  platform::SetCommandLine(QString());
  InstallServerMessageHandler();
  qsizetype messages = 0;
  const QString traffic = Traffic(&messages);
  for (auto _ : state) {
    ReceiveText(traffic);
  }
  state.SetItemsProcessed(state.iterations() * messages);
  state.SetBytesProcessed(state.iterations() * traffic.size());
}
BENCHMARK(BM_CutAndDispatch)->Unit(benchmark::kMillisecond);

}  // namespace
