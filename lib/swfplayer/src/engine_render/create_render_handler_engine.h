#pragma once
// The player's renderer over the engine's video driver: what the menu layer
// creates once at start, installs with set_render_handler and deletes at
// shut-down.

namespace swfplayer {

class render_handler;

// driver is the engine's video driver (grabbed for the handler's life).
render_handler* create_render_handler_engine(void* driver);

} // namespace swfplayer
