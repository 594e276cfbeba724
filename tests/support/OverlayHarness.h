#pragma once
// The social overlay in a test: its entry object over a scratch bundle of
// placeholder packs (OverlayPlaceholderPacks), a Documents folder, a
// scripted player service and, on first use, a chat server of its own
// (Prosody with the accounts alice "PassWord" and bob "bobpw"), named by the
// bundle's "oconf.bar", with the overlay's clock standing still until the
// test advances it, in a 320 x 480 GL context of its own.
//
//     testsupport::OverlayHarness overlay;
//     overlay.Open();                             // the first frame loads
//     auto& menu = overlay.Push("menu", orvix::OrvixState::STATE_MENU);
//     overlay.Tap(20, 259);                       // the back button
//     EXPECT_EQ(overlay.State(), (std::vector<int>{ 4 }));
//
// Taps and frames are in the overlay's 480 x 320 landscape coordinates.
// Spy screens (OverlaySpyScreen, OverlaySpyPopup) log into log. The
// harness restores the screen factory and the 2D layer's maker when it
// goes; the process reset after each test clears the watchdog's counts.

#include "NEW_STYLE_Game/ScreenFactory.h"
#include "platform/window/EglOffscreenContext.h"
#include "support/OrvixTestClock.h"
#include "support/OverlayPlaceholderPacks.h"
#include "support/OverlaySpyScreen.h"
#include "support/RecordingOverlayGraphics.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedPlayerService.h"
#include "support/XmppTestServer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvix {
class COrvix;
}

namespace testsupport {

class OverlayHarness
{
public:
    struct Options
    {
        // Packs and "oconf.bar" in the bundle; false leaves it empty.
        bool packs = true;
        // The 2D layer records (RecordingOverlayGraphics) instead of drawing.
        bool recordDrawing = false;
        int language = 0;
    };
    // A click fires this many frames after the frame of its release.
    static constexpr int kClickFrames = 6;

    OverlayHarness();
    explicit OverlayHarness(Options options);
    ~OverlayHarness();
    OverlayHarness(const OverlayHarness&) = delete;
    OverlayHarness& operator=(const OverlayHarness&) = delete;

    // Makes the entry object and runs its first frame (the loading and the
    // login screen).
    orvix::COrvix& Open();
    // Makes it without running a frame.
    orvix::COrvix& Create();
    orvix::COrvix& overlay() { return *m_overlay; }
    // Deletes the entry object, as the game view does when it ends.
    void Close();

    // One frame; whether the overlay has ended.
    bool Frame();
    // n frames, fewer when the overlay ends; whether it has ended.
    bool Frames(int n);
    // Frames until done holds, in real time (at most 5 s), for answers of
    // the servers; false when it never did.
    bool FramesUntil(const std::function<bool()>& done);

    // The finger at an overlay point, down or up, from the next frame on.
    void Touch(int x, int y, bool down);
    // Down for a frame, up for a frame, then the frames a click waits.
    void Tap(int x, int y);

    // The stack's State() ids, bottom first.
    std::vector<int> State() const;
    // The screens on the stack, bottom first, as OverlaySpyScreen describes them.
    std::vector<std::string> Screens() const;
    // A spy pushed on the stack (it observes the service, as a screen made
    // by another does).
    OverlaySpyScreen& Push(const std::string& name, int state, bool busy = false);
    // A spy made by the factory for that kind.
    void UseSpy(orvix::ScreenKind kind, const std::string& name, int state);
    // The invitation pop-up: OverlaySpyPopup.
    void UseSpyPopup();

    // The RGBA colour at an overlay pixel, read back.
    std::array<uint8_t, 4> PixelAt(int x, int y) const;
    // The menu frame drawn at an overlay pixel (read back), or -1.
    int MenuFrameAt(int x, int y) const;
    // With recordDrawing: the 2D layer, and the frames of the sprite drawn
    // since it was last cleared, in order.
    RecordingOverlayGraphics& Recording();
    std::vector<int> FramesDrawn(OverlayPlaceholderPacks::Sprite sprite = OverlayPlaceholderPacks::MENU);
    // Where the menu sprite's frame was drawn since then, in order.
    std::vector<std::pair<int, int>> PlacesDrawn(int frame);

    // The chat server, started on first use.
    XmppTestServer& ChatServer();
    // Logs the overlay's chat in (the screens' chat component) and waits
    // until a spy screen hears of it; false when none did.
    bool LogInChat(const std::string& user, const std::string& password);

    OverlayLog log;
    ScratchFolder bundle;
    ScratchFolder documents;
    ScriptedPlayerService service;
    OrvixTestClock clock;

private:
    Options m_options;
    platform::EglOffscreenContext m_context;
    std::unique_ptr<XmppTestServer> m_chat;
    std::unique_ptr<orvix::COrvix> m_overlay;
};

} // namespace testsupport
