# Compiler options shared by every target of the project.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The test build stops at a warning, compiler's or linker's: the file warned
# about yields no object, so every later build stops there too until it is
# fixed. A check of the build's log would pass again once that file was
# built, as Ninja compiles only what changed.
if(SKATE_TESTS)
  add_compile_options(-Werror)
  add_link_options(-Wl,--fatal-warnings)
endif()

# Tests, benchmarks and fuzz targets link the system's area libraries shared,
# so that each of their some 170 programs links its own sources against one
# copy of the system instead of copying the whole game into itself. The
# program ./run.sh builds stays one static binary. Every program is then
# linked with undefined symbols of its shared libraries reported (the GNU
# linker's default for programs), so a library that calls into one it must
# not know still fails to link. Nothing static goes into a shared library, so
# every other target keeps the compiler's default position-independent
# executable code, which the precompiled test header must match.
# A changed shared library is read again by the programs that load it, so
# they are not linked again for a change inside it.
# They link with mold where it is installed: the GNU linker spent three times
# its CPU time on them, a large part of a cold build on a small machine.
# Without mold, relative relocations are packed (RELR): the sanitizers give
# each library about a million pointers to relocate at load, and every test
# process loads them all, so packing them makes the libraries a quarter
# smaller and each start shorter. Debian's mold cannot pack them in a way
# glibc accepts (no GLIBC_ABI_DT_RELR version), and links far faster.
if(SKATE_TESTS OR SKATE_FUZZ)
  set(SKATE_LIBRARY_KIND SHARED)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  find_program(SKATE_MOLD mold)
  if(SKATE_MOLD)
    # mold returns while a child of its own still finishes the output, so
    # without --no-fork the build would start the next job early and nobody
    # would be charged for the link's CPU time.
    add_link_options(-fuse-ld=mold -Wl,--no-fork)
  else()
    add_link_options(-Wl,-z,pack-relative-relocs)
  endif()
else()
  set(SKATE_LIBRARY_KIND STATIC)
endif()

# Debug information: "lines" gives line tables only (-g1), which is all a
# sanitizer's or a debugger's stack trace needs (every function, inlined ones
# too, with file and line) at a fifth less compile time for the tests;
# "full" (-g) adds the types and locals a debugger shows. The sanitized
# builds take line tables unless told otherwise.
if(SKATE_SANITIZE OR SKATE_FUZZ)
  set(debug_info_default lines)
else()
  set(debug_info_default full)
endif()
set(SKATE_DEBUG_INFO ${debug_info_default} CACHE STRING
  "Debug information of the Debug and RelWithDebInfo builds: lines or full")
set_property(CACHE SKATE_DEBUG_INFO PROPERTY STRINGS lines full)
if(SKATE_DEBUG_INFO STREQUAL "lines")
  foreach(language C CXX)
    foreach(config DEBUG RELWITHDEBINFO)
      string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${language}_FLAGS_${config}
        "${CMAKE_${language}_FLAGS_${config}}")
    endforeach()
  endforeach()
elseif(NOT SKATE_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "SKATE_DEBUG_INFO must be lines or full, not ${SKATE_DEBUG_INFO}")
endif()

# Debug information compressed in objects and programs: a smaller build
# folder (objects a sixth smaller with line tables, a third with full
# information) at no measurable CPU time.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

if(SKATE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Optimisation of the sanitized Debug build's system: its libraries and
# program (the tools take -Og, tools/CMakeLists.txt). The tests spend most of
# their CPU time in them: at -O1 the suite takes a seventh less CPU time for a
# tenth more compile time of the libraries, less in sum (docs/building.md has
# the figures); -O1 makes no sibling calls, so a sanitizer's stack trace keeps
# every frame. The folders of test sources (tests, fuzz seed runners,
# benchmarks) stay at -O0 through skate_keep_test_sources_unoptimized(): they
# are mostly GoogleTest's macros, dear to optimise and cheap to run.
set(SKATE_SANITIZE_OPTIMIZATION 1 CACHE STRING
  "Optimisation level of the sanitized Debug build's libraries and program: 0, g or 1")
set_property(CACHE SKATE_SANITIZE_OPTIMIZATION PROPERTY STRINGS 0 g 1)
if(NOT SKATE_SANITIZE_OPTIMIZATION MATCHES "^(0|g|1)$")
  message(FATAL_ERROR "SKATE_SANITIZE_OPTIMIZATION must be 0, g or 1, not ${SKATE_SANITIZE_OPTIMIZATION}")
endif()
set(skate_optimization $<$<CONFIG:Debug>:-O${SKATE_SANITIZE_OPTIMIZATION}>)
if(SKATE_SANITIZE)
  add_compile_options(${skate_optimization})
endif()
# Taking the option out, rather than adding -O0 after it, leaves the test
# sources' command lines as they are in the unoptimised build, so they share
# its compiler cache.
function(skate_keep_test_sources_unoptimized)
  get_directory_property(options COMPILE_OPTIONS)
  list(REMOVE_ITEM options ${skate_optimization})
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

if(SKATE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SKATE_FUZZ needs clang (./fuzz.sh selects it)")
  endif()
  # Library code is instrumented for coverage; only the fuzz executables link
  # libFuzzer's main.
  # Undefined behaviour stops the run like a crash, so the input is kept.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
