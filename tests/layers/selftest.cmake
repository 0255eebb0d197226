# The layer check on small trees: each fault it must name, and a tree of allowed includes that it passes.
#   cmake -DCHECK=<check.cmake> -DWORK=<a folder to write trees in> -P selftest.cmake
cmake_minimum_required(VERSION 3.25)
set(cases
  # a file, what it includes (or, after "code ", a line it holds), what the check says of it ("" when it passes it)
  "core/a.cpp|platform/x.h|"
  "gamewindow/a.cpp|dispatch/x.h|"
  "gamewindow/a.cpp|world/x.h|"
  "app/a.cpp|editors/x.h|"
  "platform/a.cpp|SDL.h|"
  "platform/movieview.cpp|QWebEngineView|"
  "core/a.cpp|QString|"
  "core/a.h|dispatch/x.h|core/a.h includes dispatch/x.h, of dispatch/, which core/ does not use"
  "platform/a.cpp|core/x.h|platform/a.cpp includes core/x.h, of core/, which platform/ does not use"
  "dispatch/a.cpp|world/x.h|dispatch/a.cpp includes world/x.h, of world/, which dispatch/ does not use"
  "world/a.cpp|dispatch/x.h|world/a.cpp includes dispatch/x.h, of dispatch/, which world/ does not use"
  "editors/a.cpp|mapeditor/x.h|editors/a.cpp includes mapeditor/x.h, of mapeditor/, which editors/ does not use"
  "mapeditor/sub/a.cpp|editors/x.h|mapeditor/sub/a.cpp includes editors/x.h, of editors/, which mapeditor/ does"
  "core/a.cpp|SDL_mixer.h|core/a.cpp includes SDL_mixer.h, which only platform includes"
  "world/a.cpp|archive.h|world/a.cpp includes archive.h, which only platform includes"
  "platform/a.cpp|QWebEngineView|platform/a.cpp includes QWebEngineView, which only platform/movieview.cpp"
  "frontend/a.cpp|QtWebEngineWidgets/QWebEngineView|frontend/a.cpp includes QtWebEngineWidgets/QWebEngineView"
  "platform/waylandstates.cpp|wayland-client.h|"
  "platform/windowframe.cpp|qpa/qplatformnativeinterface.h|platform/windowframe.cpp includes qpa/qplatformnativeinterface.h"
  "core/a.cpp|core/outgoingmessage.h|"
  "core/a.cpp|code OutgoingMessage message{u\"attack\"}|"
  "world/a.cpp|code SendAttack()  // not through OutgoingMessage here|"
  "gamewindow/a.cpp|core/outgoingmessage.h|gamewindow/a.cpp includes core/outgoingmessage.h, which only core includes"
  "world/a.cpp|code OutgoingMessage message{u\"attack\"}|world/a.cpp builds an OutgoingMessage, which only core/"
  "editors/sub/a.h|code   OutgoingMessage(name).send()|editors/sub/a.h builds an OutgoingMessage, which only core/"
  "dispatch/a.cpp|../world/camera.h|dispatch/a.cpp includes ../world/camera.h through a parent folder"
  "core/sub/a.cpp|../../gamewindow/x.h|core/sub/a.cpp includes ../../gamewindow/x.h through a parent folder"
)
set(failures "")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 file)
  list(GET case 1 header)
  list(GET case 2 said)
  math(EXPR n "${n} + 1")
  set(tree ${WORK}/tree${n})
  file(REMOVE_RECURSE ${tree})
  # Every layer has a file that includes only what it may, so that the fault is the one case's alone.
  file(WRITE ${tree}/platform/p.h "#pragma once\n#include <QString>\n")
  file(WRITE ${tree}/app/main.cpp "#include \"editors/e.h\"\n  #  include \"platform/p.h\"\n")
  if(header MATCHES "^code ")
    string(SUBSTRING "${header}" 5 -1 code)
    file(WRITE ${tree}/${file} "// a comment\n${code}\n")
  elseif(header MATCHES "^[A-Za-z_]+(\\.h)?$" AND NOT header MATCHES "/")
    file(WRITE ${tree}/${file} "// a comment\n#include <${header}>\n")
  else()
    file(WRITE ${tree}/${file} "// a comment\n#include \"${header}\"  // why\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK} RESULT_VARIABLE code ERROR_VARIABLE err
    OUTPUT_VARIABLE out)
  string(REGEX REPLACE "[ \t\n]+" " " err "${err}")
  if(said STREQUAL "")
    if(NOT code EQUAL 0)
      list(APPEND failures "${file} including ${header} was refused: ${err}")
    endif()
  else()
    string(FIND "${err}" "${said}" at)
    if(code EQUAL 0 OR at EQUAL -1)
      list(APPEND failures "${file} including ${header} was not refused as \"${said}\": ${err}")
    endif()
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The layer check:\n  ${text}")
endif()
message(STATUS "${n} trees checked")
