#include "dispatch/handlerservices.h"

#include <QtGlobal>

namespace {

HandlerServices* registered = nullptr;
MapEditorHandlerService* mapEditor = nullptr;

}  // namespace

void SetHandlerServices(HandlerServices* services) { registered = services; }

HandlerServices& Handlers() {
  if (registered == nullptr) {
    qFatal("The message handlers' services were used before they were registered");
  }
  return *registered;
}

void SetMapEditorHandlerService(MapEditorHandlerService* service) { mapEditor = service; }

void OpenMapEditor() {
  if (mapEditor != nullptr) {
    mapEditor->open();
  }
}

void CloseMapEditor() {
  if (mapEditor != nullptr) {
    mapEditor->close();
  }
}

namespace {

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

OwnPlayerWindowService& OwnPlayerWindow() {
  static NoOwnPlayerWindow none;
  return ownPlayerWindow != nullptr ? *ownPlayerWindow : none;
}
