# Fetches the pinned Ruffle package with npm and keeps the files the movie page serves: the player's script, its
# cores and their WebAssembly, and the licences, each of them listed with its digest in the manifest. Run as a
# script (cmake -P) with NPM, VERSION, SHA256 (the package's digest), MANIFEST (ruffle.sha256) and OUT set; the
# package is checked against its pinned digest and the files kept against the manifest.
#
# With STAMP and BUILD set (the build's own fetch), a fetch that fails does not fail the build: the program plays
# movies without Ruffle, so the build goes on with one line that says so, why and how to fetch it later (the
# target fetch_ruffle of BUILD). The stamp is written only once the build has Ruffle; a failure leaves none and
# keeps its reason in ruffle.missing beside it, so that each later build tries again: silently, the first failure
# having said why, and with one request of npm stopped after RETRY_SECONDS (30 by default), where npm's own retries
# waited for over two minutes without the registry. Without them (fetch_ruffle) a failure is the command's.
#
# A folder that holds the pinned copy whole is kept as it is and nothing is fetched: a build that has Ruffle must
# not need the registry.
include(${CMAKE_CURRENT_LIST_DIR}/rufflecopy.cmake)

if(NOT RETRY_SECONDS)
  set(RETRY_SECONDS 30)
endif()
set(tried FALSE)
if(STAMP)
  get_filename_component(missing ${STAMP} DIRECTORY)
  set(missing ${missing}/ruffle.missing)
  # A stamp that says "without Ruffle" is a failure's, written by the build before it tried again.
  if(EXISTS ${missing})
    set(tried TRUE)
  elseif(EXISTS ${STAMP})
    file(READ ${STAMP} stamped)
    if(stamped MATCHES "^without Ruffle")
      set(tried TRUE)
    endif()
  endif()
endif()

function(done text)
  if(STAMP)
    file(REMOVE ${missing})
    file(WRITE ${STAMP} "${text}\n")
  endif()
endfunction()

function(not_fetched why)
  if(NOT STAMP)
    message(FATAL_ERROR "Ruffle ${VERSION} was not fetched into ${OUT}: ${why}")
  endif()
  file(REMOVE ${STAMP})
  file(WRITE ${missing} "without Ruffle: ${why}\n")
  if(tried)
    return()
  endif()
  message(NOTICE "Ruffle ${VERSION} was not fetched (${why}): the build goes on without it, and the movie window "
    "shows each movie's name and progress without its pictures or sound. Each later build tries again; to add it "
    "at once: `cmake --build ${BUILD} --target fetch_ruffle` once npm reaches its registry, or "
    "AMBERFALL_RUFFLE_DIR naming a whole copy of @ruffle-rs/ruffle@${VERSION} when the build is configured")
endfunction()

ruffle_copy_fault(${OUT} ${MANIFEST} fault)
if(fault STREQUAL "")
  done("Ruffle ${VERSION}")
  return()
endif()
# Another version, or a part of one, is not served in place of the pinned one.
file(REMOVE_RECURSE ${OUT})

set(work ${OUT}.download)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
if(NOT NPM OR NOT EXISTS ${NPM})
  not_fetched("npm is not installed")
  return()
endif()
# A build that tried before asks once, within its time limit.
set(quick "")
set(limit "")
if(tried)
  set(quick --fetch-retries=0)
  set(limit TIMEOUT ${RETRY_SECONDS})
endif()
# npm's errors go to its error output, of which a failure says the first that tells why; its notices would only
# fill the build's output.
execute_process(COMMAND ${NPM} pack --loglevel=error --ignore-scripts ${quick} --pack-destination ${work}
    @ruffle-rs/ruffle@${VERSION}
  WORKING_DIRECTORY ${work} ${limit} RESULT_VARIABLE result OUTPUT_VARIABLE packed ERROR_VARIABLE errors)
file(GLOB archive ${work}/*.tgz)
if(tried AND NOT result MATCHES "^[0-9]+$")  # stopped at the limit
  file(REMOVE_RECURSE ${work})
  not_fetched("npm did not finish within ${RETRY_SECONDS} s")
  return()
elseif(NOT result EQUAL 0 OR NOT archive)
  # npm's own lines begin "npm error" (npm 10 and later) or "npm ERR!": the code, then the message, then the
  # details and a stack.
  string(REGEX REPLACE "(^|\n)npm (error|ERR!) ?" "\\1" errors "${errors}")
  string(REGEX MATCH "(^|\n)code ([^\n]*)" code "${errors}")
  set(code ${CMAKE_MATCH_2})
  string(REGEX REPLACE "(^|\n)(code|syscall|errno) [^\n]*" "" said "${errors}")
  string(STRIP "${said}" said)
  string(REGEX REPLACE "\n.*" "" said "${said}")
  if(said STREQUAL "" AND code STREQUAL "")
    set(why "npm said nothing, its result: ${result}")
  elseif(said STREQUAL "" OR code STREQUAL "")
    set(why "npm: ${code}${said}")
  else()
    set(why "npm: ${code}, ${said}")
  endif()
  file(REMOVE_RECURSE ${work})
  not_fetched("${why}")
  return()
endif()
file(SHA256 ${archive} digest)
if(NOT digest STREQUAL SHA256)
  file(REMOVE_RECURSE ${work})
  not_fetched("the package npm gave has the digest ${digest}, not the pinned ${SHA256}")
  return()
endif()
file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${work})
ruffle_copy_fault(${work}/package ${MANIFEST} fault)
if(NOT fault STREQUAL "")
  file(REMOVE_RECURSE ${work})
  not_fetched("the package of the pinned digest does not hold the files of ruffle.sha256: ${fault}")
  return()
endif()
ruffle_copy_names(${MANIFEST} names)
file(MAKE_DIRECTORY ${OUT})
foreach(name IN LISTS names)
  file(COPY ${work}/package/${name} DESTINATION ${OUT})
endforeach()
file(REMOVE_RECURSE ${work})
done("Ruffle ${VERSION}")
