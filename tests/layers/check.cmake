# Fails, naming each file and header, when a source of a layer's folder includes a header of a layer above its
# own or of the layer beside it, or a library's header that only its own folder may include; and when a source
# outside core/ builds an OutgoingMessage, since every message has its Send... function in core/messages.
#   cmake -DROOT=<the tree> -P check.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT names the tree to look at")
endif()

# Lowest first: a folder may include the headers of those before it.
set(layers platform core frontend dispatch world gamewindow mapeditor editors app)
# Folders that come before another in the list and still stay out of it: "folder:what it does not include".
set(apart world:dispatch editors:mapeditor)
# Headers of libraries that only one folder, or one file, includes: "header prefix:folder or file" (the prefix a
# regular expression). Of Qt's platform headers, the window system's reports are windowframe's (a window shown
# again leaves its minimised state as the window system reports one), the rest waylandstates'.
set(owned SDL:platform archive:platform QWebEngine:platform/movieview.cpp QtWebEngine:platform/movieview.cpp
  core/outgoingmessage:core wayland-:platform/waylandstates.cpp xdg-shell:platform/waylandstates.cpp
  "qpa/([^q]|q[^w]):platform/waylandstates.cpp" qpa/qw:platform/windowframe.cpp)

set(faults "")
set(looked 0)
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} rank)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h)
  foreach(source IN LISTS sources)
    math(EXPR looked "${looked} + 1")
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      # A path through a parent folder would name a layer's header without the layer's name in front.
      if(header MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND faults "${source} includes ${header} through a parent folder; name it from the tree's top")
      endif()
      if(header MATCHES "^([a-z]+)/")
        set(folder ${CMAKE_MATCH_1})
        list(FIND layers ${folder} other)
        if(other GREATER rank OR "${layer}:${folder}" IN_LIST apart)
          list(APPEND faults "${source} includes ${header}, of ${folder}/, which ${layer}/ does not use")
        endif()
      endif()
      foreach(entry IN LISTS owned)
        string(REPLACE ":" ";" entry ${entry})
        list(GET entry 0 prefix)
        list(GET entry 1 owner)
        if(header MATCHES "^${prefix}" AND NOT (source STREQUAL owner OR source MATCHES "^${owner}/"))
          list(APPEND faults "${source} includes ${header}, which only ${owner} includes")
        endif()
      endforeach()
    endforeach()
    if(NOT layer STREQUAL "core")
      file(STRINGS ${ROOT}/${source} uses REGEX "OutgoingMessage")
      foreach(line IN LISTS uses)
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "(^|[^A-Za-z0-9_])OutgoingMessage([^A-Za-z0-9_]|$)")
          list(APPEND faults "${source} builds an OutgoingMessage, which only core/messages does")
          break()
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

if(looked EQUAL 0)
  message(FATAL_ERROR "no sources under ${ROOT}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "${looked} sources keep to their layers")
