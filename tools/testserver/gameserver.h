#pragma once

#include "tools/testserver/testworld.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

class FieldReader;
class OutgoingMessage;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace testserver {

// The game side of the test server: it takes each connection from the update question through the login and
// character screens into the test world, lets the player walk its two maps, shows the players of a map to one
// another and lets any two chat privately. Accounts and characters live in memory for the server's lifetime. One
// thread, event-driven; there are no game rules beyond what that road needs (no fights, no pick-up): a
// character's vitals and stats are its class's, it carries a potion and some gold that never change, and it
// knows one spell.
class GameServer : public QObject {
  Q_OBJECT

 public:
  using LogSink = std::function<void(const QString& line)>;

  explicit GameServer(QObject* parent = nullptr);
  ~GameServer() override;

  // Port 0 takes a free port.
  bool listen(const QHostAddress& address, quint16 port);
  quint16 port() const;
  QString errorString() const;

  // The update web server's port, which "updater" hands out on the address the client reached; 0 hands out no
  // address, so the client starts without updating.
  void setUpdatePort(quint16 port) { updatePort_ = port; }
  // Whether the updater then waits for "Abrir Juego" instead of starting the client by itself.
  void setUpdaterWaitsForButton(bool wait) { updaterWaitsForButton_ = wait; }
  // The access level (AccessLevel) of the characters made from now on; a mapper or above may edit maps.
  void setNewCharacterAccess(Byte access) { newCharacterAccess_ = access; }
  // How often the NPCs may take a step; 0 keeps them standing.
  void setNpcStepInterval(int ms);
  // One line per connection and per message, in and out; never a password.
  void setLog(LogSink log) { log_ = std::move(log); }

  const TestWorld& world() const { return world_; }

 private:
  struct Character {
    QString Name;
    std::int32_t ClassNum = 0;
    std::int32_t Sprite = 0;
    std::int32_t Map = 0;
    Byte X = 0;
    Byte Y = 0;
    Byte Dir = DIR_DOWN;
    Byte Access = ADMIN_PLAYER;
  };

  struct Account {
    QString Password;
    std::optional<Character> Slot1;  // the only slot that takes a character
  };

  struct Client {
    int Id = 0;
    QTcpSocket* Socket = nullptr;
    QByteArray Pending;         // received bytes after the last terminator
    QString AccountName;        // "" until logged in
    std::int32_t Player = 0;    // the player index while the character is in the world
    Character Ch;               // the character while it is in the world
    std::int32_t AwaitedMap = 0;  // a map transfer waits for "needmap"
    bool InGame = false;        // "ingame" has been sent
    std::int32_t ChatPartner = 0;  // the player index of the private chat's other side (may be the own), or 0
    std::set<QString> Unanswered;  // the messages without a handler this client has been told of
  };

  static OutgoingMessage PlayerData(std::int32_t index, const Character& ch);

  using Handler = void (GameServer::*)(Client&, FieldReader&);
  static const std::map<QString, Handler>& Handlers();

  void onNewConnection();
  void onReadyRead(Client& c);
  void onDisconnected(QTcpSocket* socket);
  void handleMessage(Client& c, const QString& message);

  void onGetUpdaterServer(Client& c, FieldReader& f);
  void onNewAccount(Client& c, FieldReader& f);
  void onLogin(Client& c, FieldReader& f);
  void onGetClasses(Client& c, FieldReader& f);
  void onAddCharacter(Client& c, FieldReader& f);
  void onDeleteCharacter(Client& c, FieldReader& f);
  void onUseCharacter(Client& c, FieldReader& f);
  void onNeedMap(Client& c, FieldReader& f);
  void onPlayerMove(Client& c, FieldReader& f);
  void onPlayerDir(Client& c, FieldReader& f);
  void onRequestNewMap(Client& c, FieldReader& f);
  void onRefresh(Client& c, FieldReader& f);
  void onSayMsg(Client& c, FieldReader& f);
  void onBuySprite(Client& c, FieldReader& f);
  void onSpells(Client& c, FieldReader& f);
  void onMapData(Client& c, FieldReader& f);
  void onOnlineList(Client& c, FieldReader& f);
  void onPlayerChat(Client& c, FieldReader& f);
  void onSendChat(Client& c, FieldReader& f);
  void onQuitChat(Client& c, FieldReader& f);
  void onCheckCommands(Client& c, FieldReader& f);
  void onRequestEditMap(Client& c, FieldReader& f);

  void sendAllChars(Client& c);
  void sendPlainMsg(Client& c, const QString& text, int panel);
  void sendGameData(Client& c);
  void sendOwnCharacter(Client& c);
  void beginMapTransfer(Client& c);
  void finishMapTransfer(Client& c, bool withMapData);
  void warp(Client& c, std::int64_t map, std::int64_t x, std::int64_t y);
  void leaveWorld(Client& c);
  void broadcastHighIndex();
  void openDoorsAround(const Client& c);
  // The private chat of `c` ends on both sides.
  void endPrivateChat(Client& c);
  void sendNotice(Client& c, const QString& text);
  Client* clientOfPlayer(std::int32_t index);
  void stepNpcs();

  void send(Client& c, const OutgoingMessage& message);
  // To every player on the map, but `except`.
  void sendToMap(std::int32_t map, const OutgoingMessage& message, const Client* except = nullptr);
  void log(const Client& c, const QString& text) const;

  Account* accountOf(const Client& c);
  // The account of the client when the slot the message names (read from `f`) holds its character; otherwise it
  // answers as the login screens expect and gives null.
  Account* accountWithCharacterIn(Client& c, FieldReader& f);
  bool isInWorld(const Client& c) const { return c.Player > 0 && c.AwaitedMap == 0; }
  bool doorOpen(std::int32_t map, std::int64_t x, std::int64_t y) const;
  bool occupied(std::int32_t map, std::int64_t x, std::int64_t y) const;
  std::int32_t freePlayerIndex() const;

  TestWorld world_;
  QTcpServer* server_;
  QTimer* npcTimer_;
  quint16 updatePort_ = 0;
  bool updaterWaitsForButton_ = false;
  Byte newCharacterAccess_ = ADMIN_PLAYER;
  LogSink log_;
  int nextClientId_ = 1;
  std::vector<std::unique_ptr<Client>> clients_;
  std::map<QString, Account> accounts_;
  std::vector<std::vector<NpcPlacement>> npcs_;  // where each map's NPCs stand now, by map then slot
  std::set<std::tuple<std::int32_t, std::int64_t, std::int64_t>> openDoors_;  // (map, x, y)
};

}  // namespace testserver
