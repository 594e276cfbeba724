#pragma once
// Shared pieces of the movie tests: a player with the tag loaders
// registered, and movies read from bytes the test wrote.

#include "support/swfplayer/AsCoreTestSupport.h"
#include "packkit/SwfWriter.h"
#include "support/MemoryFile.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/tag_loader_registry.h"

#include <memory>
#include <vector>

namespace swfmovie {

class MovieTest : public ascore::PlayerTest
{
protected:
    MovieTest() { swfplayer::ensure_loaders_registered(); }
    ~MovieTest() override { swfplayer::clears_tag_loaders(); }

    // Reads bytes into a new definition; the file is m_file.
    swfplayer::smart_ptr<swfplayer::movie_def_impl> read(const std::vector<uint8_t>& bytes)
    {
        m_file = std::make_unique<testsupport::MemoryFile>(bytes);
        swfplayer::smart_ptr<swfplayer::movie_def_impl> movie = new swfplayer::movie_def_impl(player(), 0, 0);
        movie->read(m_file->new_file());
        return movie;
    }

    static bool logged(const std::string& text) { return ascore::LogRecorder::contains(text); }
    static int count_logged(const std::string& text)
    {
        int count = 0;
        for (const std::string& line : ascore::LogRecorder::lines())
            count += line.find(text) != std::string::npos;
        return count;
    }

    std::unique_ptr<testsupport::MemoryFile> m_file;
};

// The bytes of a one-action block that pushes nothing: a Pop, then End.
inline std::vector<uint8_t> action_block(uint8_t first_code = 0x17)
{
    return { first_code, 0x00 };
}

} // namespace swfmovie
