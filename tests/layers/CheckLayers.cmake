# Fails when a source file includes a header from a layer above its own.
#   cmake -DROOT=<source tree> -P CheckLayers.cmake
# Layers, top to bottom: apps -> content -> game folders -> engine. A game
# folder uses only the game folders it builds on (kart is the bottom); nothing
# under engine/ includes a game header. Tests and benchmarks may use anything.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

set(game_folders kart input camera feedback items drivers race game ads)
# What each game folder may include besides itself and engine/.
set(allowed_kart "")
set(allowed_input kart)
set(allowed_camera kart input)
set(allowed_feedback kart)
set(allowed_items kart input)
set(allowed_drivers kart input)
set(allowed_race kart input items drivers)
set(allowed_game kart input camera feedback items drivers race ads)
set(allowed_ads "")
set(allowed_engine "")
set(allowed_content kart input camera feedback items drivers race game ads content)
set(allowed_apps kart input camera feedback items drivers race game ads content apps)

set(problems 0)
set(checked 0)
foreach(layer engine content apps ${game_folders})
  if(NOT IS_DIRECTORY ${ROOT}/${layer})
    continue()
  endif()
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.hpp ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.c)
  set(ok ${layer} ${allowed_${layer}})
  if(NOT layer STREQUAL "engine")
    list(APPEND ok engine)
  endif()
  foreach(source ${sources})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]+)/.*" "\\1" top "${line}")
      # Only the project's own folders are layers; other paths are libraries.
      if(NOT top IN_LIST game_folders AND NOT top STREQUAL "engine" AND NOT top STREQUAL "content"
         AND NOT top STREQUAL "apps")
        continue()
      endif()
      if(NOT top IN_LIST ok)
        file(RELATIVE_PATH rel ${ROOT} ${source})
        string(STRIP "${line}" shown)
        message(STATUS "layers: ${rel}: ${shown}: ${layer}/ may not include ${top}/ (allowed: ${ok})")
        math(EXPR problems "${problems} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "layers: ${problems} include(s) point up or across the layers (see above); "
                      "move the shared part down, or pass it in through an interface of the lower layer")
endif()
message(STATUS "layers: ${checked} files checked, no upward includes")
