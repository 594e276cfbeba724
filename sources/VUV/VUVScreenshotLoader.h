#pragma once
// Reads the selected game's screenshot on a thread of its own, with a
// buffer of its own, so the cover pages keep turning while a pack is read.
// The thread touches no entry: it reads from a copy of where the pack lies
// and hands the picture back; the main thread takes it (collect) and puts it
// into the entry. One read at a time; the destructor waits for a running one.

#include "VUV/VUVGame.h"
#include "VUV/VUVScratchBuffer.h"

#include <atomic>
#include <thread>

namespace vuv {

class VUVScreenshotLoader
{
public:
    struct Result
    {
        VUVGame* game = nullptr;
        VUVImageRef shot;
    };

    VUVScreenshotLoader() = default;
    ~VUVScreenshotLoader();
    VUVScreenshotLoader(const VUVScreenshotLoader&) = delete;
    VUVScreenshotLoader& operator=(const VUVScreenshotLoader&) = delete;

    // Main thread. Starts reading the game's screenshot; false while a read runs.
    bool start(VUVGame& game);
    // A read was started and not yet collected.
    bool isBusy() const { return m_thread.joinable(); }
    // Main thread. True, with the result, once the read has ended.
    bool collect(Result& result);

private:
    VUVScratchBuffer m_buffer;
    std::thread m_thread;
    Result m_result;
    std::atomic<bool> m_done{ false };
};

} // namespace vuv
