#include "video/ITexture.h"

#include <atomic>

namespace engine {
namespace video {

namespace {
// Textures may be made on loader threads too.
std::atomic<u32> s_madeTextures{ 0 };
} // namespace

ITexture::ITexture(const c8* name) : Name(name ? name : ""), Serial(++s_madeTextures)
{
    // Only ASCII capitals: other bytes of UTF-8 names stay as they are.
    for (u32 i = 0; i < Name.size(); ++i) {
        if (Name[i] >= 'A' && Name[i] <= 'Z')
            Name[i] = c8(Name[i] + 32);
    }
}

} // namespace video
} // namespace engine
