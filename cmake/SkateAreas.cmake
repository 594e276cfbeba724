# Helpers that turn the folders of the layout into targets, so that adding a
# source, test, benchmark or fuzz target needs no edit of a CMakeLists file.

# An area's sources parse the same heavy headers (the engine's core types,
# Bullet, the player's base, the standard library) again for every source,
# which is most of a library source's compile time at -O0 with the
# sanitizers: so a library's sources compile together, this many in one
# translation unit (0: one by one). Eight takes a library a fraction of the
# CPU time of compiling its sources one by one and keeps a one-file change's
# rebuild short.
set(SKATE_BATCH_SIZE 8 CACHE STRING "Sources of a library compiled in one translation unit (0: one by one)")

# skate_batch_sources(OUT var PREFIX path SIZE n [BASE folder] [ALONE source...]
#                     SOURCES source...)
# Sets OUT to translation units PREFIX_batch0.cpp, ... of the build tree
# that include up to SIZE of the C++ SOURCES each, in their order, followed by
# the ALONE sources and those that are not C++, which compile on their own.
# A batch includes its sources by their path relative to BASE (an include
# folder of its target) or, without BASE, to the batch's own folder: never by
# an absolute path, so that the compiler cache shares batches between
# checkouts. A batch is written again only when its list changes.
function(skate_batch_sources)
  cmake_parse_arguments(ARG "" "OUT;PREFIX;SIZE;BASE" "ALONE;SOURCES" ${ARGN})
  get_filename_component(batch_folder ${ARG_PREFIX} DIRECTORY)
  set(base ${ARG_BASE})
  if(NOT base)
    set(base ${batch_folder})
  endif()
  set(result "")
  set(position 0)
  foreach(source IN LISTS ARG_SOURCES)
    if(ARG_SIZE LESS 2 OR source IN_LIST ARG_ALONE OR NOT source MATCHES "\\.cpp$")
      list(APPEND result ${source})
      continue()
    endif()
    file(RELATIVE_PATH relative ${base} ${source})
    math(EXPR index "${position} / ${ARG_SIZE}")
    string(APPEND batch_${index} "#include \"${relative}\"\n")
    math(EXPR position "${position} + 1")
  endforeach()
  if(position GREATER 0)
    math(EXPR last "(${position} - 1) / ${ARG_SIZE}")
    foreach(index RANGE ${last})
      set(batch ${ARG_PREFIX}_batch${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${batch_${index}}" @ONLY)
      list(APPEND result ${batch})
    endforeach()
  endif()
  set(${ARG_OUT} ${result} PARENT_SCOPE)
endfunction()

# skate_batch_library_sources(TARGET OUT [ALONE source...] SOURCES source...)
# Sets OUT to TARGET's sources in batches of SKATE_BATCH_SIZE (in the build
# tree's batches/ folder). A source with a using-directive at file scope is
# batched only with sources that have the very same directives, in batches of
# their own (TARGET_using0, ...): a directive reaches the sources after it in
# its batch, where a call could quietly pick an overload it brings in, but
# those sources bring the same names in themselves. A source whose directives
# no other source shares compiles on its own, as the ALONE sources do.
function(skate_batch_library_sources target out)
  cmake_parse_arguments(ARG "" "" "ALONE;SOURCES" ${ARGN})
  set(plain "")
  set(keys "")
  foreach(source IN LISTS ARG_SOURCES)
    file(STRINGS ${source} directives REGEX "^using namespace ")
    if(NOT directives OR source IN_LIST ARG_ALONE)
      list(APPEND plain ${source})
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${directives}" key)
    if(NOT key IN_LIST keys)
      list(APPEND keys ${key})
    endif()
    list(APPEND group_${key} ${source})
  endforeach()
  set(prefix ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
  skate_batch_sources(OUT result PREFIX ${prefix} SIZE ${SKATE_BATCH_SIZE} ALONE ${ARG_ALONE} SOURCES ${plain})
  set(index 0)
  foreach(key IN LISTS keys)
    list(LENGTH group_${key} count)
    if(count EQUAL 1)
      list(APPEND result ${group_${key}})
      continue()
    endif()
    skate_batch_sources(OUT grouped PREFIX ${prefix}_using${index} SIZE ${SKATE_BATCH_SIZE} SOURCES ${group_${key}})
    list(APPEND result ${grouped})
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# skate_add_area_library(NAME DIRS dir... [EXCLUDE file...] [ALONE file...]
#                        INCLUDE dir... [PRIVATE_INCLUDE dir] LINK lib...
#                        [PRIVATE_LINK lib...])
# A library of every .cpp/.c below DIRS but the EXCLUDE files (an interface
# library while the area has no sources yet), static or shared as
# SKATE_LIBRARY_KIND says, its sources compiled in batches
# (skate_batch_library_sources; the ALONE files on their own). INCLUDE is what users of the library see (folders
# of the sources, or absolute paths such as skate_folder_include_root's);
# PRIVATE_INCLUDE only the library's own sources. PRIVATE_LINK is linked
# without its include folders reaching the library's users.
function(skate_add_area_library name)
  cmake_parse_arguments(ARG "" "PRIVATE_INCLUDE" "DIRS;EXCLUDE;ALONE;INCLUDE;LINK;PRIVATE_LINK" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  set(includes "")
  foreach(dir IN LISTS ARG_INCLUDE)
    if(IS_ABSOLUTE ${dir})
      list(APPEND includes ${dir})
    else()
      list(APPEND includes ${PROJECT_SOURCE_DIR}/${dir})
    endif()
  endforeach()
  if(sources)
    list(TRANSFORM ARG_ALONE PREPEND ${PROJECT_SOURCE_DIR}/)
    skate_batch_library_sources(${name} batched ALONE ${ARG_ALONE} SOURCES ${sources})
    add_library(${name} ${SKATE_LIBRARY_KIND} ${batched})
    target_include_directories(${name} PUBLIC ${includes})
    if(ARG_PRIVATE_INCLUDE)
      target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/${ARG_PRIVATE_INCLUDE})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    if(ARG_PRIVATE_LINK)
      target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINK})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARG_LINK} ${ARG_PRIVATE_LINK})
  endif()
endfunction()

# skate_folder_include_root(FOLDER OUT)
# Sets OUT to a folder of the build tree holding one link, FOLDER, to the
# source folder of that name: the include root of a library whose headers
# are included with their folder's name ("platform/views/View.h"), so that it
# publishes that folder and nothing else of the repository.
function(skate_folder_include_root folder out)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The environment every test runs in: headless EGL, silent OpenAL, the plain
# log, offscreen SDL, no desktop session (so that no link opens a browser), and sanitizers
# that stop at the first report. The leak check does not follow the
# dynamic TLS of libraries loaded at run time: the GL driver's blocks, once
# its threads run, leave entries the checker misreads, and it then dies at
# exit ("Tracer caught signal 11") after every test has passed. Mesa's
# software GL draws the tests' small pictures in the drawing thread
# (LP_NUM_THREADS=0): its render threads, one a core, cost more CPU time to
# start and to hand work to than they save on them.
# Mesa compiles each shader variant with LLVM in every process that draws
# (nearly a third of an overlay test's CPU time): its shader cache, shared by
# every test process and kept in the build folder (never in $HOME), compiles
# each variant once a build folder; its programs are LLVM's own output for the
# same shader, so pictures do not change with or without it.
# AddressSanitizer's quarantine keeps freed blocks poisoned, 256 MB of them
# by default; with Mesa's drawing, which allocates and frees on every draw,
# that many fresh pages cost another quarter of its CPU time in page faults
# and shadow fills. 16 MB still holds a block freed many thousands of
# allocations ago, so a use after free in a test stays a report.
set(SKATE_TEST_SHADER_CACHE ${PROJECT_BINARY_DIR}/mesa-shader-cache)
file(MAKE_DIRECTORY ${SKATE_TEST_SHADER_CACHE})
set(SKATE_TEST_ENVIRONMENT
  "EGL_PLATFORM=surfaceless"
  "LP_NUM_THREADS=0"
  "DISPLAY="
  "WAYLAND_DISPLAY="
  "ALSOFT_DRIVERS=null"
  "SKATE_LOG="
  "SDL_VIDEODRIVER=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:quarantine_size_mb=16"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "MESA_SHADER_CACHE_DISABLE=false"
  "MESA_SHADER_CACHE_DIR=${SKATE_TEST_SHADER_CACHE}"
  "SKATE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

# Seconds any one test may take: a hang fails its test instead of stalling
# the whole run.
set(SKATE_TEST_TIMEOUT 120)
