// The overlay's text per frame, on the recording 2D layer (no GL), in the
// synthetic font: a chat view (60 messages of about 120 characters, each
// wrapped at 283 pixels and drawn as a page into the list's clip, lines
// outside it skipped) and a message body of 179 characters wrapped at 415.
// The phone is about 30 times slower than this machine and draws a 60 Hz
// frame in 16.7 ms, of which text may take a fifth: the chat view must stay
// within 0.11 ms here. Neither allocates (the shortening copy is the
// font's only allocation, and neither view shortens).

#include "HeapCounter.h"

#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "packkit/SyntheticFont.h"
#include "support/RecordingOverlayGraphics.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kMessages = 60;
constexpr int kChatWidth = 283;
constexpr int kBodyWidth = 415;

const char* const kWords[] = { "skate",
                               "park",
                               "tonight?",
                               "\xC3\xA9t\xC3\xA9",
                               "kickflip",
                               "over",
                               "the",
                               "rail",
                               "ok",
                               "see",
                               "you",
                               "at",
                               "eight",
                               "great",
                               "score!",
                               "\xE2\x82\xAC"
                               "5" };

// About `length` characters of words.
std::string Words(size_t length, size_t seed)
{
    std::string text;
    for (size_t i = seed; text.size() < length; ++i)
        text += std::string(text.empty() ? "" : " ") + kWords[i * 7 % (sizeof kWords / sizeof kWords[0])];
    return text;
}

struct TextViews
{
    TextViews()
    {
        const std::vector<uint8_t> bytes = packkit::SyntheticFont::Sprite();
        sprite.Load(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0, "synthetic");
        for (size_t i = 0; i < kMessages; ++i)
            messages.push_back(Words(120, i));
        body = Words(179, 3).substr(0, 179);
        g.calls.reserve(20000);
    }

    // The chat list: the newest message at the bottom of a 200-pixel list,
    // older ones above it, each laid out and drawn as a page.
    void Chat()
    {
        g.clear();
        g.SetClip(20, 50, 440, 200);
        int bottom = 250;
        for (size_t i = messages.size(); i-- > 0;) {
            const int lines = font.InitPage(messages[i].c_str(), kChatWidth);
            bottom -= lines * font.GetLineHeight() + 10;
            font.DrawPage(&g, messages[i].c_str(), 85, bottom, 20, 0);
        }
        g.ResetClip();
    }

    void Body()
    {
        g.clear();
        g.SetClip(30, 60, 415, 160);
        font.InitPage(body.c_str(), kBodyWidth);
        font.DrawPage(&g, body.c_str(), 30, 60, 20, 0);
        g.ResetClip();
    }

    orvix::COrvixASprite sprite;
    orvix::COrvixFont font{ &sprite, false };
    testsupport::RecordingOverlayGraphics g;
    std::vector<std::string> messages;
    std::string body;
};

template <void (TextViews::*View)()>
void BM_View(benchmark::State& state)
{
    TextViews views;
    (views.*View)();
    const long before = benchsupport::heapAllocations();
    for (auto _ : state) {
        (views.*View)();
        benchmark::DoNotOptimize(views.g.calls.data());
    }
    const long allocations = benchsupport::heapAllocations() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["glyphs"] = static_cast<double>(views.g.calls.size());
    if (allocations != 0)
        state.SkipWithError("a frame of text allocated");
}
BENCHMARK_TEMPLATE(BM_View, &TextViews::Chat)->Name("BM_ChatView")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_View, &TextViews::Body)->Name("BM_MessageBody")->Unit(benchmark::kMicrosecond);

} // namespace
