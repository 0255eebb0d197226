#pragma once

#include <optional>

#include <QString>

namespace platform {

// The folder the program's files live in (config.ini, maps, GFX, GUI, Music, SFX, Flashs): the folder named by
// the environment variable AMBERFALL_HOME when it is set, otherwise the executable's own folder.
QString ProgramFolder();

// Points the program folder elsewhere (tests, the run command's own folder).
void SetProgramFolder(const QString& folder);

// Maps one of the game's paths relative to the program folder ("\GFX\tiles0.bmp", "maps\map3.dat",
// "config.ini") to an absolute path: backslashes become slashes and each part names the existing entry that
// matches it without regard to case. Parts that do not exist yet are kept as written, so the result can also
// be used to create a file. An absolute path inside the program folder is accepted as it is.
QString ResolvePath(const QString& gamePath);

// Whether an absolute path names a regular file that is not hidden (folders and hidden files do not count).
bool IsVisibleFile(const QString& path);

// Whether a name that came from outside (a server message, the update list, an archive, a map) is a single
// plain path part: not empty, not "." or "..", no separator, drive colon, quote, wildcard or control character.
bool IsSafeFileName(const QString& name);

// The absolute path of an outside `name` inside the program folder's `folder` (itself one of the game's relative
// paths, such as "Music"), or nothing when the name is not a single safe part.
std::optional<QString> ResolveNameInFolder(const QString& folder, const QString& name);

// The absolute path of an outside relative `path` that stays inside the program folder's `folder` ("Sub\x.swf" in
// "Flashs"): parts split at either separator, each a safe plain part (IsSafeFileName: no "..", no empty part),
// matched without regard to case. Nothing for any other path, and nothing when an existing entry on its way is a
// link that leads out of the folder.
std::optional<QString> ResolvePathInFolder(const QString& folder, const QString& path);

}  // namespace platform
