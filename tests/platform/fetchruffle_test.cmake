# The fetch of Ruffle: a folder that holds every file of the manifest with its digest is kept as it is without
# asking npm; any other folder is fetched, and a fetch that fails lets the build go on with one line that says so,
# why and how to add Ruffle later (fetch_ruffle itself fails instead). A copy that AMBERFALL_RUFFLE_DIR names is
# used where it is when whole and ends the configuration when not. Then the build tree's fetch has nothing to do.
# Run with cmake -P; SCRIPT, NPM, VERSION, SHA256, MANIFEST, RUFFLE_DIR (the build's folder), SOURCE, WORK, BUILD
# and GENERATOR set.
set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

include(${SOURCE}/platform/rufflecopy.cmake)

# Runs the fetch into `out` with `npm` and the manifest, npm kept off the network (an empty cache of its own,
# offline), as the build does (with its stamp) or as fetch_ruffle does: sets fetch_result and fetch_output.
function(fetch out npm manifest how)
  file(REMOVE_RECURSE ${WORK}/npm-cache ${WORK}/stamp)
  set(stamp "")
  if(how STREQUAL "build")
    set(stamp -DSTAMP=${WORK}/stamp -DBUILD=${BUILD})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env npm_config_offline=true npm_config_cache=${WORK}/npm-cache
      ${CMAKE_COMMAND} -DNPM=${npm} -DVERSION=${VERSION} -DSHA256=${SHA256} -DMANIFEST=${manifest} -DOUT=${out}
      ${stamp} -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(fetch_result ${result} PARENT_SCOPE)
  set(fetch_output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files)

# A manifest of the test's own: two small files with their digests.
file(WRITE ${WORK}/files/ruffle.js "// the player\n")
file(WRITE ${WORK}/files/core.ruffle.0.js "// its core\n")
file(SHA256 ${WORK}/files/ruffle.js player_digest)
file(SHA256 ${WORK}/files/core.ruffle.0.js core_digest)
file(WRITE ${WORK}/test.sha256 "${player_digest}  ruffle.js\n${core_digest}  core.ruffle.0.js\n")
function(copy out)
  file(REMOVE_RECURSE ${out})
  file(COPY ${WORK}/files/ DESTINATION ${out})
endfunction()

# Kept: npm, which fails at once, is never run, and the build's stamp is written.
copy(${WORK}/whole)
fetch(${WORK}/whole false ${WORK}/test.sha256 build)
if(NOT fetch_result EQUAL 0 OR NOT fetch_output STREQUAL "")
  fail("a whole copy was fetched again: ${fetch_output}")
endif()
ruffle_copy_fault(${WORK}/whole ${WORK}/test.sha256 fault)
if(NOT fault STREQUAL "")
  fail("the kept copy changed: ${fault}")
endif()
if(NOT EXISTS ${WORK}/stamp)
  fail("a whole copy leaves no stamp, so every build looks again")
endif()

# Not kept: a copy with another core, one without its core, no folder at all; without the registry the build
# goes on, in one line that names npm's reason and the two ways to add Ruffle later, and serves none of the
# copy that was there. fetch_ruffle fails, saying why.
copy(${WORK}/other)
file(WRITE ${WORK}/other/core.ruffle.0.js "// another version\n")
copy(${WORK}/part)
file(REMOVE ${WORK}/part/core.ruffle.0.js)
foreach(folder other part none)
  fetch(${WORK}/${folder} ${NPM} ${WORK}/test.sha256 build)
  string(STRIP "${fetch_output}" said)
  if(NOT fetch_result EQUAL 0)
    fail("${folder}: a failed fetch fails the build: ${fetch_output}")
  elseif(said MATCHES "\n")
    fail("${folder}: a failed fetch says more than one line: ${fetch_output}")
  elseif(NOT said MATCHES "^Ruffle ${VERSION} was not fetched \\(npm: ENOTCACHED, .*\\): the build goes on without it"
         OR NOT said MATCHES "cmake --build ${BUILD} --target fetch_ruffle" OR NOT said MATCHES "AMBERFALL_RUFFLE_DIR")
    fail("${folder}: the failure does not say why and how to add Ruffle later: ${fetch_output}")
  endif()
  if(EXISTS ${WORK}/${folder}/ruffle.js)
    fail("${folder}: a copy that is not the pinned one is kept to be served")
  endif()
  if(NOT EXISTS ${WORK}/stamp)
    fail("${folder}: a failed fetch leaves no stamp, so every build waits for npm again")
  endif()
  fetch(${WORK}/${folder} ${NPM} ${WORK}/test.sha256 fetch_ruffle)
  if(fetch_result EQUAL 0 OR NOT fetch_output MATCHES "was not fetched" OR NOT fetch_output MATCHES "ENOTCACHED")
    fail("${folder}: fetch_ruffle without the registry does not fail saying why: ${fetch_output}")
  endif()
endforeach()
fetch(${WORK}/none ${WORK}/no-npm ${WORK}/test.sha256 build)
if(NOT fetch_result EQUAL 0 OR NOT fetch_output MATCHES "^Ruffle ${VERSION} was not fetched \\(npm is not installed\\)")
  fail("without npm the build does not go on saying so: ${fetch_output}")
endif()
if(NOT EXISTS ${NPM})
  fail("no npm at ${NPM}")
endif()

# A copy named by AMBERFALL_RUFFLE_DIR, as a configuration of the project takes it: one that is not whole ends it
# naming what it lacks; the build's own whole copy is used where it is, and nothing is fetched.
function(configure)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=AMBERFALL_RUFFLE_DIR ${ARGN} ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/tree -G ${GENERATOR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps the lines of its errors.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(configure_result ${result} PARENT_SCOPE)
  set(configure_output "${output}" PARENT_SCOPE)
endfunction()
# First a tree that fetches, without the registry: its build goes on, saying why, and the next has nothing to do.
configure(npm_config_offline=true npm_config_cache=${WORK}/npm-cache)
execute_process(COMMAND ${CMAKE_COMMAND} -E env npm_config_offline=true npm_config_cache=${WORK}/npm-cache
    ${CMAKE_COMMAND} --build ${WORK}/tree --target amberfall_ruffle
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configure_result EQUAL 0 OR NOT result EQUAL 0 OR NOT output MATCHES "Ruffle ${VERSION} was not fetched \\(npm: ENOTCACHED")
  fail("a tree without the registry does not build on saying why: ${configure_output} ${output}")
endif()
if(GENERATOR STREQUAL "Ninja")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/tree --target amberfall_ruffle -- -n
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output MATCHES "no work to do")
    fail("a build without Ruffle fetches it again each time: ${output}")
  endif()
endif()
file(MAKE_DIRECTORY ${WORK}/empty)
configure(AMBERFALL_RUFFLE_DIR=${WORK}/empty)
if(configure_result EQUAL 0 OR NOT configure_output MATCHES
   "AMBERFALL_RUFFLE_DIR names ${WORK}/empty, which is not a whole copy of Ruffle ${VERSION}: it has no ruffle.js")
  fail("a named copy that is not whole is taken: ${configure_output}")
endif()
ruffle_copy_fault(${RUFFLE_DIR} ${MANIFEST} fault)
if(fault STREQUAL "")
  configure(AMBERFALL_RUFFLE_DIR=${RUFFLE_DIR})
  file(STRINGS ${WORK}/tree/CMakeCache.txt folder REGEX "^AMBERFALL_RUFFLE_FOLDER:")
  file(READ ${WORK}/tree/build.ninja ninja)
  if(NOT configure_result EQUAL 0 OR NOT folder STREQUAL "AMBERFALL_RUFFLE_FOLDER:INTERNAL=${RUFFLE_DIR}"
     OR ninja MATCHES "Fetching Ruffle|fetch_ruffle")
    fail("a whole named copy is not used where it is (${folder}): ${configure_output}")
  endif()
else()
  message(STATUS "the build has no whole copy of Ruffle (${fault}): a named copy's use is not checked")
endif()

# The build tree has nothing to do for Ruffle.
if(GENERATOR STREQUAL "Ninja")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target amberfall_ruffle -- -n
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output MATCHES "no work to do")
    fail("a build fetches Ruffle again: ${output}")
  endif()
endif()

file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
