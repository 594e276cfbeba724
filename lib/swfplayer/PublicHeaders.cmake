# The Flash player's public surface, read by cmake/CheckIncludeBoundaries.cmake
# (the build.IncludeBoundaries test). Code outside the player, in the folders
# of swfplayer_users, may include only the headers listed in
# swfplayer_public_headers (names as written in includes, relative to
# lib/swfplayer/src); everything else below base/ and swfplayer/ is the
# player's own. A header joins the list when the game needs it; a new test
# area of the player is named tests/swf_* or tests/as_*, or joins
# swfplayer_internal_users.

set(swfplayer_public_headers
  # Allocation, file and font hooks that the host supplies, and the pool its
  # allocation hooks keep freed blocks in; the log callback.
  base/tu_types.h
  base/block_pool.h
  base/tu_file.h
  swfplayer/swfplayer_host.h
  swfplayer/log.h
  # Strings and text handed across.
  base/tu_string.h
  base/utf8.h
  # Handles.
  swfplayer/ref_counted.h
  swfplayer/smart_ptr.h
  swfplayer/weak_ptr.h
  # The player, the context players share, display instances, script values
  # and calls into the game.
  swfplayer/player.h
  swfplayer/player_context.h
  swfplayer/character.h
  swfplayer/sprite_instance.h
  swfplayer/as_value.h
  swfplayer/as_object.h
  swfplayer/fn_call.h
  # The renderer interface the game implements.
  swfplayer/render_handler.h
  swfplayer/bitmap_info.h
  # Value types.
  swfplayer/matrix.h
  swfplayer/point.h
  swfplayer/cxform.h
  swfplayer/rect.h
  swfplayer/rgba.h
  # The bitmap filter a glyph preload names.
  swfplayer/filter.h
  # The clock behind frame timing and Date, which a fixed-time run replaces.
  base/tu_timer.h)

# Code outside the player: the game, its menus, the shell, the service client,
# the social overlay, the platform layer, the program, and the tests.
set(swfplayer_users sources lib/swfplayer/src/menufx Classes online social platform main tests)

# Of those, what sees the player's internals: the menu layer, which hosts the
# player (its glyph sources, atlases, text fields and registries), its tests
# and those of the menus' glyph preloading (the main menu's command among
# them), the main menu's screen test (which reads a button's touch frame by
# its label and its caption's filters), the menus' label check (which reads
# a text field's laid-out lines),
# the player's own test areas and their support, shared among them in
# tests/support/swfplayer, and the triangulator run with its bridge bound set
# (benchmarks and fuzz targets are not checked).
set(swfplayer_internal_users
  lib/swfplayer/src/menufx/*
  tests/menu_host/*
  tests/menu_base/*
  tests/main_menu/MainMenuGlyphsTest.*
  tests/main_menu/MainMenuScreensTest.*
  tests/swf_*
  tests/as_*
  tests/as2_*
  tests/support/swfplayer/*
  tests/support/RecordingRenderHandler.*
  tests/support/RecordingSoundHandler.*
  tests/support/SwfAllocCounter.*
  tests/support/BoundedEarClip.*
  tests/support/LabelFit.*)
