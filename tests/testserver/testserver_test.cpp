#include "core/recordlayouts.h"
#include "tools/testserver/gameserver.h"
#include "wireclient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <vector>

#include <QPoint>

namespace {

using testserver::BlocksWalking;
using testserver::GameServer;
using testserver::TestWorld;

QString N(std::int64_t n) { return QString::number(n); }

const QStringList kClientVersionAndProof = {"3", "1", "141", "a", "b", "c", "1"};

struct Placed {
  int index;
  int map;
  int x;
  int y;
};

// Where a "playerdata" puts its player.
Placed PlacedBy(const QStringList& playerData) {
  return {playerData.value(1).toInt(), playerData.value(4).toInt(), playerData.value(5).toInt(),
          playerData.value(6).toInt()};
}

// The steps (directions) from one tile of a map to another, around walls and through doors (they open as a
// player comes next to them) and around warps but the one it goes to; nothing when there is no way.
std::optional<std::vector<int>> PathOnMap(const TestWorld& world, int map, QPoint from, QPoint to) {
  std::map<std::pair<int, int>, std::pair<QPoint, int>> cameFrom;  // tile -> (previous tile, direction taken)
  std::queue<QPoint> open;
  open.push(from);
  cameFrom[{from.x(), from.y()}] = {from, -1};
  while (!open.empty()) {
    const QPoint at = open.front();
    open.pop();
    if (at == to) {
      std::vector<int> path;
      for (QPoint p = to; p != from;) {
        const auto& [previous, dir] = cameFrom[{p.x(), p.y()}];
        path.push_back(dir);
        p = previous;
      }
      std::reverse(path.begin(), path.end());
      return path;
    }
    for (int dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
      const testserver::Step s = testserver::StepFrom(at.x(), at.y(), dir);
      const QPoint next(static_cast<int>(s.x), static_cast<int>(s.y));
      if (world.isOnMap(s.x, s.y) && !BlocksWalking(world.tile(map, s.x, s.y), true) &&
          (next == to || world.tile(map, s.x, s.y).Type != TILE_TYPE_WARP) &&
          !cameFrom.contains({next.x(), next.y()})) {
        cameFrom[{next.x(), next.y()}] = {at, dir};
        open.push(next);
      }
    }
  }
  return std::nullopt;
}

class TestServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setLog([this](const QString& line) { log << line; });
    server.setNpcStepInterval(0);  // their steps would come between the answers the tests read
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  }

  const TestWorld& world() const { return server.world(); }

  struct Entry {
    QStringList own;            // the own "playerdata"
    QList<QStringList> road;    // everything from the limits to "ingame"
  };

  // Logs in, makes the character when the account has none yet, and takes it into the world.
  Entry enter(WireClient& c, const QString& account, const QString& character) {
    EXPECT_TRUE(c.connected());
    c.send("logination", QStringList{account, "secreto"} + kClientVersionAndProof);
    if (c.next("allchars").value(1).isEmpty()) {
      c.send("addachara", {character, "0", "0", "1"});
      c.next("allchars");
    }
    c.send("usagakarim", {"1"});
    Entry entry;
    entry.road = c.until("checkformap");
    c.send("needmap", {"yes"});
    entry.road += c.until("ingame");
    for (const QStringList& m : entry.road) {
      if (m.value(0) == u"playerdata") {
        entry.own = m;
        break;
      }
    }
    return entry;
  }

  GameServer server;
  QStringList log;
};

TEST_F(TestServer, AccountsNeedThreeCharactersAndOneSlotTakesACharacter) {
  WireClient c(server.port());
  ASSERT_TRUE(c.connected());
  // Too short, either part: a notice over the login panel (code 3), and no character list.
  for (const QStringList& credentials : {QStringList{"Al", "secreto"}, QStringList{"Ana", "se"}}) {
    c.send("newfaccountied", credentials);
    c.send("logination", credentials + kClientVersionAndProof);
  }
  const QList<QStringList> refused = c.drain();
  EXPECT_EQ(WireClient::Names(refused), QStringList(4, "plainmsg"));
  for (const QStringList& m : refused) {
    EXPECT_EQ(m.size() - 1, 2);
    EXPECT_EQ(m.value(2), "3");
  }

  c.send("newfaccountied", {"Ana", "secreto"});
  EXPECT_EQ(c.next("plainmsg").value(2), "3");
  c.send("logination", QStringList{"Ana", "otra"} + kClientVersionAndProof);  // the wrong password
  EXPECT_EQ(WireClient::Names(c.drain()), QStringList{"plainmsg"});
  c.send("logination", QStringList{"Ana", "secreto"} + kClientVersionAndProof);
  EXPECT_EQ(c.next("allchars"), (QStringList{"allchars", "", "", "0", "", "", "0", "", "", "0"}));

  c.send("usagakarim", {"1"});  // no character yet: a notice over the character list (code 5)
  EXPECT_EQ(c.next("plainmsg").value(2), "5");

  c.send("gatglasses");
  const QStringList classes = c.next("newcharclasses");
  ASSERT_GE(classes.size(), 2);
  EXPECT_EQ(classes.size() - 1, 1 + 13 * (classes[1].toInt() + 1));
  EXPECT_EQ(classes.value(2), world().classes()(0).Name.trimmed());

  c.send("addachara", {"Anita", "1", "2", "2"});  // only the first slot takes a character
  EXPECT_EQ(c.next("plainmsg").value(2), "5");
  c.send("addachara", {"Anita", "1", "2", "1"});
  EXPECT_EQ(c.next("allchars"), (QStringList{"allchars", "Anita", "Arquero", "1", "", "", "0", "", "", "0"}));
  c.send("addachara", {"Otra", "0", "0", "1"});  // the slot is taken
  EXPECT_EQ(WireClient::Names(c.drain()), QStringList{"plainmsg"});

  EXPECT_TRUE(log.filter("secreto").isEmpty()) << log.join('\n').toStdString();
  EXPECT_FALSE(log.filter("<- logination").isEmpty());
}

TEST_F(TestServer, TheCharacterEntersWithTheLimitsItsClassAndAMapOfTheAnnouncedSize) {
  WireClient c(server.port());
  ASSERT_TRUE(c.connected());
  c.send("logination", QStringList{"Ana", "secreto"} + kClientVersionAndProof);
  c.next("allchars");
  c.send("addachara", {"Anita", "1", "2", "1"});  // a female archer
  c.next("allchars");
  c.send("usagakarim", {"1"});

  const QList<QStringList> start = c.until("checkformap");
  ASSERT_EQ(WireClient::Names(start), (QStringList{"maxinfo", "classesdata", "updateitem", "updateitem", "updatenpc",
                                                   "updatenpc", "loginok", "highindex", "playerdata", "checkformap"}));
  const QStringList& maxinfo = start[0];
  ASSERT_EQ(maxinfo.size() - 1, 14);
  const int maxX = maxinfo[9].toInt();
  const int maxY = maxinfo[10].toInt();
  EXPECT_EQ(start[1].size() - 1, 1 + 16 * (start[1].value(1).toInt() + 1));
  EXPECT_EQ(start[2].size() - 1, 26);
  EXPECT_EQ(start[3].size() - 1, 26);
  EXPECT_EQ(start[4].size() - 1, 7);
  const QString index = start[6].value(1);
  EXPECT_EQ(start[7], (QStringList{"highindex", index}));  // the only player

  const CharacterClass& archer = world().classes()(2);
  const QStringList& own = start[8];
  EXPECT_EQ(own, (QStringList{"playerdata", index, "Anita", N(archer.FemaleSprite), N(archer.StartMap),
                              N(archer.StartX), N(archer.StartY), N(DIR_DOWN), "0", "0", "", "0", "2"}));
  const QStringList& check = start[9];
  EXPECT_EQ(check, (QStringList{"checkformap", own[4], N(world().map(archer.StartMap).Record.Revision)}));

  c.send("needmap", {"yes"});
  const QList<QStringList> transfer = c.until("ingame");
  ASSERT_EQ(WireClient::Names(transfer), (QStringList{"mapdata", "mapitemdata", "mapnpcdata", "mapdone", "ingame"}));
  const QStringList& mapdata = transfer[0];
  EXPECT_EQ(mapdata.size() - 1, MapMessageFieldCount(maxX, maxY));
  EXPECT_EQ(mapdata.value(1), check[1]);  // the map's number
  EXPECT_EQ(mapdata.value(3), check[2]);  // and the revision announced
  EXPECT_EQ(transfer[1].size() - 1, 5 * maxinfo[8].toInt());
  EXPECT_EQ(transfer[2].size() - 1, 4 * kMapNpcSlots);

  // Back after a step: the character stands where it left, and a client that holds the map's revision is not
  // sent the map again.
  ASSERT_FALSE(BlocksWalking(world().tile(archer.StartMap, archer.StartX, archer.StartY - 1), false));
  c.send("playermove", {N(DIR_UP), "1"});
  EXPECT_FALSE(WireClient::Names(c.drain()).contains("playerxy"));
  c.close();
  ASSERT_TRUE(platform::WaitUntil([&] { return log.contains("[1] closed"); }, WireClient::kWaitMs));

  WireClient again(server.port());
  ASSERT_TRUE(again.connected());
  again.send("logination", QStringList{"Ana", "secreto"} + kClientVersionAndProof);
  again.next("allchars");
  again.send("usagakarim", {"1"});
  EXPECT_EQ(again.next("playerdata").mid(4, 3),
            (QStringList{N(archer.StartMap), N(archer.StartX), N(archer.StartY - 1)}));
  again.next("checkformap");
  again.send("needmap", {"no"});
  EXPECT_EQ(WireClient::Names(again.until("ingame")), (QStringList{"mapitemdata", "mapnpcdata", "mapdone", "ingame"}));
}

TEST_F(TestServer, MovesStayInsideTheWallsAndDoorsOpenOnTheWay) {
  WireClient c(server.port());
  Placed me = PlacedBy(enter(c, "Ana", "Anita").own);

  int steps = 0;
  while (!BlocksWalking(world().tile(me.map, me.x, me.y - 1), false)) {
    c.send("playermove", {N(DIR_UP), "1"});
    --me.y;
    ++steps;
  }
  ASSERT_GT(steps, 0);
  EXPECT_FALSE(WireClient::Names(c.drain()).contains("playerxy"));
  c.send("playermove", {N(DIR_UP), "2"});  // into the wall, running
  EXPECT_EQ(c.next("playerxy"), (QStringList{"playerxy", N(me.x), N(me.y)}));
  // Directions and moving states the client never sends are put back the same way.
  c.send("playermove", {"4", "1"});
  c.send("playermove", {N(DIR_DOWN), "0"});
  EXPECT_EQ(WireClient::Names(c.drain()), (QStringList{"playerxy", "playerxy"}));

  // The door of the start room: a step next to it opens it for the map, then it lets the player through.
  std::optional<QPoint> door;
  for (int y = 0; y <= world().limits().MaxMapY && !door; ++y) {
    for (int x = 0; x <= world().limits().MaxMapX && !door; ++x) {
      if (testserver::IsDoor(world().tile(me.map, x, y))) {
        door = QPoint(x, y);
      }
    }
  }
  ASSERT_TRUE(door.has_value());
  const QPoint before = *door - QPoint(1, 0);
  ASSERT_FALSE(BlocksWalking(world().tile(me.map, before.x(), before.y()), false));
  const std::optional<std::vector<int>> path = PathOnMap(world(), me.map, {me.x, me.y}, before);
  ASSERT_TRUE(path.has_value());
  for (const int dir : *path) {
    c.send("playermove", {N(dir), "1"});
  }
  const QList<QStringList> walked = c.drain();
  EXPECT_FALSE(WireClient::Names(walked).contains("playerxy"));
  ASSERT_FALSE(walked.isEmpty());
  EXPECT_EQ(walked.last(), (QStringList{"mapkey", N(door->x()), N(door->y()), "1"}));
  c.send("playermove", {N(DIR_RIGHT), "1"});
  c.send("playermove", {N(DIR_RIGHT), "1"});
  EXPECT_EQ(WireClient::Names(c.drain()), QStringList{});
}

TEST_F(TestServer, PlayersOfAMapSeeEachOtherWalkTalkAndLeave) {
  WireClient ana(server.port());
  const Placed a = PlacedBy(enter(ana, "Ana", "Anita").own);
  WireClient bea(server.port());
  const Entry b = enter(bea, "Bea", "Beatriz");
  const Placed bPlaced = PlacedBy(b.own);
  ASSERT_NE(a.index, bPlaced.index);

  // Each learns of the other: Bea on her way in, Ana when Bea has arrived.
  const auto anaForBea = std::find_if(b.road.begin(), b.road.end(), [&](const QStringList& m) {
    return m.value(0) == u"playerdata" && m.value(1) == N(a.index);
  });
  ASSERT_NE(anaForBea, b.road.end());
  EXPECT_EQ(anaForBea->mid(2, 5), (QStringList{"Anita", N(world().classes()(0).MaleSprite), N(a.map), N(a.x), N(a.y)}));
  const QList<QStringList> toAna = ana.drain();
  EXPECT_TRUE(toAna.contains(QStringList{"highindex", N(std::max(a.index, bPlaced.index))}));
  EXPECT_TRUE(toAna.contains(b.own));

  // Ana's step reaches Bea, and not Ana herself.
  ASSERT_FALSE(BlocksWalking(world().tile(a.map, a.x, a.y + 1), false));
  ana.send("playermove", {N(DIR_DOWN), "1"});
  EXPECT_EQ(bea.next("playermove"), (QStringList{"playermove", N(a.index), N(a.x), N(a.y + 1), N(DIR_DOWN), "1"}));
  ana.send("playerdir", {N(DIR_LEFT)});
  EXPECT_EQ(bea.next("playerdir"), (QStringList{"playerdir", N(a.index), N(DIR_LEFT)}));
  EXPECT_EQ(WireClient::Names(ana.drain()), QStringList{});

  // What one says, everybody on the map reads.
  bea.send("saymsg", {"hola, ¿qué tal?"});
  const QStringList said = {"saymsg", "Beatriz: hola, ¿qué tal?", "15"};
  EXPECT_EQ(ana.next("saymsg"), said);
  EXPECT_EQ(bea.next("saymsg"), said);

  // Leaving frees the player's slot on the others and lowers the highest index.
  bea.close();
  EXPECT_EQ(ana.next("playerdata"), (QStringList{"playerdata", N(bPlaced.index), "", "0", "0", "0", "0", N(DIR_DOWN),
                                                 "0", "0", "", "0", "0"}));
  EXPECT_EQ(ana.next("highindex"), (QStringList{"highindex", N(a.index)}));
}

// The first warp tile of a map, scanning row by row.
std::optional<QPoint> FirstWarp(const TestWorld& world, int map) {
  for (int y = 0; y <= world.limits().MaxMapY; ++y) {
    for (int x = 0; x <= world.limits().MaxMapX; ++x) {
      if (world.tile(map, x, y).Type == TILE_TYPE_WARP) {
        return QPoint(x, y);
      }
    }
  }
  return std::nullopt;
}

TEST_F(TestServer, TheWayOutOfTheVillageLeadsToTheMeadowAndBack) {
  WireClient ana(server.port());
  const Placed a = PlacedBy(enter(ana, "Ana", "Anita").own);
  WireClient bea(server.port());
  const Placed b = PlacedBy(enter(bea, "Bea", "Beatriz").own);
  ana.drain();

  // Walked onto the village's way out, the player arrives where it leads, on the meadow.
  const std::optional<QPoint> out = FirstWarp(world(), a.map);
  ASSERT_TRUE(out.has_value());
  const Tile& exit = world().tile(a.map, out->x(), out->y());
  ASSERT_NE(exit.Param1, a.map);
  ASSERT_TRUE(world().hasMap(exit.Param1));
  std::optional<std::vector<int>> path = PathOnMap(world(), a.map, {a.x, a.y}, *out);
  ASSERT_TRUE(path.has_value());
  for (const int dir : *path) {
    ana.send("playermove", {N(dir), "1"});
  }
  EXPECT_EQ(ana.next("playerdata").mid(4, 3), (QStringList{N(exit.Param1), N(exit.Param2), N(exit.Param3)}));
  EXPECT_EQ(ana.next("checkformap").value(1), N(exit.Param1));
  ana.send("needmap", {"yes"});
  const QStringList meadow = ana.next("mapdata");
  EXPECT_EQ(meadow.value(1), N(exit.Param1));
  ana.next("mapdone");
  EXPECT_FALSE(WireClient::Names(ana.drain()).contains("playerxy"));
  // Bea, in the village, sees Ana go to the other map.
  EXPECT_EQ(bea.next("playerdata").mid(1, 4),
            (QStringList{N(a.index), "Anita", N(world().classes()(0).MaleSprite), N(exit.Param1)}));

  // The meadow's way back leads into the village again.
  const std::optional<QPoint> back = FirstWarp(world(), exit.Param1);
  ASSERT_TRUE(back.has_value());
  const Tile& home = world().tile(exit.Param1, back->x(), back->y());
  EXPECT_EQ(home.Param1, a.map);
  path = PathOnMap(world(), exit.Param1, {exit.Param2, exit.Param3}, *back);
  ASSERT_TRUE(path.has_value());
  for (const int dir : *path) {
    ana.send("playermove", {N(dir), "1"});
  }
  EXPECT_EQ(ana.next("playerdata").mid(4, 3), (QStringList{N(a.map), N(home.Param2), N(home.Param3)}));
  EXPECT_EQ(ana.next("checkformap").value(1), N(a.map));
  ana.send("needmap", {"no"});
  ana.next("mapdone");
  EXPECT_EQ(ana.next("playerdata").mid(1, 2), (QStringList{N(b.index), "Beatriz"}));  // back among the villagers
  // Not at an edge: the same map again, since the client waits for a transfer either way.
  ana.send("requestnewmap", {N(DIR_UP)});
  EXPECT_EQ(ana.next("playerdata").mid(4, 3), (QStringList{N(a.map), N(home.Param2), N(home.Param3)}));
  EXPECT_EQ(ana.next("checkformap").value(1), N(a.map));
}

// The camera never shows a map's last column and only half of its last row: every tile a player can reach, from
// where the classes start and where the warps lead, has what lies right of it and below it (a wall, a way out)
// within the columns and rows before those.
TEST_F(TestServer, WhatAPlayerReachesAndWhatStopsItIsInTheView) {
  const int maxX = world().limits().MaxMapX;
  const int maxY = world().limits().MaxMapY;
  std::vector<std::pair<int, QPoint>> starts;
  for (const CharacterClass& k : world().classes()) {
    starts.push_back({k.StartMap, QPoint(k.StartX, k.StartY)});
  }
  for (int m = 1; world().hasMap(m); ++m) {
    for (int y = 0; y <= maxY; ++y) {
      for (int x = 0; x <= maxX; ++x) {
        const Tile& t = world().tile(m, x, y);
        if (t.Type == TILE_TYPE_WARP) {
          SCOPED_TRACE(QStringLiteral("the warp at map %1 (%2, %3)").arg(m).arg(x).arg(y).toStdString());
          ASSERT_TRUE(world().hasMap(t.Param1));
          ASSERT_TRUE(world().isOnMap(t.Param2, t.Param3));
          EXPECT_FALSE(BlocksWalking(world().tile(t.Param1, t.Param2, t.Param3), false));
          starts.push_back({t.Param1, QPoint(t.Param2, t.Param3)});
        }
      }
    }
  }
  int reached = 0;
  for (const auto& [map, from] : starts) {
    for (int y = 0; y <= maxY; ++y) {
      for (int x = 0; x <= maxX; ++x) {
        if (!PathOnMap(world(), map, from, {x, y})) {
          continue;
        }
        ++reached;
        // A warp is the way out itself: it is seen, and nobody stays on it.
        const int margin = world().tile(map, x, y).Type == TILE_TYPE_WARP ? 1 : 2;
        EXPECT_LE(x, maxX - margin) << "map " << map << " (" << x << ", " << y << ")";
        EXPECT_LE(y, maxY - margin) << "map " << map << " (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_GT(reached, 100);
}

TEST_F(TestServer, APrivateChatOpensOnBothSidesCarriesTheLinesAndClosesOnBoth) {
  WireClient ana(server.port());
  const Placed a = PlacedBy(enter(ana, "Ana", "Anita").own);
  WireClient bea(server.port());
  const Placed b = PlacedBy(enter(bea, "Bea", "Beatriz").own);
  ana.drain();

  ana.send("playerchat", {"beatriz"});
  EXPECT_EQ(ana.next("ppchatting"), (QStringList{"ppchatting", N(b.index)}));
  EXPECT_EQ(bea.next("ppchatting"), (QStringList{"ppchatting", N(a.index)}));
  // A line reaches the other side as it was typed, naming its speaker; the speaker's window shows it already.
  ana.send("sendchat", {"  hola  "});
  EXPECT_EQ(bea.next("sendchat"), (QStringList{"sendchat", "  hola  ", N(a.index)}));
  bea.send("sendchat", {"¿qué tal?"});
  EXPECT_EQ(ana.next("sendchat"), (QStringList{"sendchat", "¿qué tal?", N(b.index)}));
  ana.send("sendchat", {"   "});  // blank: nothing
  EXPECT_FALSE(WireClient::Names(bea.drain()).contains("sendchat"));
  EXPECT_FALSE(WireClient::Names(ana.drain()).contains("sendchat"));

  // "Salir del Chat" on one side closes both windows; the lines after it go nowhere.
  bea.send("qchat");
  EXPECT_EQ(bea.next("qchat"), QStringList{"qchat"});
  EXPECT_EQ(ana.next("qchat"), QStringList{"qchat"});
  ana.send("sendchat", {"¿sigues ahi?"});
  ana.send("qchat");
  EXPECT_EQ(WireClient::Names(bea.drain()), QStringList{});
  EXPECT_EQ(WireClient::Names(ana.drain()), QStringList{});

  // With oneself, the only one in the world of a lone player: the line comes back once.
  ana.send("playerchat", {"Anita"});
  EXPECT_EQ(ana.next("ppchatting"), (QStringList{"ppchatting", N(a.index)}));
  ana.send("sendchat", {"eco"});
  EXPECT_EQ(ana.next("sendchat"), (QStringList{"sendchat", "eco", N(a.index)}));
  ana.send("qchat");
  const QList<QStringList> closing = ana.drain();
  EXPECT_EQ(WireClient::Names(closing), QStringList{"qchat"});

  // A partner who leaves the game closes the chat; a name nobody has is answered in the chat box.
  ana.send("playerchat", {"Beatriz"});
  ana.next("ppchatting");
  bea.close();
  EXPECT_EQ(ana.next("qchat"), QStringList{"qchat"});
  ana.send("playerchat", {"Nadie"});
  EXPECT_EQ(ana.next("saymsg").value(1), QStringLiteral("Nadie no esta conectado."));
  EXPECT_FALSE(WireClient::Names(ana.drain()).contains("ppchatting"));
}

TEST_F(TestServer, WhatItDoesNotKnowIsAnsweredInTheChatBox) {
  WireClient ana(server.port());
  ana.send("attack");  // not in the world yet: there is no chat box to answer in
  EXPECT_EQ(WireClient::Names(ana.drain()), QStringList{});
  enter(ana, "Ana", "Anita");
  ana.drain();

  // A command the chat line sends on, every time; it names the command alone.
  for (int i = 0; i < 2; ++i) {
    ana.send("checkcommands", {"/mapeditor ahora"});
    const QStringList line = ana.next("saymsg");
    EXPECT_TRUE(line.value(1).contains(u"no conoce la orden /mapeditor ")) << line.value(1).toStdString();
    EXPECT_FALSE(line.value(1).contains(u"ahora"));
  }
  // A message without a handler, once a kind: an attack repeats while its key is held.
  ana.send("attack");
  ana.send("attack");
  ana.send("search", {"3", "4"});
  const QList<QStringList> answered = ana.drain();
  ASSERT_EQ(WireClient::Names(answered), (QStringList{"saymsg", "saymsg"}));
  EXPECT_TRUE(answered[0].value(1).contains(u"\"attack\"")) << answered[0].value(1).toStdString();
  EXPECT_TRUE(answered[1].value(1).contains(u"\"search\"")) << answered[1].value(1).toStdString();
}

TEST_F(TestServer, RefreshSendsTheMapThePlayerStandsOnAgain) {
  WireClient ana(server.port());
  const Placed a = PlacedBy(enter(ana, "Ana", "Anita").own);
  ana.send("refresh");
  EXPECT_EQ(ana.next("playerdata").mid(4, 3), (QStringList{N(a.map), N(a.x), N(a.y)}));
  EXPECT_EQ(ana.next("checkformap").value(1), N(a.map));
  ana.send("refresh");  // a second press while the map is on its way asks for nothing more
  ana.send("needmap", {"no"});
  ana.next("mapdone");
  EXPECT_FALSE(WireClient::Names(ana.drain()).contains("checkformap"));
}

TEST_F(TestServer, AMapperInTheGameIsAllowedToEditTheMapAndAPlayerIsNot) {
  WireClient ana(server.port());
  ana.send("REQUESTEDITMAP");  // not in the game yet: no answer
  server.setNewCharacterAccess(ADMIN_MAPPER);
  const Entry entry = enter(ana, "Ana", "Anita");
  for (const QStringList& m : entry.road) {
    EXPECT_NE(m.value(0), QStringLiteral("editmap"));
  }
  EXPECT_EQ(entry.own.value(8), QStringLiteral("2"));  // playerdata's access
  ana.send("REQUESTEDITMAP");
  EXPECT_EQ(ana.next("editmap").value(0), QStringLiteral("editmap"));

  WireClient bea(server.port());
  server.setNewCharacterAccess(ADMIN_PLAYER);
  enter(bea, "Bea", "Beatriz");
  bea.send("REQUESTEDITMAP");
  EXPECT_FALSE(WireClient::Names(bea.drain()).contains("editmap"));
}

TEST_F(TestServer, AnEditedMapIsKeptUnderANewRevisionAndSentToEveryoneOnIt) {
  WireClient ana(server.port());
  WireClient bea(server.port());
  server.setNewCharacterAccess(ADMIN_MAPPER);
  const Entry entry = enter(ana, "Ana", "Anita");
  server.setNewCharacterAccess(ADMIN_PLAYER);
  enter(bea, "Bea", "Beatriz");
  QStringList edit;
  for (const QStringList& m : entry.road) {
    if (m.value(0) == u"mapdata") {
      edit = m;
    }
  }
  ASSERT_FALSE(edit.isEmpty());
  const QString map = edit[1];
  const QString oldRevision = edit[3];
  edit[0] = QStringLiteral("MAPDATA");
  edit[2] = QStringLiteral("Aldea Añeja");
  edit[15] = QStringLiteral("7");  // the first tile's mask
  ana.send(edit[0], edit.mid(1));
  for (WireClient* c : {&ana, &bea}) {
    const QStringList back = c->next("mapdata");
    ASSERT_EQ(back.size(), edit.size());
    EXPECT_EQ(back.mid(1, 2), (QStringList{map, "Aldea Añeja"}));
    EXPECT_NE(back[3], oldRevision);
    EXPECT_EQ(back.mid(4), edit.mid(4));
  }
  EXPECT_EQ(world().map(map.toInt()).Record.Name.trimmed(), QStringLiteral("Aldea Añeja"));

  // A message cut short, or for a map the sender is not on, changes nothing.
  const std::int32_t revision = world().map(map.toInt()).Record.Revision;
  ana.send("MAPDATA", edit.mid(1, 20));
  QStringList other = edit.mid(1);
  other[0] = map == u"1" ? QStringLiteral("2") : QStringLiteral("1");
  ana.send("MAPDATA", other);
  EXPECT_FALSE(WireClient::Names(ana.drain()).contains("mapdata"));
  // A player is no mapper: its edit is not kept.
  QStringList fromPlayer = edit.mid(1);
  fromPlayer[1] = QStringLiteral("Robada");
  bea.send("MAPDATA", fromPlayer);
  EXPECT_FALSE(WireClient::Names(bea.drain()).contains("mapdata"));
  EXPECT_EQ(world().map(map.toInt()).Record.Revision, revision);
}

TEST_F(TestServer, NpcsWalkOneFloorTileAtATime) {
  WireClient ana(server.port());
  const Entry entry = enter(ana, "Ana", "Anita");
  const Placed me = PlacedBy(entry.own);
  std::map<int, QPoint> at;  // slot -> tile
  for (const QStringList& m : entry.road) {
    if (m.value(0) == u"mapnpcdata") {
      for (int slot = 1; slot <= kMapNpcSlots; ++slot) {
        if (m.value(1 + 4 * (slot - 1)).toInt() > 0) {
          at[slot] = QPoint(m.value(2 + 4 * (slot - 1)).toInt(), m.value(3 + 4 * (slot - 1)).toInt());
        }
      }
    }
  }
  ASSERT_EQ(at.size(), 2u);

  server.setNpcStepInterval(1);
  for (int step = 0; step < 12; ++step) {
    const QStringList m = ana.next("npcmove");
    ASSERT_EQ(m.size() - 1, 5);
    const int slot = m[1].toInt();
    ASSERT_TRUE(at.contains(slot));
    const QPoint to(m[2].toInt(), m[3].toInt());
    const testserver::Step expected = testserver::StepFrom(at[slot].x(), at[slot].y(), m[4].toInt());
    EXPECT_EQ(to, QPoint(static_cast<int>(expected.x), static_cast<int>(expected.y)));
    EXPECT_EQ(world().tile(me.map, to.x(), to.y()).Type, TILE_TYPE_WALKABLE);
    EXPECT_NE(to, QPoint(me.x, me.y));
    EXPECT_EQ(m[5], "1");
    at[slot] = to;
  }
  server.setNpcStepInterval(0);
}

}  // namespace
