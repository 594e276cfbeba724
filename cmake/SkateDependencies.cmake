# The Debian packages the system is built on, grouped by the area that uses
# them. run.sh and test.sh install every one of them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(CURL REQUIRED)
pkg_check_modules(GLES1 REQUIRED IMPORTED_TARGET glesv1_cm egl)
pkg_check_modules(GLOOX REQUIRED IMPORTED_TARGET gloox)
# The music folder's songs (libsndfile) and the logo movie (FFmpeg's
# demuxers, decoders and scaler; the sample pack's movie writer encodes with
# the same libraries). FFmpeg is loaded at run time (avlibs), so only its
# headers are used here.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FFMPEG REQUIRED libavformat libavcodec libswscale libavutil)

add_library(skate_deps_engine INTERFACE)
add_library(Skate::deps_engine ALIAS skate_deps_engine)
target_link_libraries(skate_deps_engine INTERFACE
  PkgConfig::GLES1 PNG::PNG JPEG::JPEG ZLIB::ZLIB)

add_library(skate_deps_swfplayer INTERFACE)
add_library(Skate::deps_swfplayer ALIAS skate_deps_swfplayer)
target_link_libraries(skate_deps_swfplayer INTERFACE
  PkgConfig::GLES1 Freetype::Freetype ZLIB::ZLIB)

add_library(skate_deps_platform INTERFACE)
add_library(Skate::deps_platform ALIAS skate_deps_platform)
target_include_directories(skate_deps_platform INTERFACE ${OPENAL_INCLUDE_DIR})
target_link_libraries(skate_deps_platform INTERFACE
  PkgConfig::GLES1 SDL2::SDL2 PNG::PNG CURL::libcurl ${OPENAL_LIBRARY} Freetype::Freetype Threads::Threads
  PkgConfig::SNDFILE ${CMAKE_DL_LIBS})

add_library(skate_deps_avlibs INTERFACE)
add_library(Skate::deps_avlibs ALIAS skate_deps_avlibs)
target_include_directories(skate_deps_avlibs INTERFACE ${FFMPEG_INCLUDE_DIRS})
target_link_libraries(skate_deps_avlibs INTERFACE ${CMAKE_DL_LIBS})

add_library(skate_deps_game INTERFACE)
add_library(Skate::deps_game ALIAS skate_deps_game)
target_include_directories(skate_deps_game INTERFACE ${OPENAL_INCLUDE_DIR} ${BULLET_INCLUDE_DIRS})
target_link_libraries(skate_deps_game INTERFACE
  ${OPENAL_LIBRARY} ${BULLET_LIBRARIES} PkgConfig::GLOOX ZLIB::ZLIB Threads::Threads)
