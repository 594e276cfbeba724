#pragma once
// One Flash movie of the game's menus, and the one-time set-up of the Flash
// player library behind every such movie.
//
// The wrapper keeps the library's set-up and the movie's file and clock;
// loading and playing movies come with the Flash player's movie loader, so
// until then Load refuses every file and Find finds nothing.

#include <string>

namespace engine {
namespace video {
class IVideoDriver;
}
} // namespace engine

namespace swfplayer {
class character;
class player_context;
} // namespace swfplayer

class RenderFX
{
public:
    struct InitializationParameters
    {
        engine::video::IVideoDriver* videoDriver = nullptr;
        void* textureLoader = nullptr;
        int glyphCacheWidth = 0;
        int glyphCacheHeight = 0;
        int bitmapGlyphCacheWidth = 0;
        int bitmapGlyphCacheHeight = 0;
        bool flag = false;
    };

    // Receives the commands of a movie.
    class EventListener
    {
    public:
        virtual ~EventListener() = default;
    };

    static bool Initialize(const InitializationParameters& params);
    static void Finalize();
    static bool IsInitialized() { return s_initialized; }
    static const InitializationParameters& GetParameters() { return s_params; }
    // Makes the engine textures of every bitmap of the context's movies.
    static void ForceTexturesToVRAM(bool force, swfplayer::player_context* context);

    RenderFX() = default;
    virtual ~RenderFX() = default;
    RenderFX(const RenderFX&) = delete;
    RenderFX& operator=(const RenderFX&) = delete;

    // False when the movie cannot be loaded.
    bool Load(const char* file, swfplayer::player_context* context);
    // Advances the movie by `ms` milliseconds.
    void Update(int ms, bool flag);
    // The character at a dotted instance path, or null.
    swfplayer::character* Find(const char* path);

    const std::string& GetFile() const { return m_file; }
    int GetTime() const { return m_timeMs; }

    // The movie's "_root", kept by its owner after loading.
    swfplayer::character* m_root = nullptr;

private:
    std::string m_file;
    int m_timeMs = 0;

    static bool s_initialized;
    static InitializationParameters s_params;
};
