#pragma once

// What each *.Screenshots test says when it is skipped, as it is in every ordinary run of the suite: it saves its
// pictures only into the folder that AMBERFALL_SCREENSHOTS names, as `bash tools/dev screenshots` does.
inline constexpr const char kScreenshotsOnly[] =
    "makes pictures only for `bash tools/dev screenshots` (AMBERFALL_SCREENSHOTS names their folder)";
