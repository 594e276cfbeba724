// Raising stick-move events, the HUD's busiest event, to 20 receivers: the
// cost of one raise, and that steady delivery does not allocate.

#include "EventManager/EventManager.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/IEventReceiver.h"
#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kReceivers = 20;

class StickReader : public IEventReceiver
{
public:
    void onEvent(const IEvent* event, const EventManager*) override
    {
        const auto* stick = static_cast<const EvStickMove*>(event);
        m_sum += stick->m_magnitude;
        benchmark::DoNotOptimize(m_sum);
    }

    float m_sum = 0.0f;
};

// Some receivers also hear other ids, as the skater, the camera and the pad
// handler do, so the id map holds more than one list.
void AttachAll(EventManager& bus, std::vector<StickReader>& receivers)
{
    for (StickReader& receiver : receivers) {
        bus.attach(EV_STICK_MOVE, &receiver);
        bus.attach(EV_STICK_RELEASED, &receiver);
        bus.attach(EV_VIRTUAL_BUTTON, &receiver);
    }
}

void BM_RaiseStickMove(benchmark::State& state)
{
    EventManager bus;
    std::vector<StickReader> receivers(kReceivers);
    AttachAll(bus, receivers);
    bus.raise(EvStickMove(0.0f, 0.0f)); // applies the attaches
    const long before = benchsupport::heapAllocations();
    float angle = 0.0f;
    for (auto _ : state) {
        bus.raise(EvStickMove(angle, 1.0f));
        angle += 0.01f;
    }
    const long allocations = benchsupport::heapAllocations() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0)
        state.SkipWithError("a raise allocated");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaiseStickMove);

// A raise with one pending request: the application of requests is included.
void BM_RaiseAfterAttachDetach(benchmark::State& state)
{
    EventManager bus;
    std::vector<StickReader> receivers(kReceivers);
    StickReader extra;
    AttachAll(bus, receivers);
    bool attached = false;
    for (auto _ : state) {
        attached ? bus.detach(EV_STICK_MOVE, &extra) : bus.attach(EV_STICK_MOVE, &extra);
        attached = !attached;
        bus.raise(EvStickMove(0.0f, 1.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaiseAfterAttachDetach);

// An id nobody hears.
void BM_RaiseUnheard(benchmark::State& state)
{
    EventManager bus;
    std::vector<StickReader> receivers(kReceivers);
    AttachAll(bus, receivers);
    for (auto _ : state)
        bus.raise(EvTrickBail());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaiseUnheard);

} // namespace
