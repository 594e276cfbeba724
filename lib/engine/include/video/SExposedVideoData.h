#pragma once
// Platform handles a driver may expose; all null in this system.

namespace engine {
namespace video {

struct SExposedVideoData
{
    void* Display = nullptr;
    void* Context = nullptr;
    void* Surface = nullptr;
};

} // namespace video
} // namespace engine
