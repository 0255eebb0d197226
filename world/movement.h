#pragma once

// The own player's keys, steps, attacks and requests, and the walking of every character.
//
// The client predicts its own step at once and tells the server; the server stays the authority and may correct
// the position ("playerxy"), so nothing here waits for an answer.

#include <cstdint>

struct NpcInstance;

// A key of the game window: `isDown` 1 for a press, anything else for a release; `key` a virtual-key code. Sets
// the held-key flags (at most one direction at a time); Enter asks to pick up. Ignored while a map is awaited.
void HandleGameKey(std::int32_t isDown, std::int32_t key);

bool AnyDirectionHeld();

// The step check of the held direction: turns the own player, asks for the neighbouring map at the edge, and
// tests the tile ahead. Sends "playerdir" when a refused step turned the player.
bool MoveAllowed();

// Starts a step of the own player when a direction is held and the step is allowed.
void StepOwnPlayer();
// Starts an attack of the own player while Ctrl is held, paced by the weapon.
void TryAttack();
// Asks the server for the item under the own player, at most every 250 ms and never while a chat line is typed.
void RequestPickUpItem();
// One frame of the walk of player i and of map NPC slot n.
void StepPlayerWalk(std::int32_t i);
void StepNpcWalk(std::int32_t n);
// The same for any NPC standing on the map, a map NPC or one of a spawn tile.
void StepNpcFigureWalk(NpcInstance& npc);
// A left click on the map view at map pixel (x, y) asks the server to search that tile.
void SearchTileAt(std::int32_t button, std::int32_t shift, double x, double y);
