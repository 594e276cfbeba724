#pragma once
// A texture handle of the player. The base class is also the placeholder
// that stands in for a bitmap when no render handler is installed: size
// 0 x 0, no pixels, every operation harmless. A concrete bitmap makes its
// device texture lazily, in layout().

#include "swfplayer/ref_counted.h"

namespace engine {
namespace video {
class ITexture;
} // namespace video
} // namespace engine

namespace swfplayer {

class bitmap_info : public ref_counted
{
public:
    // 0 to 7; a concrete bitmap maps it to a device filter.
    typedef int filter_mode;

    virtual void layout() { }
    virtual void activate() { }
    virtual void set_writable() { }
    // Writable pixels, or null.
    virtual unsigned char* lock() { return nullptr; }
    virtual void unlock() { }
    // Replaces the device texture.
    virtual void set_texture(engine::video::ITexture* /*texture*/) { }
    virtual int get_width() const { return 0; }
    virtual int get_height() const { return 0; }
    virtual void set_min_filter(filter_mode /*mode*/) { }
    virtual void set_mag_filter(filter_mode /*mode*/) { }
};

} // namespace swfplayer
