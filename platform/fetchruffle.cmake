# Fetches the pinned Ruffle package with npm and keeps the files the movie page serves: the player's script, its
# core and its WebAssembly, and the licences. Run as a script (cmake -P) with NPM, VERSION, SHA256 (the package's
# digest), SCRIPT_SHA256 (its player script's) and OUT set; the package is checked against its pinned digest before
# anything of it is kept.
#
# A folder that holds the pinned player already is kept as it is and nothing is fetched: the build runs this
# script again whenever the script is newer than the player's file, and a build that has Ruffle must not need the
# registry. The player's script is copied last, so its presence with the pinned digest means the folder is whole.
set(player ${OUT}/ruffle.js)
if(EXISTS ${player})
  file(SHA256 ${player} held)
  if(held STREQUAL SCRIPT_SHA256)
    # The package's files carry its own timestamps (1985): the player's is made newer than this script, which
    # tells the build the fetch is done.
    file(TOUCH ${player})
    return()
  endif()
endif()

set(work ${OUT}.download)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# npm's errors go to its error output, which a failure shows; its notices would only fill the build's.
execute_process(COMMAND ${NPM} pack --loglevel=error --ignore-scripts --pack-destination ${work}
    @ruffle-rs/ruffle@${VERSION}
  WORKING_DIRECTORY ${work} RESULT_VARIABLE result OUTPUT_VARIABLE packed ERROR_VARIABLE errors)
file(GLOB archive ${work}/*.tgz)
if(NOT result EQUAL 0 OR NOT archive)
  string(STRIP "${errors}" errors)
  if(errors STREQUAL "")
    set(errors "npm said nothing (its result: ${result})")
  endif()
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "npm could not fetch @ruffle-rs/ruffle@${VERSION} into ${OUT}: ${errors}")
endif()
file(SHA256 ${archive} digest)
if(NOT digest STREQUAL SHA256)
  message(FATAL_ERROR "@ruffle-rs/ruffle@${VERSION} has the digest ${digest}, not the pinned ${SHA256}")
endif()
file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${work})
file(SHA256 ${work}/package/ruffle.js digest)
if(NOT digest STREQUAL SCRIPT_SHA256)
  message(FATAL_ERROR "the ruffle.js of @ruffle-rs/ruffle@${VERSION} has the digest ${digest}, not the pinned "
    "${SCRIPT_SHA256}")
endif()
file(GLOB keep ${work}/package/*.wasm ${work}/package/core.ruffle.*.js ${work}/package/LICENSE*)
list(FILTER keep EXCLUDE REGEX "\\.map$")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${keep} DESTINATION ${OUT})
# The player's own script last: its presence tells the build the folder is whole.
file(COPY ${work}/package/ruffle.js DESTINATION ${OUT})
file(TOUCH ${player})
file(REMOVE_RECURSE ${work})
