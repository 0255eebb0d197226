#pragma once

#include <cstdint>
#include <functional>

#include <QString>
#include <QStringList>

namespace platform {

// What one extraction did.
struct ExtractResult {
  // The archive was read to its end and every entry in it was written.
  bool success = false;
  // The absolute paths of the files written, in archive order.
  QStringList written;
  // The entries refused or not written, by their names in the archive.
  QStringList refused;
  // What went wrong, for the log, in one line: the first few entries refused with their reasons and the
  // library's own reason where its read ended on an error; "" on success.
  QString error;
};

inline constexpr std::int64_t DefaultMaxExtractBytes = std::int64_t{4} << 30;

// The stand-in for the RAR extraction control: unpacks every file and folder of a RAR 4 or RAR 5 archive
// into `targetFolder`, which must exist.
//
// Entries come from outside and never leave the target folder: an absolute name, a drive letter, a ".." part,
// a part that is not a plain file name, an entry reached through a symbolic link, and every entry that is
// neither a regular file nor a folder (links, devices) is refused and counts as a failure; the rest is still
// written. A backslash separates parts as it did where the archives are made, and each part matches an
// existing file or folder without regard to case. Each file is written under a temporary name and renamed
// into place only when the library read it without an error and it has the size and CRC-32 its header gives
// (the library checks neither of a stored entry); an entry split over the volumes of a set is refused. A failed
// entry leaves the older file as it was. At most `maxTotalBytes` are written in all;
// the entry that would pass the bound is refused, and so is everything after it. Before anything is written the
// archive's headers are walked by the program itself, for each entry's size, checksum and volume flags, and read
// by the library: an archive whose headers the walk cannot read (a block that would not take the walk forward and
// end inside the file, a main header with a data area, encrypted headers), whose headers the library cannot read
// to their end, or whose entries the library reads otherwise than the walk (in number, order, kind or size) is
// not unpacked at all, and the error says why. `betweenEntries`, when given, runs before each entry is read and
// for every 64 KiB that the walk or the library reads (the caller lets events run there).
ExtractResult ExtractArchive(const QString& archivePath, const QString& targetFolder,
                             std::int64_t maxTotalBytes = DefaultMaxExtractBytes,
                             const std::function<void()>& betweenEntries = {});

// How many folders the unpackings of this process have checked on the way to their entries (found or made, then
// resolved inside the target): each folder once in an unpacking, however many entries lie in it or below it.
std::int64_t FoldersCheckedSoFar();

}  // namespace platform
