# What makes a folder a whole copy of the pinned Ruffle: every file that ruffle.sha256 lists, each with its digest
# there (the format of sha256sum, so `sha256sum -c` checks a copy by hand). Included by the build and by the fetch.

# ruffle_copy_fault(<folder> <manifest> <variable>): sets the variable to what keeps the folder from being a whole
# copy (a file missing or of another digest), or to nothing when it is one.
function(ruffle_copy_fault folder manifest variable)
  file(STRINGS ${manifest} lines)
  set(fault "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
      continue()
    endif()
    set(pinned ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT EXISTS ${folder}/${name})
      set(fault "it has no ${name}")
      break()
    endif()
    file(SHA256 ${folder}/${name} digest)
    if(NOT digest STREQUAL pinned)
      set(fault "its ${name} is not the pinned one (its digest is ${digest})")
      break()
    endif()
  endforeach()
  set(${variable} "${fault}" PARENT_SCOPE)
endfunction()

# ruffle_copy_names(<manifest> <variable>): the names of the files of a whole copy, in the manifest's order.
function(ruffle_copy_names manifest variable)
  file(STRINGS ${manifest} lines REGEX "^[0-9a-f]+  .+$")
  list(TRANSFORM lines REPLACE "^[0-9a-f]+  " "")
  set(${variable} ${lines} PARENT_SCOPE)
endfunction()
