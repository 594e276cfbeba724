#include "swfplayer/filter_engine.h"

namespace swfplayer {

filter_engine* filter_engine::s_instance = nullptr;

} // namespace swfplayer
