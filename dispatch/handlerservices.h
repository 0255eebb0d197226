#pragma once

// What the message handlers use of the layers above them: the frame loop and the game window's notice window.
// The game window's layer implements it and registers it at start-up.

#include <cstdint>

#include <QString>
#include <QStringList>

class HandlerServices {
 public:
  virtual ~HandlerServices() = default;
  // Runs the frame loop; it returns only when the program ends.
  virtual void runFrameLoop() = 0;
  // Shows a line of text from the server in the notice window, modeless.
  virtual void showNotice(const QString& text) = 0;
};

void SetHandlerServices(HandlerServices* services);

// The registered services; reaching them before anything was registered ends the program, naming them.
HandlerServices& Handlers();

// What the handlers use of the map editor: opening it when the server allows an edit, and closing it when a map
// record arrives while it is open. The map editor's layer registers it; until then there is no editor, and opening
// and closing do nothing.
class MapEditorHandlerService {
 public:
  virtual ~MapEditorHandlerService() = default;
  virtual void open() = 0;
  virtual void close() = 0;
};

void SetMapEditorHandlerService(MapEditorHandlerService* service);
MapEditorHandlerService& MapEditorHandler();

// What the own character's handlers write on the game window: the status area's captions and bars, the worn-item
// pictures, and the spells, skills, profile and players-online panels. The handlers work out every text and width
// themselves; the window only puts them in place. The game window's layer registers it; until then the handlers
// store what they read and show nothing.
class OwnPlayerWindowService {
 public:
  enum class Caption { HP, MP, SP, EXP, Level, Points, STR, DEF, SPEED, MAGI, Suerte, ClassName };
  enum class Bar { HP, MP, SP, EXP };
  enum class ProfilePart { Panel, SaveLabel, EditableText, ReadOnlyText };

  virtual ~OwnPlayerWindowService() = default;

  virtual void setCaption(Caption label, const QString& text) = 0;
  // A width in pixels, from 0 up.
  virtual void setBarWidth(Bar bar, int width) = 0;
  // The colour the bar is filled with under its picture, red in the low byte.
  virtual void setBarFillColor(Bar bar, std::uint32_t bgr) = 0;
  virtual void showWornItems() = 0;
  // Shows the spells panel with these rows, the first one chosen.
  virtual void showSpells(const QStringList& rows) = 0;
  virtual void FillSkillsListView() = 0;
  virtual void UpdateSkillRow(std::int32_t skill) = 0;
  virtual bool skillInfoVisible() = 0;
  virtual void lblSkillInfo_Click() = 0;
  virtual void setProfileVisible(ProfilePart part, bool visible) = 0;
  // The owner's name and the text, into both text boxes.
  virtual void setProfile(const QString& name, const QString& text) = 0;
  // Empties the players-online list and adds these names in their order.
  virtual void showOnlineList(const QStringList& names) = 0;
};

void SetOwnPlayerWindowService(OwnPlayerWindowService* service);

// The registered service, or one that shows nothing.
OwnPlayerWindowService& OwnPlayerWindow();
