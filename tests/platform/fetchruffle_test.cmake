# The fetch of Ruffle: a folder that holds every file of the manifest with its digest is kept as it is without
# asking npm; any other folder is fetched, and a fetch that fails lets the build go on with one line that says so,
# why and how to add Ruffle later (fetch_ruffle itself fails instead). A later build tries again, silently and
# within its time limit, and fetches Ruffle once the registry is there. A copy that AMBERFALL_RUFFLE_DIR names is
# used where it is when whole, and kept by the tree until another is named, and ends the configuration when not.
# Then the build tree's fetch has nothing to do.
# Run with cmake -P; SCRIPT, NPM, VERSION, SHA256, MANIFEST, RUFFLE_DIR (the build's folder), SOURCE, WORK, BUILD
# and GENERATOR set.
set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

include(${SOURCE}/platform/rufflecopy.cmake)

# Runs the fetch into `out` with `npm` and the manifest, npm kept off the network (an empty cache of its own,
# offline), as a first build does (with its stamp, in a tree that has not fetched before), as a later build does
# (the stamp and ruffle.missing of the one before kept) or as fetch_ruffle does: sets fetch_result,
# fetch_output and fetch_seconds. Further arguments go to the script (the package's digest, its time limit).
function(fetch out npm manifest how)
  file(REMOVE_RECURSE ${WORK}/npm-cache)
  set(stamp "")
  if(how STREQUAL "build")
    file(REMOVE ${WORK}/stamp ${WORK}/ruffle.missing)
  endif()
  if(how STREQUAL "build" OR how STREQUAL "later")
    set(stamp -DSTAMP=${WORK}/stamp -DBUILD=${BUILD})
  endif()
  string(TIMESTAMP start "%s")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env npm_config_offline=true npm_config_cache=${WORK}/npm-cache
      ${CMAKE_COMMAND} -DNPM=${npm} -DVERSION=${VERSION} -DSHA256=${SHA256} -DMANIFEST=${manifest} -DOUT=${out}
      ${stamp} ${ARGN} -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  set(fetch_result ${result} PARENT_SCOPE)
  set(fetch_output "${output}" PARENT_SCOPE)
  set(fetch_seconds ${seconds} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/files)

# A manifest of the test's own: two small files with their digests.
file(WRITE ${WORK}/files/ruffle.js "// the player\n")
file(WRITE ${WORK}/files/core.ruffle.0.js "// its core\n")
file(SHA256 ${WORK}/files/ruffle.js player_digest)
file(SHA256 ${WORK}/files/core.ruffle.0.js core_digest)
file(WRITE ${WORK}/test.sha256 "${player_digest}  ruffle.js\n${core_digest}  core.ruffle.0.js\n")
# What the build's fetch kept of why it failed: `missing`, empty without ruffle.missing.
macro(read_missing)
  set(missing "")
  if(EXISTS ${WORK}/ruffle.missing)
    file(READ ${WORK}/ruffle.missing missing)
  endif()
endmacro()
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
  if(EXISTS ${WORK}/stamp)
    fail("${folder}: a failed fetch leaves a stamp, so no later build tries again")
  endif()
  read_missing()
  if(NOT missing MATCHES "^without Ruffle: npm: ENOTCACHED")
    fail("${folder}: a failed fetch does not keep why: ${missing}")
  endif()
  # A later build, still without the registry, tries again and says nothing more.
  fetch(${WORK}/${folder} ${NPM} ${WORK}/test.sha256 later)
  if(NOT fetch_result EQUAL 0 OR NOT fetch_output STREQUAL "" OR EXISTS ${WORK}/stamp)
    fail("${folder}: a later build without the registry does not go on silently: ${fetch_output}")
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

# A tree built without the registry fetches Ruffle once the registry is there: a later build after a failure, or
# after the stamp a failure wrote before (a tree of an earlier build), asks npm again, within its time limit.
# Stand-ins for npm: one that never answers, and one that packs the test's own package.
file(MAKE_DIRECTORY ${WORK}/package)
file(COPY ${WORK}/files/ DESTINATION ${WORK}/package)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${WORK}/ruffle.tgz package WORKING_DIRECTORY ${WORK})
file(SHA256 ${WORK}/ruffle.tgz package_digest)
file(WRITE ${WORK}/stalled-npm "#!/bin/sh\nexec sleep 600\n")
file(WRITE ${WORK}/registry-npm "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n"
  "  if [ \"$1\" = --pack-destination ]; then cp ${WORK}/ruffle.tgz \"$2\"/; fi\n  shift\ndone\n")
file(CHMOD ${WORK}/stalled-npm ${WORK}/registry-npm PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(before failed stamped)
  file(REMOVE_RECURSE ${WORK}/later)
  fetch(${WORK}/later ${NPM} ${WORK}/test.sha256 build)
  if(before STREQUAL "stamped")
    file(REMOVE ${WORK}/ruffle.missing)
    file(WRITE ${WORK}/stamp "without Ruffle: npm: ENOTCACHED, request to https://registry.npmjs.org failed\n")
  endif()
  fetch(${WORK}/later ${WORK}/stalled-npm ${WORK}/test.sha256 later -DRETRY_SECONDS=2)
  read_missing()
  if(NOT fetch_result EQUAL 0 OR NOT fetch_output STREQUAL "" OR fetch_seconds GREATER 20
     OR NOT missing MATCHES "^without Ruffle: npm did not finish within 2 s")
    fail("${before}: a later build waits for npm that does not answer (${fetch_seconds} s): ${fetch_output} ${missing}")
  endif()
  fetch(${WORK}/later ${WORK}/registry-npm ${WORK}/test.sha256 later -DSHA256=${package_digest})
  ruffle_copy_fault(${WORK}/later ${WORK}/test.sha256 fault)
  if(NOT fetch_result EQUAL 0 OR NOT fault STREQUAL "" OR NOT EXISTS ${WORK}/stamp OR EXISTS ${WORK}/ruffle.missing)
    fail("${before}: a later build with the registry there does not fetch Ruffle (${fault}): ${fetch_output}")
  endif()
endforeach()

# A copy named by AMBERFALL_RUFFLE_DIR, as a configuration of the project takes it: one that is not whole ends it
# naming what it lacks; the build's own whole copy is used where it is, and nothing is fetched.
# The arguments are the environment's, and those that begin with -D CMake's.
function(configure)
  set(environment "")
  set(options "")
  foreach(argument IN LISTS ARGN)
    if(argument MATCHES "^-D")
      list(APPEND options "${argument}")
    else()
      list(APPEND environment "${argument}")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=AMBERFALL_RUFFLE_DIR ${environment} ${CMAKE_COMMAND}
      -S ${SOURCE} -B ${WORK}/tree -G ${GENERATOR} ${options}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps the lines of its errors.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(configure_result ${result} PARENT_SCOPE)
  set(configure_output "${output}" PARENT_SCOPE)
endfunction()
# First a tree that fetches, without the registry: its build goes on, saying why, and the next tries again
# without a word.
configure(npm_config_offline=true npm_config_cache=${WORK}/npm-cache)
foreach(build first later)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env npm_config_offline=true npm_config_cache=${WORK}/npm-cache
      ${CMAKE_COMMAND} --build ${WORK}/tree --target amberfall_ruffle
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT configure_result EQUAL 0 OR NOT result EQUAL 0)
    fail("${build}: a tree without the registry does not build on: ${configure_output} ${output}")
  elseif(build STREQUAL "first" AND NOT output MATCHES "Ruffle ${VERSION} was not fetched \\(npm: ENOTCACHED")
    fail("a tree without the registry does not say why it has no Ruffle: ${output}")
  elseif(build STREQUAL "later" AND (NOT output MATCHES "Fetching Ruffle" OR output MATCHES "not fetched"))
    fail("a later build without the registry does not try again silently: ${output}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK}/empty)
configure(AMBERFALL_RUFFLE_DIR=${WORK}/empty)
if(configure_result EQUAL 0 OR NOT configure_output MATCHES
   "AMBERFALL_RUFFLE_DIR names ${WORK}/empty, which is not a whole copy of Ruffle ${VERSION}: it has no ruffle.js")
  fail("a named copy that is not whole is taken: ${configure_output}")
endif()
ruffle_copy_fault(${RUFFLE_DIR} ${MANIFEST} fault)
if(fault STREQUAL "")
  # Named in the environment once, the copy stays the tree's at the configurations after, until an empty value
  # given to CMake goes back to fetching.
  foreach(step named kept fetching)
    if(step STREQUAL "named")
      configure(AMBERFALL_RUFFLE_DIR=${RUFFLE_DIR})
      set(expected ${RUFFLE_DIR})
    elseif(step STREQUAL "kept")
      configure()
    else()
      configure(-DAMBERFALL_RUFFLE_DIR=)
      set(expected ${WORK}/tree/ruffle)
    endif()
    file(STRINGS ${WORK}/tree/CMakeCache.txt folder REGEX "^AMBERFALL_RUFFLE_FOLDER:")
    file(READ ${WORK}/tree/build.ninja ninja)
    if(NOT configure_result EQUAL 0 OR NOT folder STREQUAL "AMBERFALL_RUFFLE_FOLDER:INTERNAL=${expected}")
      fail("${step}: the tree's copy of Ruffle is not ${expected} (${folder}): ${configure_output}")
    elseif(step STREQUAL "fetching" AND NOT ninja MATCHES "fetch_ruffle")
      fail("an empty AMBERFALL_RUFFLE_DIR does not go back to fetching")
    elseif(NOT step STREQUAL "fetching" AND ninja MATCHES "Fetching Ruffle|fetch_ruffle")
      fail("${step}: a whole named copy is not used where it is: ${configure_output}")
    endif()
  endforeach()
else()
  message(STATUS "the build has no whole copy of Ruffle (${fault}): a named copy's use is not checked")
endif()

# The build tree has nothing to do for Ruffle once it has it (without, each build tries again).
ruffle_copy_fault(${RUFFLE_DIR} ${MANIFEST} fault)
if(GENERATOR STREQUAL "Ninja" AND fault STREQUAL "")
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
