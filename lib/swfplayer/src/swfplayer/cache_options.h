#pragma once

namespace swfplayer {

// What a definition writes into the movie's cache file; nothing asks for a
// cache in this system, so there is nothing to choose yet.
struct cache_options
{
};

} // namespace swfplayer
