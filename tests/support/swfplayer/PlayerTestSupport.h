#pragma once
// Shared pieces of the player tests: movies written in memory and served by
// the player's file opener, which counts what it opens and closes; a
// recording render handler; and the player's hooks put back after each test.

#include "support/swfplayer/SwfMovieTestSupport.h"
#include "packkit/SwfAssetTags.h"
#include "packkit/SwfTimeline.h"
#include "packkit/SwfWriter.h"
#include "support/MemoryFile.h"
#include "support/RecordingRenderHandler.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/render.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace swfplayertest {

// Files by exact path; each open gets a file of its own over the bytes.
class MemoryOpener
{
public:
    MemoryOpener()
    {
        s_active = this;
        swfplayer::register_file_opener_callback(open);
    }
    ~MemoryOpener()
    {
        swfplayer::register_file_opener_callback(nullptr);
        s_active = nullptr;
    }

    void add(const std::string& path, std::vector<uint8_t> bytes) { m_files[path] = std::move(bytes); }
    // A path the opener answers with a file in the error state.
    void add_broken(const std::string& path) { m_broken.push_back(path); }

    // The paths asked for, in order, found or not.
    const std::vector<std::string>& requests() const { return m_requests; }
    int opens() const { return int(m_open.size()); }
    int closes() const
    {
        int count = 0;
        for (const auto& file : m_open)
            count += file->closes();
        return count;
    }

private:
    static swfplayer::tu_file* open(const char* path)
    {
        MemoryOpener* self = s_active;
        self->m_requests.push_back(path);
        for (const std::string& broken : self->m_broken) {
            if (broken == path)
                return new swfplayer::tu_file("/nonexistent/swf_player_test/missing.swf", "rb");
        }
        auto found = self->m_files.find(path);
        if (found == self->m_files.end())
            return nullptr;
        self->m_open.push_back(std::make_unique<testsupport::MemoryFile>(found->second));
        return self->m_open.back()->new_file();
    }

    static inline MemoryOpener* s_active = nullptr;
    std::map<std::string, std::vector<uint8_t>> m_files;
    std::vector<std::string> m_broken;
    std::vector<std::string> m_requests;
    std::vector<std::unique_ptr<testsupport::MemoryFile>> m_open;
};

class PlayerFixture : public swfmovie::MovieTest
{
protected:
    PlayerFixture() { swfplayer::set_render_handler(&m_renderer); }
    ~PlayerFixture() override
    {
        swfplayer::set_render_handler(nullptr);
        swfplayer::register_texture_loader_callback(nullptr);
    }
    // The render calls whose text starts with prefix.
    std::vector<std::string> calls_starting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : m_renderer.calls()) {
            if (call.compare(0, prefix.size(), prefix) == 0)
                found.push_back(call);
        }
        return found;
    }
    static swfplayer::sprite_instance* root_clip(swfplayer::root* r)
    {
        return static_cast<swfplayer::sprite_instance*>(r->get_root_movie());
    }

    MemoryOpener m_opener;
    testsupport::RecordingRenderHandler m_renderer;
};

// A movie of the given frames (400 x 400 twips, 30 a second), version 8.
inline std::vector<uint8_t> movie(packkit::SwfWriter& w, uint16_t frames = 1, bool compressed = false)
{
    w.frame({ 0, 400, 0, 400 }, 0x1E00, frames);
    return w.end().finish(8, compressed);
}

// The zlib data of a 32-bit lossless bitmap of one colour.
inline std::vector<uint8_t> solid_argb(int width, int height, std::vector<uint8_t> argb)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < width * height; ++i)
        data.insert(data.end(), argb.begin(), argb.end());
    return data;
}

} // namespace swfplayertest
