# The fetch of Ruffle: a folder that holds the pinned player is kept as it is and made newer than the script
# without asking npm, whatever the timestamps its files came with; any other folder is fetched, and a fetch that
# fails says why. Then the build tree's fetch has nothing to do. Run with cmake -P; SCRIPT, NPM, VERSION, SHA256,
# SCRIPT_SHA256, RUFFLE_DIR (the build's fetched folder), WORK, BUILD and GENERATOR set.
set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# Runs the fetch into `out` with `npm`, npm kept off the network (an empty cache of its own, offline): sets
# fetch_result and fetch_output.
function(fetch out npm)
  file(REMOVE_RECURSE ${WORK}/npm-cache)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env npm_config_offline=true npm_config_cache=${WORK}/npm-cache
      ${CMAKE_COMMAND} -DNPM=${npm} -DVERSION=${VERSION} -DSHA256=${SHA256} -DSCRIPT_SHA256=${SCRIPT_SHA256}
      -DOUT=${out} -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(fetch_result ${result} PARENT_SCOPE)
  set(fetch_output "${output}" PARENT_SCOPE)
endfunction()

# A folder as the package leaves it: the player with the package's own timestamp, older than the script.
function(old_copy out player)
  file(REMOVE_RECURSE ${out})
  file(MAKE_DIRECTORY ${out})
  file(COPY ${player} DESTINATION ${out})
  file(GLOB cores ${RUFFLE_DIR}/core.ruffle.*.js)
  file(COPY ${cores} DESTINATION ${out})
  execute_process(COMMAND touch -d "1985-10-26 08:15:00" ${out}/ruffle.js ${cores})
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Kept: npm, which fails at once, is never run.
old_copy(${WORK}/whole ${RUFFLE_DIR}/ruffle.js)
fetch(${WORK}/whole false)
if(NOT fetch_result EQUAL 0)
  fail("a whole copy was fetched again: ${fetch_output}")
endif()
file(SHA256 ${WORK}/whole/ruffle.js digest)
if(NOT digest STREQUAL SCRIPT_SHA256)
  fail("the kept player changed")
endif()
if(NOT ${WORK}/whole/ruffle.js IS_NEWER_THAN ${SCRIPT})
  fail("the kept player stays older than the fetch script, so every build fetches again")
endif()

# Not kept: a player that is not the pinned one, and no player at all. Without the registry the fetch fails,
# and says why in npm's words.
file(WRITE ${WORK}/other.js "// another version\n")
old_copy(${WORK}/other ${WORK}/other.js)
file(REMOVE_RECURSE ${WORK}/none)
foreach(folder other none)
  fetch(${WORK}/${folder} npm)
  if(fetch_result EQUAL 0)
    fail("${folder}: fetched without the registry")
  elseif(NOT fetch_output MATCHES "npm could not fetch" OR NOT fetch_output MATCHES "ENOTCACHED")
    fail("${folder}: the failure does not say why: ${fetch_output}")
  endif()
endforeach()
if(NOT EXISTS ${NPM})
  fail("no npm at ${NPM}")
endif()

# The build tree that fetched Ruffle has nothing to do for it.
if(GENERATOR STREQUAL "Ninja")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target amberfall_ruffle -- -n
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output MATCHES "no work to do")
    fail("a build that has Ruffle fetches it again: ${output}")
  endif()
endif()

file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
