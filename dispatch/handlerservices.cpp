/*
 * Keeps the registered services in file-level pointers that are not owned here: each Set function
 * stores or replaces one, and each accessor hands it back. Handlers() goes through
 * platform::RequiredService, while MapEditorHandler() and OwnPlayerWindow() go through
 * platform::ServiceOrDefault with a do-nothing class, so handlers can call them before or without
 * registration.
 */
#include "dispatch/handlerservices.h"

#include "platform/services.h"

namespace {

// Stays null until SetHandlerServices runs; a later call replaces the pointer.
HandlerServices* registered = nullptr;
MapEditorHandlerService* mapEditor = nullptr;

}  // namespace

void SetHandlerServices(HandlerServices* services) { registered = services; }

HandlerServices& Handlers() { return platform::RequiredService(registered, "HandlerServices"); }

void SetMapEditorHandlerService(MapEditorHandlerService* service) { mapEditor = service; }

namespace {

// The fallback for MapEditorHandler(): open and close both do nothing.
class NoMapEditorHandler final : public MapEditorHandlerService {
 public:
  void open() override {}
  void close() override {}
};

}  // namespace

MapEditorHandlerService& MapEditorHandler() { return platform::ServiceOrDefault<NoMapEditorHandler>(mapEditor); }

namespace {

// The fallback for OwnPlayerWindow(): every write does nothing, and skillInfoVisible reports
// false, so a handler that asks sees the skill info as hidden.
class NoOwnPlayerWindow final : public OwnPlayerWindowService {
 public:
  void setCaption(Caption, const QString&) override {}
  void setBarWidth(Bar, int) override {}
  void setBarFillColor(Bar, std::uint32_t) override {}
  void showWornItems() override {}
  void showSpells(const QStringList&) override {}
  void FillSkillsListView() override {}
  void UpdateSkillRow(std::int32_t) override {}
  bool skillInfoVisible() override { return false; }
  void lblSkillInfo_Click() override {}
  void setProfileVisible(ProfilePart, bool) override {}
  void setProfile(const QString&, const QString&) override {}
  void showOnlineList(const QStringList&) override {}
};

OwnPlayerWindowService* ownPlayerWindow = nullptr;

}  // namespace

void SetOwnPlayerWindowService(OwnPlayerWindowService* service) { ownPlayerWindow = service; }

OwnPlayerWindowService& OwnPlayerWindow() { return platform::ServiceOrDefault<NoOwnPlayerWindow>(ownPlayerWindow); }
