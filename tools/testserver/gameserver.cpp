#include "tools/testserver/gameserver.h"

#include "core/fieldreader.h"
#include "core/framing.h"
#include "core/outgoingmessage.h"
#include "core/recordlayouts.h"
#include "platform/codepage.h"

#include <algorithm>

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace testserver {

namespace {

constexpr char kTerminatorByte = '\xED';
// A client that sends this much without ending a message is not a game client.
constexpr qsizetype kMaxPendingBytes = qsizetype{1} << 20;
constexpr int kDefaultNpcStepMs = 1000;
constexpr std::int32_t kChatColour = 15;
constexpr std::int32_t kNoticeColour = 14;  // yellow
constexpr int kNameMinimum = 3;

// The login window's panels that a "plainmsg" shows again.
constexpr int kLoginPanel = 3;
constexpr int kNewCharacterWindow = 4;
constexpr int kCharacterList = 5;

bool LongEnough(const QString& name, const QString& password) {
  return name.size() >= kNameMinimum && password.size() >= kNameMinimum;
}

}  // namespace

GameServer::GameServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)), npcTimer_(new QTimer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &GameServer::onNewConnection);
  connect(npcTimer_, &QTimer::timeout, this, &GameServer::stepNpcs);
  for (std::int32_t m = 1; world_.hasMap(m); ++m) {
    npcs_.push_back(world_.map(m).Npcs);
  }
  setNpcStepInterval(kDefaultNpcStepMs);
}

GameServer::~GameServer() = default;

bool GameServer::listen(const QHostAddress& address, quint16 port) { return server_->listen(address, port); }

quint16 GameServer::port() const { return server_->serverPort(); }

QString GameServer::errorString() const { return server_->errorString(); }

void GameServer::setNpcStepInterval(int ms) {
  npcTimer_->stop();
  if (ms > 0) {
    npcTimer_->start(ms);
  }
}

const std::map<QString, GameServer::Handler>& GameServer::Handlers() {
  static const std::map<QString, Handler> handlers = {
      {QStringLiteral("getupdaterserver"), &GameServer::onGetUpdaterServer},
      {QStringLiteral("newfaccountied"), &GameServer::onNewAccount},
      {QStringLiteral("logination"), &GameServer::onLogin},
      {QStringLiteral("gatglasses"), &GameServer::onGetClasses},
      {QStringLiteral("addachara"), &GameServer::onAddCharacter},
      {QStringLiteral("delimbocharu"), &GameServer::onDeleteCharacter},
      {QStringLiteral("usagakarim"), &GameServer::onUseCharacter},
      {QStringLiteral("needmap"), &GameServer::onNeedMap},
      {QStringLiteral("playermove"), &GameServer::onPlayerMove},
      {QStringLiteral("playerdir"), &GameServer::onPlayerDir},
      {QStringLiteral("requestnewmap"), &GameServer::onRequestNewMap},
      {QStringLiteral("refresh"), &GameServer::onRefresh},
      {QStringLiteral("saymsg"), &GameServer::onSayMsg},
      {QStringLiteral("buysprite"), &GameServer::onBuySprite},
      {QStringLiteral("spells"), &GameServer::onSpells},
      {QStringLiteral("ONLINELIST"), &GameServer::onOnlineList},
      {QStringLiteral("playerchat"), &GameServer::onPlayerChat},
      {QStringLiteral("sendchat"), &GameServer::onSendChat},
      {QStringLiteral("qchat"), &GameServer::onQuitChat},
      {QStringLiteral("checkcommands"), &GameServer::onCheckCommands},
      {QStringLiteral("REQUESTEDITMAP"), &GameServer::onRequestEditMap},
      {QStringLiteral("MAPDATA"), &GameServer::onMapData},
  };
  return handlers;
}

// --- Connections --------------------------------------------------------------------------------------------------

void GameServer::onNewConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    auto client = std::make_unique<Client>();
    client->Id = nextClientId_++;
    client->Socket = socket;
    Client& c = *client;
    clients_.push_back(std::move(client));
    log(c, QStringLiteral("connected from %1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort()));
    connect(socket, &QTcpSocket::readyRead, this, [this, &c] { onReadyRead(c); });
    // Queued: a connection is dropped only once no handler is walking the list of clients.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); },
            Qt::QueuedConnection);
  }
}

void GameServer::onReadyRead(Client& c) {
  c.Pending.append(c.Socket->readAll());
  for (qsizetype end = c.Pending.indexOf(kTerminatorByte); end >= 0; end = c.Pending.indexOf(kTerminatorByte)) {
    const QString message = platform::FromWindows1252(QByteArrayView(c.Pending).first(end));
    c.Pending.remove(0, end + 1);
    if (!message.isEmpty()) {
      handleMessage(c, message);
    }
    if (c.Socket->state() != QAbstractSocket::ConnectedState) {
      return;
    }
  }
  if (c.Pending.size() > kMaxPendingBytes) {
    log(c, QStringLiteral("sent %1 bytes without a message end; closing").arg(c.Pending.size()));
    c.Socket->abort();
  }
}

void GameServer::onDisconnected(QTcpSocket* socket) {
  const auto it =
      std::find_if(clients_.begin(), clients_.end(), [socket](const auto& c) { return c->Socket == socket; });
  if (it == clients_.end()) {
    return;
  }
  std::unique_ptr<Client> c = std::move(*it);
  clients_.erase(it);
  socket->disconnect(this);
  log(*c, QStringLiteral("closed"));
  leaveWorld(*c);
  socket->deleteLater();
}

void GameServer::handleMessage(Client& c, const QString& message) {
  FieldReader fields(message);
  log(c, QStringLiteral("<- ") + fields.name());
  const auto handler = Handlers().find(fields.name());
  if (handler != Handlers().end()) {
    (this->*handler->second)(c, fields);
    return;
  }
  // What the player did reaches a server that does nothing with it; a line says so, once per kind, so that an
  // action repeated while a key is held does not fill the chat box.
  if (isInWorld(c) && c.Unanswered.insert(fields.name()).second) {
    sendNotice(c, QStringLiteral("El servidor de prueba no atiende \"%1\".").arg(fields.name()));
  }
}

// --- Update location, accounts and characters ---------------------------------------------------------------------

void GameServer::onGetUpdaterServer(Client& c, FieldReader& /*f*/) {
  QString base;
  if (updatePort_ != 0) {
    // The address this client reached us on, so that the updater asks the same machine.
    QHostAddress local = c.Socket->localAddress();
    bool isV4 = false;
    const quint32 v4 = local.toIPv4Address(&isV4);  // also an IPv4 address mapped into IPv6
    if (isV4) {
      local = QHostAddress(v4);
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(local.toString());
    url.setPort(updatePort_);
    base = url.toString();
  }
  // A missing list or a missing file lets the client start anyway.
  send(c, OutgoingMessage(u"updater")
              .addText(u"server")
              .addText(base)
              .addNumber(1)
              .addNumber(1)
              .addNumber(updaterWaitsForButton_ ? 1 : 0));
}

void GameServer::onNewAccount(Client& c, FieldReader& f) {
  const QString name = f.trimmedText();
  const QString password = f.trimmedText();
  if (!f.ok()) {
    return;
  }
  if (!LongEnough(name, password)) {
    sendPlainMsg(c, QStringLiteral("Tu nombre y contraseña tienen que tener tres caracteres de largo como minimo"),
                 kLoginPanel);
    return;
  }
  if (accounts_.contains(name)) {
    sendPlainMsg(c, QStringLiteral("Esa cuenta ya existe."), kLoginPanel);
    return;
  }
  accounts_[name] = Account{password, std::nullopt};
  log(c, QStringLiteral("account %1 created").arg(name));
  sendPlainMsg(c, QStringLiteral("Tu cuenta ha sido creada. Ya puedes entrar."), kLoginPanel);
}

void GameServer::onLogin(Client& c, FieldReader& f) {
  const QString name = f.trimmedText();
  const QString password = f.trimmedText();
  if (!f.ok() || c.Player != 0) {
    return;
  }
  if (!LongEnough(name, password)) {
    sendPlainMsg(c, QStringLiteral("Tu nombre y contraseña tienen que tener tres caracteres de largo como minimo"),
                 kLoginPanel);
    return;
  }
  // Any name works: an account that was never created is created now.
  const auto [account, created] = accounts_.try_emplace(name, Account{password, std::nullopt});
  if (!created && account->second.Password != password) {
    sendPlainMsg(c, QStringLiteral("Contraseña incorrecta."), kLoginPanel);
    return;
  }
  c.AccountName = name;
  log(c, QStringLiteral("logged in as %1%2").arg(name, created ? QStringLiteral(" (new account)") : QString()));
  sendAllChars(c);
}

void GameServer::onGetClasses(Client& c, FieldReader& /*f*/) {
  const Table<CharacterClass>& classes = world_.classes();
  OutgoingMessage message(u"newcharclasses");
  message.addNumber(world_.maxClass());
  for (const CharacterClass& k : classes) {
    AddClassFields(message, k, ClassLayout::NewCharacter);
  }
  send(c, message);
}

void GameServer::onAddCharacter(Client& c, FieldReader& f) {
  const QString name = f.trimmedText();
  const std::int32_t sex = f.number();
  // The position in the new-character window's list; no class is locked, so it is the class number.
  const std::int32_t classNum = f.number();
  const std::int32_t slot = f.number();
  Account* account = accountOf(c);
  if (!f.ok() || account == nullptr) {
    return;
  }
  if (name.size() < kNameMinimum) {
    sendPlainMsg(c, QStringLiteral("El nombre tiene que tener tres caracteres como minimo."), kNewCharacterWindow);
    return;
  }
  if (slot != 1) {
    sendPlainMsg(c, QStringLiteral("En el servidor de prueba solo se usa la primera ranura."), kCharacterList);
    return;
  }
  if (account->Slot1) {
    sendPlainMsg(c, QStringLiteral("Ya existe un personaje!"), kCharacterList);
    return;
  }
  if (!world_.classes().contains(classNum)) {
    sendPlainMsg(c, QStringLiteral("Esa clase no existe."), kNewCharacterWindow);
    return;
  }
  const CharacterClass& k = world_.classes()(classNum);
  Character ch;
  ch.Name = name.left(20);
  ch.ClassNum = classNum;
  ch.Sprite = sex == 1 ? k.FemaleSprite : k.MaleSprite;
  ch.Map = k.StartMap;
  ch.X = k.StartX;
  ch.Y = k.StartY;
  ch.Access = newCharacterAccess_;
  account->Slot1 = ch;
  log(c, QStringLiteral("character %1 created").arg(ch.Name));
  sendAllChars(c);
}

GameServer::Account* GameServer::accountWithCharacterIn(Client& c, FieldReader& f) {
  const std::int32_t slot = f.number();
  Account* account = accountOf(c);
  if (!f.ok() || account == nullptr || c.Player != 0) {
    return nullptr;
  }
  if (slot != 1 || !account->Slot1) {
    sendPlainMsg(c, QStringLiteral("No existe un personaje!"), kCharacterList);
    return nullptr;
  }
  return account;
}

void GameServer::onDeleteCharacter(Client& c, FieldReader& f) {
  Account* account = accountWithCharacterIn(c, f);
  if (account == nullptr) {
    return;
  }
  account->Slot1.reset();
  sendAllChars(c);
}

void GameServer::onUseCharacter(Client& c, FieldReader& f) {
  Account* account = accountWithCharacterIn(c, f);
  if (account == nullptr) {
    return;
  }
  const std::int32_t index = freePlayerIndex();
  if (index == 0) {
    sendPlainMsg(c, QStringLiteral("El servidor esta lleno."), kCharacterList);
    return;
  }
  c.Player = index;
  c.Ch = *account->Slot1;
  log(c, QStringLiteral("%1 enters as player %2").arg(c.Ch.Name).arg(index));
  sendGameData(c);
  broadcastHighIndex();
  beginMapTransfer(c);
}

void GameServer::sendAllChars(Client& c) {
  const Account* account = accountOf(c);
  OutgoingMessage message(u"allchars");
  for (int slot = 1; slot <= kCharacterSlots; ++slot) {
    if (slot == 1 && account != nullptr && account->Slot1) {
      const Character& ch = *account->Slot1;
      message.addText(ch.Name).addText(world_.classes()(ch.ClassNum).Name.trimmed()).addNumber(1);
    } else {
      message.addText(u"").addText(u"").addNumber(0);
    }
  }
  send(c, message);
}

void GameServer::sendPlainMsg(Client& c, const QString& text, int panel) {
  send(c, OutgoingMessage(u"plainmsg").addText(text).addNumber(panel));
}

// --- Entering the world -------------------------------------------------------------------------------------------

// Limits, classes and definitions, the player's index and the own character, in the order the client needs them:
// the limits empty every table, so they come first; the own index before the own data.
void GameServer::sendGameData(Client& c) {
  const WorldLimits& l = world_.limits();
  send(c, OutgoingMessage(u"maxinfo")
              .addText(l.GameTitle)
              .addNumber(l.MaxPlayers)
              .addNumber(l.MaxItems)
              .addNumber(l.MaxNpcs)
              .addNumber(l.MaxShops)
              .addNumber(l.MaxSpells)
              .addNumber(l.MaxMaps)
              .addNumber(l.MaxMapItems)
              .addNumber(l.MaxMapX)
              .addNumber(l.MaxMapY)
              .addNumber(l.MaxEmoticons)
              .addNumber(l.MaxQuests)
              .addNumber(l.MaxSkills)
              .addText(l.WebSiteText));

  OutgoingMessage classes(u"classesdata");
  classes.addNumber(world_.maxClass());
  for (const CharacterClass& k : world_.classes()) {
    AddClassFields(classes, k, ClassLayout::Full);
  }
  send(c, classes);

  for (std::int64_t i = world_.items().first(); i <= world_.items().last(); ++i) {
    OutgoingMessage item(u"updateitem");
    item.addNumber(i);
    AddItemFields(item, world_.items()(i));
    send(c, item);
  }
  for (std::int64_t i = world_.npcs().first(); i <= world_.npcs().last(); ++i) {
    const NpcDefinition& npc = world_.npcs()(i);
    send(c, OutgoingMessage(u"updatenpc")
                .addNumber(i)
                .addText(npc.Name)
                .addNumber(npc.Sprite)
                .addNumber(0)  // not a big sprite
                .addNumber(npc.StartHP)
                .addNumber(0)  // no skill
                .addNumber(0));
  }

  send(c, OutgoingMessage(u"loginok").addNumber(c.Player));
}

// What the game window shows of the character once it is in the world: the spells it can learn, then the status
// area's numbers (full vitals, the class's stats, level 1 and nothing to spend). They need the own record, which
// the client made from "playerdata", and may come after "ingame" as they would during play.
void GameServer::sendOwnCharacter(Client& c) {
  for (std::int64_t i = world_.spells().first(); i <= world_.spells().last(); ++i) {
    send(c, OutgoingMessage(u"updatespell").addNumber(i).addText(world_.spells()(i).Name.trimmed()));
  }
  const CharacterClass& k = world_.classes()(c.Ch.ClassNum);
  send(c, OutgoingMessage(u"playerhp").addNumber(k.HP).addNumber(k.HP));
  send(c, OutgoingMessage(u"playermp").addNumber(k.MP).addNumber(k.MP));
  send(c, OutgoingMessage(u"playersp").addNumber(k.SP).addNumber(k.SP));
  send(c, OutgoingMessage(u"playerstatspacket")
              .addNumber(k.Str)
              .addNumber(k.Def)
              .addNumber(k.Speed)
              .addNumber(k.Magi)
              .addNumber(k.Luck)
              .addNumber(kFirstLevelExperience)
              .addNumber(0)
              .addNumber(1));
  send(c, OutgoingMessage(u"playerpoints").addNumber(0));
  // A potion in the first slot and 100 gold in the second; using or dropping them changes nothing.
  OutgoingMessage inventory(u"playerinv");
  inventory.addNumber(c.Player);
  for (std::int32_t slot = 1; slot <= kInventorySlots; ++slot) {
    const std::int32_t item = slot <= 2 ? slot : 0;
    inventory.addNumber(item).addNumber(slot == 2 ? 100 : item).addNumber(0);
  }
  send(c, inventory);
}

// A character as every client keeps it; an empty name frees the player's slot.
OutgoingMessage GameServer::PlayerData(std::int32_t index, const Character& ch) {
  OutgoingMessage message(u"playerdata");
  message.addNumber(index)
      .addText(ch.Name)
      .addNumber(ch.Sprite)
      .addNumber(ch.Map)
      .addNumber(ch.X)
      .addNumber(ch.Y)
      .addNumber(ch.Dir)
      .addNumber(ch.Access)
      .addNumber(0)  // not a player killer
      .addText(u"")  // no guild
      .addNumber(0)
      .addNumber(ch.ClassNum);
  return message;
}

// The own character first, since the client learns its map only from it; then the map's revision, and the rest
// when the client has said whether it holds that revision.
void GameServer::beginMapTransfer(Client& c) {
  send(c, PlayerData(c.Player, c.Ch));
  c.AwaitedMap = c.Ch.Map;
  send(c, OutgoingMessage(u"checkformap").addNumber(c.AwaitedMap).addNumber(world_.map(c.AwaitedMap).Record.Revision));
}

void GameServer::finishMapTransfer(Client& c, bool withMapData) {
  const std::int32_t m = c.AwaitedMap;
  const WorldMap& map = world_.map(m);
  c.AwaitedMap = 0;
  if (withMapData) {
    OutgoingMessage data(u"mapdata");
    data.addNumber(m);
    AddMapFields(data, map.Record);
    send(c, data);
  }

  OutgoingMessage items(u"mapitemdata");
  for (std::int32_t i = 1; i <= world_.limits().MaxMapItems; ++i) {
    const MapItem item = static_cast<std::size_t>(i) <= map.Items.size() ? map.Items[static_cast<std::size_t>(i - 1)]
                                                                           : MapItem{};
    items.addNumber(item.Num).addNumber(item.Value).addNumber(item.Dur).addNumber(item.X).addNumber(item.Y);
  }
  send(c, items);

  const std::vector<NpcPlacement>& npcs = npcs_[static_cast<std::size_t>(m - 1)];
  OutgoingMessage npcData(u"mapnpcdata");
  for (int slot = 1; slot <= kMapNpcSlots; ++slot) {
    const NpcPlacement npc =
        static_cast<std::size_t>(slot) <= npcs.size() ? npcs[static_cast<std::size_t>(slot - 1)] : NpcPlacement{};
    npcData.addNumber(npc.Num).addNumber(npc.X).addNumber(npc.Y).addNumber(npc.Dir);
  }
  send(c, npcData);
  send(c, OutgoingMessage(u"mapdone"));

  // "checkformap" closed every door on the client.
  for (const auto& [doorMap, x, y] : openDoors_) {
    if (doorMap == m) {
      send(c, OutgoingMessage(u"mapkey").addNumber(x).addNumber(y).addNumber(1));
    }
  }
  // The players already here, for the newcomer; the newcomer for everybody, so that the players of the map it
  // left see it go.
  const OutgoingMessage self = PlayerData(c.Player, c.Ch);
  for (const auto& other : clients_) {
    if (other.get() == &c || other->Player == 0) {
      continue;
    }
    if (other->Ch.Map == m) {
      send(c, PlayerData(other->Player, other->Ch));
    }
    send(*other, self);
  }
  if (!c.InGame) {
    c.InGame = true;
    send(c, OutgoingMessage(u"ingame"));
    sendOwnCharacter(c);
  }
}

void GameServer::onNeedMap(Client& c, FieldReader& f) {
  const QString answer = f.text();
  if (!f.ok() || c.AwaitedMap == 0) {
    return;
  }
  finishMapTransfer(c, answer != u"no");
}

void GameServer::leaveWorld(Client& c) {
  if (c.Player == 0) {
    return;
  }
  endPrivateChat(c);
  if (Account* account = accountOf(c); account != nullptr && account->Slot1) {
    account->Slot1 = c.Ch;  // the character comes back where it left
  }
  const std::int32_t index = c.Player;
  c.Player = 0;
  c.AwaitedMap = 0;
  const OutgoingMessage gone = PlayerData(index, Character{});
  for (const auto& other : clients_) {
    if (other.get() != &c && other->Player != 0) {
      send(*other, gone);
    }
  }
  broadcastHighIndex();
}

void GameServer::broadcastHighIndex() {
  std::int32_t highest = 0;
  for (const auto& c : clients_) {
    highest = std::max(highest, c->Player);
  }
  for (const auto& c : clients_) {
    if (c->Player != 0) {
      send(*c, OutgoingMessage(u"highindex").addNumber(highest));
    }
  }
}

// --- In the world -------------------------------------------------------------------------------------------------

void GameServer::onPlayerMove(Client& c, FieldReader& f) {
  const std::int32_t dir = f.number();
  const std::int32_t moving = f.number();
  if (!f.ok() || !isInWorld(c)) {
    return;
  }
  Character& ch = c.Ch;
  const Step to = StepFrom(ch.X, ch.Y, dir);
  const bool legal = dir >= DIR_UP && dir <= DIR_RIGHT && (moving == MOVING_WALKING || moving == MOVING_RUNNING) &&
                     world_.isOnMap(to.x, to.y) &&
                     !BlocksWalking(world_.tile(ch.Map, to.x, to.y), doorOpen(ch.Map, to.x, to.y));
  if (!legal) {
    // The client has already taken the step; this puts it back.
    send(c, OutgoingMessage(u"playerxy").addNumber(ch.X).addNumber(ch.Y));
    return;
  }
  ch.X = static_cast<Byte>(to.x);
  ch.Y = static_cast<Byte>(to.y);
  ch.Dir = static_cast<Byte>(dir);
  OutgoingMessage step(u"playermove");
  step.addNumber(c.Player).addNumber(ch.X).addNumber(ch.Y).addNumber(dir).addNumber(moving);
  sendToMap(ch.Map, step, &c);
  const Tile& here = world_.tile(ch.Map, ch.X, ch.Y);
  if (here.Type == TILE_TYPE_WARP) {
    warp(c, here.Param1, here.Param2, here.Param3);
    return;
  }
  openDoorsAround(c);
  if (here.Type == TILE_TYPE_SPRITE_CHANGE) {
    send(c, OutgoingMessage(u"spritechange").addNumber(1));  // the client asks before it buys
  }
}

void GameServer::onPlayerDir(Client& c, FieldReader& f) {
  const std::int32_t dir = f.number();
  if (!f.ok() || !isInWorld(c) || dir < DIR_UP || dir > DIR_RIGHT) {
    return;
  }
  c.Ch.Dir = static_cast<Byte>(dir);
  sendToMap(c.Ch.Map, OutgoingMessage(u"playerdir").addNumber(c.Player).addNumber(dir), &c);
}

// A warp tile takes the player to the map, column and row it names. The client waits for a map transfer once it
// has stepped on one, so a warp to nowhere (an edited map's) sends the same map again.
void GameServer::warp(Client& c, std::int64_t map, std::int64_t x, std::int64_t y) {
  Character& ch = c.Ch;
  if (world_.hasMap(map) && world_.isOnMap(x, y) && !BlocksWalking(world_.tile(map, x, y), doorOpen(map, x, y))) {
    ch.Map = static_cast<std::int32_t>(map);
    ch.X = static_cast<Byte>(x);
    ch.Y = static_cast<Byte>(y);
  }
  beginMapTransfer(c);
}

// The refresh button: the map the player stands on is sent again, which ends with "mapdone" and so lets the
// player walk again.
void GameServer::onRefresh(Client& c, FieldReader& f) {
  if (!f.ok() || !isInWorld(c) || c.AwaitedMap != 0) {
    return;
  }
  beginMapTransfer(c);
}

void GameServer::onRequestNewMap(Client& c, FieldReader& f) {
  const std::int32_t dir = f.number();
  if (!f.ok() || !isInWorld(c)) {
    return;
  }
  Character& ch = c.Ch;
  const Map& here = world_.map(ch.Map).Record;
  const std::int32_t maxX = world_.limits().MaxMapX;
  const std::int32_t maxY = world_.limits().MaxMapY;
  std::int32_t next = 0;
  Step arrival{ch.X, ch.Y};
  switch (dir) {
    case DIR_UP: next = ch.Y == 0 ? here.Up : 0; arrival.y = maxY; break;
    case DIR_DOWN: next = ch.Y == maxY ? here.Down : 0; arrival.y = 0; break;
    case DIR_LEFT: next = ch.X == 0 ? here.Left : 0; arrival.x = maxX; break;
    case DIR_RIGHT: next = ch.X == maxX ? here.Right : 0; arrival.x = 0; break;
    default: break;
  }
  if (world_.hasMap(next) &&
      !BlocksWalking(world_.tile(next, arrival.x, arrival.y), doorOpen(next, arrival.x, arrival.y))) {
    ch.Map = next;
    ch.X = static_cast<Byte>(arrival.x);
    ch.Y = static_cast<Byte>(arrival.y);
    ch.Dir = static_cast<Byte>(dir);
  }
  // Refused, the same map comes again: the client waits for a transfer either way.
  beginMapTransfer(c);
}

void GameServer::onSayMsg(Client& c, FieldReader& f) {
  const QString text = f.text();
  if (!f.ok() || !isInWorld(c) || text.trimmed().isEmpty()) {
    return;
  }
  OutgoingMessage said(u"saymsg");
  said.addText(c.Ch.Name + QStringLiteral(": ") + text).addNumber(kChatColour);
  sendToMap(c.Ch.Map, said);
}

void GameServer::onBuySprite(Client& c, FieldReader& /*f*/) {
  if (!isInWorld(c)) {
    return;
  }
  Character& ch = c.Ch;
  const Tile& tile = world_.tile(ch.Map, ch.X, ch.Y);
  if (tile.Type != TILE_TYPE_SPRITE_CHANGE) {
    return;
  }
  ch.Sprite = tile.Param1;
  sendToMap(ch.Map, OutgoingMessage(u"checksprite").addNumber(c.Player).addNumber(ch.Sprite));
}

// The spell slots: the first holds the world's first spell, the other nineteen are empty.
void GameServer::onSpells(Client& c, FieldReader& /*f*/) {
  if (c.Player == 0) {
    return;
  }
  OutgoingMessage spells(u"spells");
  for (std::int32_t slot = 1; slot <= kKnownSpellSlots; ++slot) {
    spells.addNumber(slot == 1 ? world_.spells().first() : 0);
  }
  send(c, spells);
}

// A mapper or above may edit the map it stands on.
void GameServer::onRequestEditMap(Client& c, FieldReader& /*f*/) {
  if (c.InGame && c.Ch.Access >= ADMIN_MAPPER) {
    send(c, OutgoingMessage(u"editmap"));
  }
}

// Everybody in the world, a name and the player's index each; the client shows the names.
void GameServer::onOnlineList(Client& c, FieldReader& /*f*/) {
  if (c.Player == 0) {
    return;
  }
  OutgoingMessage list(u"onlinelist");
  std::vector<const Client*> online;
  for (const auto& other : clients_) {
    if (other->Player != 0) {
      online.push_back(other.get());
    }
  }
  list.addNumber(static_cast<std::int64_t>(online.size()));
  for (const Client* other : online) {
    list.addText(other->Ch.Name).addNumber(other->Player);
  }
  send(c, list);
}

// A private chat with the player of that name, when that player is in the world (oneself included, so that one
// client can open it): the window opens on both sides, each naming the other. A chat either side had before
// ends first.
void GameServer::onPlayerChat(Client& c, FieldReader& f) {
  const QString name = f.text().trimmed();
  if (!isInWorld(c) || !f.ok()) {
    return;
  }
  for (const auto& other : clients_) {
    if (isInWorld(*other) && other->Ch.Name.compare(name, Qt::CaseInsensitive) == 0) {
      Client& partner = *other;
      endPrivateChat(c);
      endPrivateChat(partner);
      c.ChatPartner = partner.Player;
      partner.ChatPartner = c.Player;
      send(c, OutgoingMessage(u"ppchatting").addNumber(partner.Player));
      if (&partner != &c) {
        send(partner, OutgoingMessage(u"ppchatting").addNumber(c.Player));
      }
      return;
    }
  }
  sendNotice(c, QStringLiteral("%1 no esta conectado.").arg(name));
}

// The line goes to the other side, naming its speaker; the speaker's own window has shown it already. Chatting
// with oneself, the line comes back as the other side's.
void GameServer::onSendChat(Client& c, FieldReader& f) {
  const QString text = f.text();
  Client* partner = clientOfPlayer(c.ChatPartner);
  if (!f.ok() || !isInWorld(c) || partner == nullptr || text.trimmed().isEmpty()) {
    return;
  }
  send(*partner, OutgoingMessage(u"sendchat").addText(text).addNumber(c.Player));
}

void GameServer::onQuitChat(Client& c, FieldReader& /*f*/) { endPrivateChat(c); }

// The chat line sends here every command the client does not run itself.
void GameServer::onCheckCommands(Client& c, FieldReader& f) {
  const QString line = f.text().trimmed();
  if (!f.ok() || !isInWorld(c)) {
    return;
  }
  const QString command = line.section(u' ', 0, 0);
  sendNotice(c, QStringLiteral("El servidor de prueba no conoce la orden %1 (o tu nivel de acceso no la permite).")
                    .arg(command));
}

void GameServer::endPrivateChat(Client& c) {
  if (c.ChatPartner == 0) {
    return;
  }
  Client* partner = clientOfPlayer(c.ChatPartner);
  c.ChatPartner = 0;
  send(c, OutgoingMessage(u"qchat"));
  if (partner != nullptr && partner != &c && partner->ChatPartner == c.Player) {
    partner->ChatPartner = 0;
    send(*partner, OutgoingMessage(u"qchat"));
  }
}

void GameServer::sendNotice(Client& c, const QString& text) {
  send(c, OutgoingMessage(u"saymsg").addText(text).addNumber(kNoticeColour));
}

// A mapper or above may save the map it stands on: the record is kept under the revision of its new content and
// sent to everybody on that map, the editor among them.
void GameServer::onMapData(Client& c, FieldReader& f) {
  const std::int32_t m = f.number();
  if (!c.InGame || c.Ch.Access < ADMIN_MAPPER || !f.ok() || m != c.Ch.Map || !world_.hasMap(m) ||
      f.count() != MapMessageFieldCount(world_.limits().MaxMapX, world_.limits().MaxMapY)) {
    return;
  }
  Map edited = world_.map(m).Record;
  ReadMapFields(f, edited);
  if (!f.ok()) {
    return;
  }
  world_.replaceMapRecord(m, std::move(edited));
  log(c, QStringLiteral("map %1 saved, revision %2").arg(m).arg(world_.map(m).Record.Revision));
  OutgoingMessage data(u"mapdata");
  data.addNumber(m);
  AddMapFields(data, world_.map(m).Record);
  for (const auto& other : clients_) {
    if (other->InGame && other->Ch.Map == m) {
      send(*other, data);
    }
  }
}

// A door opens for the whole map when someone steps next to it, and stays open.
void GameServer::openDoorsAround(const Client& c) {
  const Character& ch = c.Ch;
  for (std::int32_t dir = DIR_UP; dir <= DIR_RIGHT; ++dir) {
    const Step at = StepFrom(ch.X, ch.Y, dir);
    if (world_.isOnMap(at.x, at.y) && IsDoor(world_.tile(ch.Map, at.x, at.y)) && !doorOpen(ch.Map, at.x, at.y)) {
      openDoors_.insert({ch.Map, at.x, at.y});
      sendToMap(ch.Map, OutgoingMessage(u"mapkey").addNumber(at.x).addNumber(at.y).addNumber(1));
    }
  }
}

// Each NPC of a map with players on it takes a step in a random direction now and then, onto plain floor only,
// so it stays clear of walls, doors and the sprite-change tile.
void GameServer::stepNpcs() {
  for (std::int32_t m = 1; world_.hasMap(m); ++m) {
    const bool watched = std::any_of(clients_.begin(), clients_.end(), [m](const auto& c) {
      return c->Player != 0 && c->Ch.Map == m;
    });
    if (!watched) {
      continue;
    }
    std::vector<NpcPlacement>& npcs = npcs_[static_cast<std::size_t>(m - 1)];
    for (std::size_t i = 0; i < npcs.size(); ++i) {
      NpcPlacement& npc = npcs[i];
      if (QRandomGenerator::global()->bounded(2) == 0) {
        continue;
      }
      const auto dir = static_cast<Byte>(QRandomGenerator::global()->bounded(4));
      const Step to = StepFrom(npc.X, npc.Y, dir);
      if (!world_.isOnMap(to.x, to.y) || world_.tile(m, to.x, to.y).Type != TILE_TYPE_WALKABLE ||
          occupied(m, to.x, to.y)) {
        continue;
      }
      npc.X = static_cast<Byte>(to.x);
      npc.Y = static_cast<Byte>(to.y);
      npc.Dir = dir;
      sendToMap(m, OutgoingMessage(u"npcmove")
                       .addNumber(static_cast<std::int64_t>(i) + 1)
                       .addNumber(npc.X)
                       .addNumber(npc.Y)
                       .addNumber(dir)
                       .addNumber(MOVING_WALKING));
    }
  }
}

// --- Helpers ------------------------------------------------------------------------------------------------------

void GameServer::send(Client& c, const OutgoingMessage& message) {
  if (c.Socket->state() != QAbstractSocket::ConnectedState) {
    return;
  }
  const QString text = message.text();
  log(c, QStringLiteral("-> ") + text.left(text.indexOf(FieldSeparator)));
  c.Socket->write(platform::ToWindows1252(text));
}

void GameServer::sendToMap(std::int32_t map, const OutgoingMessage& message, const Client* except) {
  for (const auto& c : clients_) {
    if (c.get() != except && c->Player != 0 && c->Ch.Map == map) {
      send(*c, message);
    }
  }
}

void GameServer::log(const Client& c, const QString& text) const {
  if (log_) {
    log_(QStringLiteral("[%1] %2").arg(c.Id).arg(text));
  }
}

GameServer::Client* GameServer::clientOfPlayer(std::int32_t index) {
  if (index == 0) {
    return nullptr;
  }
  const auto it = std::find_if(clients_.begin(), clients_.end(), [index](const auto& c) { return c->Player == index; });
  return it == clients_.end() ? nullptr : it->get();
}

GameServer::Account* GameServer::accountOf(const Client& c) {
  const auto it = accounts_.find(c.AccountName);
  return c.AccountName.isEmpty() || it == accounts_.end() ? nullptr : &it->second;
}

bool GameServer::doorOpen(std::int32_t map, std::int64_t x, std::int64_t y) const {
  return openDoors_.contains({map, x, y});
}

bool GameServer::occupied(std::int32_t map, std::int64_t x, std::int64_t y) const {
  const bool player = std::any_of(clients_.begin(), clients_.end(), [&](const auto& c) {
    return c->Player != 0 && c->Ch.Map == map && c->Ch.X == x && c->Ch.Y == y;
  });
  const std::vector<NpcPlacement>& npcs = npcs_[static_cast<std::size_t>(map - 1)];
  return player || std::any_of(npcs.begin(), npcs.end(), [&](const NpcPlacement& n) { return n.X == x && n.Y == y; });
}

std::int32_t GameServer::freePlayerIndex() const {
  for (std::int32_t i = 1; i <= world_.limits().MaxPlayers; ++i) {
    if (std::none_of(clients_.begin(), clients_.end(), [i](const auto& c) { return c->Player == i; })) {
      return i;
    }
  }
  return 0;
}

}  // namespace testserver
