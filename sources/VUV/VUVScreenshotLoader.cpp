/*
 * Runs one read at a time on a worker thread; the thread stays joinable, and the loader busy,
 * until collect joins it.
 */
#include "VUV/VUVScreenshotLoader.h"

namespace vuv {

VUVScreenshotLoader::~VUVScreenshotLoader()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool VUVScreenshotLoader::start(VUVGame& game)
{
    if (m_thread.joinable())
        return false;
    m_done = false;
    m_result = Result{ &game, nullptr };
    m_thread = std::thread([this, place = game.packPlace()] {
        m_result.shot = VUVGame::readScreenshot(place, m_buffer);
        // Pairs with the acquire in collect, so seeing true there also means seeing the finished
        // picture.
        m_done.store(true, std::memory_order_release);
    });
    return true;
}

bool VUVScreenshotLoader::collect(Result& result)
{
    if (!m_thread.joinable() || !m_done.load(std::memory_order_acquire))
        return false;
    m_thread.join();
    result = std::move(m_result);
    m_result = Result();
    return true;
}

} // namespace vuv
