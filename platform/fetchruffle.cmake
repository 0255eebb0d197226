# Fetches the pinned Ruffle package with npm and keeps the files the movie page serves: the player's script, its
# core and its WebAssembly, and the licences. Run as a script (cmake -P) with NPM, VERSION, SHA256 and OUT set;
# the package is checked against its pinned digest before anything of it is kept.
set(work ${OUT}.download)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${NPM} pack --silent --ignore-scripts --pack-destination ${work} @ruffle-rs/ruffle@${VERSION}
  WORKING_DIRECTORY ${work} RESULT_VARIABLE result OUTPUT_VARIABLE packed ERROR_VARIABLE errors)
file(GLOB archive ${work}/*.tgz)
if(NOT result EQUAL 0 OR NOT archive)
  message(FATAL_ERROR "npm could not fetch @ruffle-rs/ruffle@${VERSION}: ${errors}")
endif()
file(SHA256 ${archive} digest)
if(NOT digest STREQUAL SHA256)
  message(FATAL_ERROR "@ruffle-rs/ruffle@${VERSION} has the digest ${digest}, not the pinned ${SHA256}")
endif()
file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${work})
file(GLOB keep ${work}/package/*.wasm ${work}/package/core.ruffle.*.js ${work}/package/LICENSE*)
list(FILTER keep EXCLUDE REGEX "\\.map$")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${keep} DESTINATION ${OUT})
# The player's own script last: its presence tells the build the folder is whole.
file(COPY ${work}/package/ruffle.js DESTINATION ${OUT})
file(REMOVE_RECURSE ${work})
