// The overlay's chat screen with a long history, on the recording 2D layer
// (no GL) in the synthetic font: 2,000 messages of about 100 characters,
// the list at the newest. A frame of the chat view (buttons, tabs, the
// visible bubbles and pages) must stay within 0.11 ms here (a fifth of a
// 60 Hz frame on a phone about 30 times slower), and a new message (its
// layout and the list's new height) within 0.05 ms: neither may lay out
// the whole history.

#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixChatRoom.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "packkit/SyntheticFont.h"
#include "support/RecordingOverlayGraphics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 2000;
constexpr char kRoom[] = "1-alice@conference.test.localhost";

const char* const kWords[] = { "skate", "park", "tonight?", "kickflip", "over",  "the",   "rail",
                               "ok",    "see",  "you",      "at",       "eight", "great", "score!" };

// About `length` characters of words.
std::string Words(size_t length, size_t seed)
{
    std::string text;
    for (size_t i = seed; text.size() < length; ++i)
        text += std::string(text.empty() ? "" : " ") + kWords[i * 7 % (sizeof kWords / sizeof kWords[0])];
    return text;
}

// The overlay's side for one screen: every font the synthetic one, the
// sprite its glyphs, drawing recorded.
class Overlay : public orvix::OrvixStateHandler
{
public:
    Overlay()
    {
        const std::vector<uint8_t> bytes = packkit::SyntheticFont::Sprite();
        m_sprite.Load(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0, "synthetic");
        for (auto& font : m_fonts)
            font = std::make_unique<orvix::COrvixFont>(&m_sprite, false);
        graphics.calls.reserve(20000);
    }

    int PushOrvixState(orvix::OrvixState*) override { return 0; }
    int PopOrvixState(bool) override { return 0; }
    orvix::OrvixState* GetCurState() override { return nullptr; }
    void TerminateGame() override { }
    void ClearScreen() override { }
    orvix::COrvixFont* GetFont(int index) override { return m_fonts[size_t(index)].get(); }
    orvix::COrvixGraphics* GetGraphics() override { return &graphics; }
    orvix::COrvixASprite* GetASprite(int) override { return &m_sprite; }
    void DrawButton(orvix::_TouchRect) override { }
    void DrawImage(orvix::COrvixImage*, int, int, int) override { }

    testsupport::RecordingOverlayGraphics graphics;

private:
    orvix::COrvixASprite m_sprite;
    std::unique_ptr<orvix::COrvixFont> m_fonts[14];
};

struct ChatWithHistory
{
    ChatWithHistory() : chat(&overlay, new orvix::TavrixChatRoom(nullptr, kRoom, "1-alice", "alice"))
    {
        chat.OnChatRoomPresence(kRoom, "alice", 1);
        for (size_t i = 0; i < kMessages; ++i)
            Say(i);
    }
    void Say(size_t i)
    {
        const std::string body = "\\" + std::to_string(i % 8) + "\\" + Words(100, i);
        chat.OnChatRoomMessage(kRoom, i % 3 ? "bob" : "alice", body.c_str());
    }

    Overlay overlay;
    orvix::OrvixStateChat chat;
};

void BM_PaintChat(benchmark::State& state)
{
    ChatWithHistory view;
    for (auto _ : state) {
        view.overlay.graphics.clear();
        view.chat.Paint();
        benchmark::DoNotOptimize(view.overlay.graphics.calls.data());
    }
    state.counters["calls"] = static_cast<double>(view.overlay.graphics.calls.size());
    state.counters["scroll"] = view.chat.GetScroll();
}
BENCHMARK(BM_PaintChat)->Unit(benchmark::kMicrosecond);

// A message arrives: its layout, the list's new height and the jump to it.
void BM_NewMessage(benchmark::State& state)
{
    ChatWithHistory view;
    size_t i = kMessages;
    for (auto _ : state)
        view.Say(i++);
    state.counters["scroll_max"] = view.chat.GetScrollMax();
}
BENCHMARK(BM_NewMessage)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace
