// One menu frame of an item carousel of 8 items on 7 slots: the
// carousel's update (touch input, turn states, the scene's animation pass,
// the camera) and its scene drawn on the recording driver (its records
// cleared after each frame), while turning without pause and while resting.
// Must reach: at most 50 µs a frame while turning; 0 heap allocations in a
// resting frame's update.

#include "CarouselSamples.h"
#include "Core/Application.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "HeapCounter.h"
#include "packkit/AnimatedModelWriter.h"
#include "packkit/CarouselDescriptorWriter.h"
#include "packkit/GmapWriter.h"
#include "support/ManualClock.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kItems = 8;
constexpr int kSlots = 7;
constexpr unsigned kFrameMs = 33;

void writeFiles()
{
    CarouselWheelClips(kSlots).write("wheel.bdae");
    CarouselCamera().write("camera.bdae");
    packkit::AnimatedModelWriter item;
    item.node("board").meshNode("deck", "board", "", 100).meshNode("lock", "board").meshNode("grip", "board", "mask");
    item.write("item.bdae");
    packkit::GmapWriter library;
    for (int i = 0; i < kItems; ++i)
        library.record().string("item.bdae").string("").string("item.bdae").string("item").int32(0);
    library.writeFile("library.gmap");
    packkit::CarouselDescriptorWriter descriptor;
    descriptor.cameraFile = "camera.bdae";
    descriptor.modelFile = descriptor.animationFile = "wheel.bdae";
    descriptor.writeFile("carousel.array");
}

// The carousel over a device without GL in a scratch folder.
struct Bench
{
    Bench()
    {
        device->createScene();
        Application::GetInstance().m_device = device;
        Application::s_videoDriver = device->getVideoDriver();
        writeFiles();
        carousel.reset(new SubSpinMenuFramework("carousel.array", "library.gmap"));
    }
    ~Bench()
    {
        carousel.reset();
        Application::GetInstance().m_device = nullptr;
        Application::s_videoDriver = nullptr;
        device->drop();
    }
    void update()
    {
        clock.Advance(kFrameMs);
        carousel->Update();
    }
    // The driver's records are cleared after each frame, as they grow with
    // the run.
    void draw()
    {
        device->getVideoDriver()->beginScene();
        carousel->m_spinMenu->Render();
        device->getVideoDriver()->endScene();
        device->driver()->clearRecords();
    }
    void frame()
    {
        update();
        draw();
    }

    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::ManualClock clock;
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    std::unique_ptr<SubSpinMenuFramework> carousel;
};

void BM_CarouselFrameTurning(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state) {
        if (bench.carousel->m_spinMenu->m_state == SpinMenu::STATE_IDLE)
            bench.carousel->m_spinMenu->RotateCW();
        bench.frame();
    }
}
BENCHMARK(BM_CarouselFrameTurning)->Unit(benchmark::kMicrosecond);

void BM_CarouselFrameResting(benchmark::State& state)
{
    Bench bench;
    bench.frame();
    long updateAllocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::heapAllocations();
        bench.update();
        updateAllocations += benchsupport::heapAllocations() - before;
        bench.draw();
    }
    state.counters["update_allocs_per_frame"] = double(updateAllocations) / double(state.iterations());
}
BENCHMARK(BM_CarouselFrameResting)->Unit(benchmark::kMicrosecond);

} // namespace
