#pragma once

// The listings of music and sound files that the map editor's dialogs offer (the music list of the map
// properties dialog, the sound lists of the sound-tile and notice-tile dialogs).
//
// Each returns the entries in list order; the dialog that owns the list box fills it when it loads
// (`lstMusic`, and `lstSound` of frmSound for target 1 or of frmNotice for target 2). A `target`
// argument would only choose which of the editor's two boxes to fill; the caller is that dialog and knows its own box,
// so core returns a plain list and never reaches into a later subsystem's windows.
//
// Rules (the editor's, with the two choices noted):
// - `folder` is one of the game's paths, relative to the program folder ("\Music\") or the program folder's absolute
//   path followed by it; each part is matched without regard to case.
// - Only regular, non-hidden files are listed (a link to a regular file counts as one); folders and special
//   files are skipped.
// - Each name, up to a NUL character, is put in proper case (ProperCase below) and kept when it then ends
//   exactly with ".mid" (music) or ".wav" (sounds).
// - The platform returns directory entries in no particular order; the entries are sorted by their listed name
//   (code-unit order, then the name on disk), so the list is the same on every machine.
// - A folder that cannot be read gives what was gathered: "None" alone for music, nothing for sounds.

#include <QString>
#include <QStringList>

// "None", then the ".mid" files of the folder.
QStringList ListMusicFiles(const QString& folder);

// The ".wav" files of the folder.
QStringList ListSoundFiles(const QString& folder);

// The first letter of each word upper case, every other letter lower case; words are separated only by blanks,
// tabs, line breaks (carriage return, line feed) and the character of code 0.
QString ProperCase(const QString& text);
