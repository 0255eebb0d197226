#pragma once

// The bytes the test server sends a client on its road into the game: two characters enter the test world
// (another player first, then this one), so that limits, classes, definitions, a map with its NPCs and items,
// both players and "ingame" have all arrived. What the server sends afterwards, while the two walk, talk and
// ask for lists, comes in pieces of its own.

#include <QByteArray>
#include <QList>

namespace fuzz {

struct RoadBytes {
  // Everything up to and including the own character's data after "ingame".
  QByteArray intoTheGame;
  // What each later request brought, one piece per request.
  QList<QByteArray> inTheGame;
};

// Runs the test server in this process on a free loopback port; needs an application object. Empty when the
// road could not be walked.
RoadBytes RecordRoad();

}  // namespace fuzz
