#include "video/ITexture.h"

namespace engine {
namespace video {

ITexture::ITexture(const c8* name) : Name(name ? name : "")
{
    // Only ASCII capitals: other bytes of UTF-8 names stay as they are.
    for (u32 i = 0; i < Name.size(); ++i) {
        if (Name[i] >= 'A' && Name[i] <= 'Z')
            Name[i] = c8(Name[i] + 32);
    }
}

} // namespace video
} // namespace engine
