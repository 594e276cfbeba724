# Run as a test (cmake -DSOURCE_DIR=... -P CheckIncludeBoundaries.cmake): fails
# when the engine or the Flash player includes a header of the game
# (sources/), the shell (Classes/) or the platform layer (platform/), when a
# public engine header includes a header that is not public, when a public
# engine header includes a GL or EGL header, when the game includes a header
# of the social overlay (social/src), when the platform layer includes a
# header of the game, the overlay, the shell or the engine's internals, when
# one of the platform layer's rooms includes a room above it, when
# the game, the service client or the overlay includes a header of the shell,
# or when code outside the Flash player includes one of the player's internal
# headers.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/lib/swfplayer/PublicHeaders.cmake)

set(engine_public ${SOURCE_DIR}/lib/engine/include)
set(swfplayer_root ${SOURCE_DIR}/lib/swfplayer/src)
set(violations "")

# The quoted and angled includes of file, as "q:name" and "a:name" items.
function(read_includes file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(result "")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      list(APPEND result "q:${CMAKE_MATCH_1}")
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      list(APPEND result "a:${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Whether name is found beside file or below one of the folders.
function(resolves file name folders out)
  get_filename_component(dir ${file} DIRECTORY)
  foreach(folder IN LISTS dir folders)
    if(EXISTS ${folder}/${name})
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Quoted includes of the files below each of ROOTS that name a header of one
# of the FORBIDDEN folders: written with the folder's path from the top
# ("sources/Core/Application.h"), or found below the folder without being
# found beside the file or below one of the ALLOWED folders.
function(forbid_includes what)
  cmake_parse_arguments(ARG "" "" "ROOTS;ALLOWED;FORBIDDEN" ${ARGN})
  set(allowed "")
  foreach(folder IN LISTS ARG_ALLOWED)
    list(APPEND allowed ${SOURCE_DIR}/${folder})
  endforeach()
  foreach(root IN LISTS ARG_ROOTS)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${root}/*.h ${SOURCE_DIR}/${root}/*.cpp ${SOURCE_DIR}/${root}/*.c)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      read_includes(${file} includes)
      foreach(item IN LISTS includes)
        if(NOT item MATCHES "^q:(.*)")
          continue()
        endif()
        set(name ${CMAKE_MATCH_1})
        foreach(folder IN LISTS ARG_FORBIDDEN)
          if(name MATCHES "^${folder}/" AND EXISTS ${SOURCE_DIR}/${name})
            list(APPEND violations "${shown} includes \"${name}\" from ${folder}/ (${what})")
            break()
          endif()
          resolves(${file} ${name} "${allowed}" own)
          if(NOT own AND EXISTS ${SOURCE_DIR}/${folder}/${name})
            list(APPEND violations "${shown} includes \"${name}\" from ${folder}/ (${what})")
            break()
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# The engine and the Flash player include their own headers only, nothing of
# the game, the shell or the platform; the player's render handler sees the
# engine too.
forbid_includes("the engine stays below the game"
  ROOTS lib/engine
  ALLOWED lib/engine/include lib/engine/source
  FORBIDDEN sources Classes platform)
forbid_includes("the Flash player stays below the game"
  ROOTS lib/swfplayer/src/base lib/swfplayer/src/swfplayer
  ALLOWED lib/swfplayer/src
  FORBIDDEN sources Classes platform)
forbid_includes("the player's render handler sees the player and the engine alone"
  ROOTS lib/swfplayer/src/engine_render
  ALLOWED lib/swfplayer/src lib/engine/include lib/engine/source
  FORBIDDEN sources Classes platform)

# The game includes nothing of the social overlay, which builds on it.
forbid_includes("the overlay builds on the game, not under it"
  ROOTS sources online
  ALLOWED . sources
  FORBIDDEN social/src)

# The platform layer stands beneath the game: it includes its own headers,
# the GL ES extensions, FFmpeg's loader and the engine's public disk helper, nothing of the
# game, the overlay, the shell or the engine's implementation.
forbid_includes("the platform layer sees no layer above it and no engine internals"
  ROOTS platform
  ALLOWED . lib/glesext lib/avlibs lib/engine/include
  FORBIDDEN sources social/src social Classes lib/engine/source)

# The platform layer's rooms stand in layers: a room includes its own headers
# and those of the rooms listed after it, nothing of a room above it. The run
# loop is the bottom; the window (its GL surface and input), text, graphics
# (pictures, colours and the GL drawing kit) and the view and control kit
# build up on it; music, movies, sound, the network and the photo library sit
# beside one another on top, music on sound (its songs sound through the
# clocked device of a fixed-time run). Includes are written
# "platform/ROOM/Name.h".
set(platform_rooms
  "music:views sound graphics text window runloop"
  "movie:views graphics text window runloop"
  "views:graphics text window runloop"
  "graphics:text"
  "text:"
  "window:runloop"
  "net:runloop"
  "sound:runloop"
  "photos:"
  "runloop:")
function(check_platform_rooms)
  set(rooms "")
  foreach(entry IN LISTS platform_rooms)
    string(REGEX REPLACE ":.*" "" room "${entry}")
    list(APPEND rooms ${room})
  endforeach()
  file(GLOB entries RELATIVE ${SOURCE_DIR}/platform ${SOURCE_DIR}/platform/*)
  foreach(entry IN LISTS entries)
    if(NOT entry IN_LIST rooms)
      list(APPEND violations "platform/${entry} is not one of the platform layer's rooms")
    endif()
  endforeach()
  foreach(entry IN LISTS platform_rooms)
    string(REGEX REPLACE ":.*" "" room "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" below "${entry}")
    set(seen "sees no other room")
    if(below)
      set(seen "sees only ${below}")
    endif()
    string(REPLACE " " ";" below "${below}")
    file(GLOB_RECURSE files ${SOURCE_DIR}/platform/${room}/*.h ${SOURCE_DIR}/platform/${room}/*.cpp)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      read_includes(${file} includes)
      foreach(item IN LISTS includes)
        if(NOT item MATCHES "^q:platform/([^/]+)/")
          continue()
        endif()
        set(other ${CMAKE_MATCH_1})
        if(NOT other STREQUAL room AND NOT other IN_LIST below)
          string(REGEX REPLACE "^q:" "" name "${item}")
          list(APPEND violations "${shown} includes \"${name}\": the ${room} room ${seen}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_platform_rooms()

# Only the shell (and the program) see the shell.
forbid_includes("only the shell and the program see the shell"
  ROOTS sources online social/src
  ALLOWED . sources social/src lib/engine/include lib/swfplayer/src lib/glesext
  FORBIDDEN Classes)

# Public engine headers include public engine headers and no GL header, so
# that no GL header is reachable from the public surface.
file(GLOB_RECURSE public_headers ${engine_public}/*.h)
foreach(file IN LISTS public_headers)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  read_includes(${file} includes)
  foreach(item IN LISTS includes)
    if(item MATCHES "^a:((GLES|GLES2|GLES3|EGL|GL|KHR)/.*)")
      list(APPEND violations "${shown} includes the GL header <${CMAKE_MATCH_1}>")
    elseif(item MATCHES "^q:(.*)")
      resolves(${file} ${CMAKE_MATCH_1} "${engine_public}" public)
      if(NOT public)
        list(APPEND violations "${shown} includes \"${CMAKE_MATCH_1}\", which is not a public engine header")
      endif()
    endif()
  endforeach()
endforeach()

# Code outside the Flash player includes only the player's public headers;
# names are taken as written, relative to lib/swfplayer/src.
function(check_swfplayer_users)
  set(files "")
  foreach(folder IN LISTS swfplayer_users)
    file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
    list(APPEND files ${found})
  endforeach()
  foreach(file IN LISTS files)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    set(internal_user FALSE)
    foreach(pattern IN LISTS swfplayer_internal_users)
      string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${pattern}")
      string(REPLACE "*" "[^/]*" pattern "${pattern}")
      if(shown MATCHES "^${pattern}")
        set(internal_user TRUE)
      endif()
    endforeach()
    if(internal_user)
      continue()
    endif()
    read_includes(${file} includes)
    foreach(item IN LISTS includes)
      if(NOT item MATCHES "^q:((base|swfplayer)/.*)")
        continue()
      endif()
      set(name ${CMAKE_MATCH_1})
      if(EXISTS ${swfplayer_root}/${name} AND NOT name IN_LIST swfplayer_public_headers)
        list(APPEND violations "${shown} includes \"${name}\", which is internal to the Flash player")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_swfplayer_users()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Include boundaries broken:\n  ${text}")
endif()
message(STATUS "Include boundaries hold")
