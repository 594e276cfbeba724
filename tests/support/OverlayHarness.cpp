/*
 * Runs a whole overlay against a local service, scratch folders and an offscreen GL context, and
 * lets a test drive and inspect it. The constructor sets the process-wide hooks, Create or Open
 * then makes the overlay, and frames, touches and pushed screens act on it until Close. Spy
 * screens write to the shared log, which the chat login also watches. Drawing is checked either by
 * reading framebuffer pixels or, with recordDrawing, from the recorded calls.
 */
#include "support/OverlayHarness.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "System/CGLImage.h"
#include "System/COrvixASprite.h"
#include "online/TavrixSereverConfig.h"
#include "support/DemoAccount.h"
#include "support/LeakCheckPins.h"
#include "support/OrvixServiceSetup.h"
#include "support/OverlaySpyPopup.h"
#include "support/SocketPump.h"
#include "support/XmppTestServer.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace testsupport {

namespace {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 480;

std::unique_ptr<orvix::COrvixGraphics> MakeRecordingGraphics()
{
    return std::make_unique<RecordingOverlayGraphics>();
}

} // namespace

OverlayHarness::OverlayHarness() : OverlayHarness(Options()) { }

OverlayHarness::OverlayHarness(Options options) : m_options(options)
{
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failure here is
    // reported and construction goes on.
    EXPECT_TRUE(m_context.create(kFrameWidth, kFrameHeight)) << m_context.lastError();
    pinLoadedLibraries();
    OpenOrvixService(service.port(), bundle);
    if (options.packs) {
        WriteLocalServiceConfiguration(bundle.path());
        OverlayPlaceholderPacks::Write(bundle);
    } else {
        // OpenOrvixService has just written this file, so a bundle without packs has to lose it
        // again.
        std::filesystem::remove(bundle.file(TavrixSereverConfig::kBundleFileName));
    }
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    if (options.recordDrawing)
        orvix::COrvix::SetGraphicsMaker(MakeRecordingGraphics);
}

OverlayHarness::~OverlayHarness()
{
    // The overlay goes first, while its context, service and folders are still in place. The
    // factory is reset because the makers set by UseSpy and UseSpyPopup capture this harness.
    Close();
    orvix::COrvix::SetGraphicsMaker(nullptr);
    orvix::ScreenFactory::Reset();
    orvix::TavrixChatClient::SetPortOverride(0);
    CloseOrvixService();
    FileSystemIPhone::setDocumentsPath(nullptr);
}

orvix::COrvix& OverlayHarness::Create()
{
    // Another context may have become current since the last call, so creating, updating and
    // destroying the overlay each select this one first.
    m_context.makeCurrent();
    m_overlay = std::make_unique<orvix::COrvix>(m_options.language, nullptr, false);
    return *m_overlay;
}

orvix::COrvix& OverlayHarness::Open()
{
    Create();
    Frame();
    return *m_overlay;
}

void OverlayHarness::Close()
{
    if (!m_overlay)
        return;
    m_context.makeCurrent();
    m_overlay.reset();
}

bool OverlayHarness::Frame()
{
    m_context.makeCurrent();
    return m_overlay->Update();
}

// Stops at the first frame that reports the end, so fewer than n may run; returns false for n = 0.
bool OverlayHarness::Frames(int n)
{
    bool ended = false;
    for (int i = 0; i < n && !ended; ++i)
        ended = Frame();
    return ended;
}

bool OverlayHarness::FramesUntil(const std::function<bool()>& done)
{
    bool ended = false;
    const bool held = PumpWhile([&] { return !done() && !ended; }, [&] { ended = Frame(); });
    // The wait also stops when the overlay ends, so done() is asked again to tell success from an
    // early end.
    return held && done();
}

void OverlayHarness::Touch(int x, int y, bool down)
{
    // The touchpad's turn, undone: overlay (x, y) from a portrait view point.
    const bool right = orvix::ovq_isLandscapeRight;
    // Overlay (100, 50) becomes view point (270, 100), or (50, 380) in landscape right.
    const float viewX = right ? float(y) : float(kFrameWidth - y);
    const float viewY = right ? float(kFrameHeight - x) : float(x);
    m_overlay->handleTouch(viewX, viewY, down);
}

// Down and up each get a frame of their own, so the overlay never sees both within one update. The
// further kClickFrames let the click take effect.
void OverlayHarness::Tap(int x, int y)
{
    Touch(x, y, true);
    Frame();
    Touch(x, y, false);
    Frame();
    Frames(kClickFrames);
}

std::vector<int> OverlayHarness::State() const
{
    std::vector<int> ids;
    // Stack slots count from 1, so the depth itself is the last valid slot.
    for (int slot = 1; slot <= m_overlay->GetStackDepth(); ++slot)
        ids.push_back(m_overlay->GetStateAt(slot)->State());
    return ids;
}

std::vector<std::string> OverlayHarness::Screens() const
{
    std::vector<std::string> screens;
    for (int slot = 1; slot <= m_overlay->GetStackDepth(); ++slot)
        screens.push_back(OverlaySpyScreen::Describe(m_overlay->GetStateAt(slot)));
    return screens;
}

OverlaySpyScreen& OverlayHarness::Push(const std::string& name, int state, bool busy)
{
    auto* spy = new OverlaySpyScreen(m_overlay.get(), name, state, log);
    // Set before the push, so the screen is already busy if the overlay asks during it.
    spy->busy = busy;
    EXPECT_EQ(m_overlay->PushOrvixState(spy), 1) << name;
    return *spy;
}

void OverlayHarness::UseSpy(orvix::ScreenKind kind, const std::string& name, int state)
{
    // The name and state are copied into the maker, but the log is reached through this harness;
    // each call makes a new spy.
    orvix::ScreenFactory::Set(kind, [this, name, state](orvix::OrvixStateHandler* handler, const orvix::ScreenArgs&) {
        return new OverlaySpyScreen(handler, name, state, log);
    });
}

void OverlayHarness::UseSpyPopup()
{
    orvix::ScreenFactory::Set(orvix::ScreenKind::ChatInvitation,
                              [this](orvix::OrvixStateHandler* handler, const orvix::ScreenArgs& args) {
                                  return new OverlaySpyPopup(handler, args.below, log);
                              });
}

std::array<uint8_t, 4> OverlayHarness::PixelAt(int x, int y) const
{
    // Overlay (x, y) lies on framebuffer pixel (320 - y, x) from the top
    // left, or (y, 480 - x) in landscape right; GL counts rows from the bottom.
    const bool right = orvix::ovq_isLandscapeRight;
    // Pixel indices end at 319 and 479, hence the extra 1 that Touch does not subtract. Overlay
    // (100, 50) is column 269, 100 from the top, so GL row 379; in landscape right it is column
    // 50, row 100.
    const int column = right ? y : kFrameWidth - 1 - y;
    const int fromTop = right ? kFrameHeight - 1 - x : x;
    std::array<uint8_t, 4> pixel = {};
    glReadPixels(column, kFrameHeight - 1 - fromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

int OverlayHarness::MenuFrameAt(int x, int y) const
{
    const std::array<uint8_t, 4> pixel = PixelAt(x, y);
    return OverlayPlaceholderPacks::FrameOfColour(OverlayPlaceholderPacks::MENU, pixel[0], pixel[1], pixel[2]);
}

RecordingOverlayGraphics& OverlayHarness::Recording()
{
    auto* recording = dynamic_cast<RecordingOverlayGraphics*>(m_overlay->GetGraphics());
    EXPECT_NE(recording, nullptr) << "the harness was made without recordDrawing";
    // A failed expectation does not stop the test, so an empty recorder is returned in place of a
    // null reference.
    static RecordingOverlayGraphics s_none;
    return recording ? *recording : s_none;
}

std::vector<int> OverlayHarness::FramesDrawn(OverlayPlaceholderPacks::Sprite sprite)
{
    const orvix::COrvixImage* atlas = m_overlay->GetASprite(sprite)->GetImage();
    std::vector<int> frames;
    // Regions drawn from other images are skipped by comparing image pointers; a frame drawn twice
    // is listed twice.
    for (const RecordingOverlayGraphics::Call& call : Recording().Regions())
        if (call.image == atlas)
            frames.push_back(OverlayPlaceholderPacks::FrameOfRegion(call.srcX, call.srcY));
    return frames;
}

std::vector<std::pair<int, int>> OverlayHarness::PlacesDrawn(int frame)
{
    const orvix::COrvixImage* atlas = m_overlay->GetASprite(OverlayPlaceholderPacks::MENU)->GetImage();
    std::vector<std::pair<int, int>> places;
    for (const RecordingOverlayGraphics::Call& call : Recording().Regions())
        if (call.image == atlas && OverlayPlaceholderPacks::FrameOfRegion(call.srcX, call.srcY) == frame)
            places.emplace_back(call.x, call.y);
    return places;
}

XmppTestServer& OverlayHarness::ChatServer()
{
    // Made on first use and kept for later calls. Both accounts exist before the server starts,
    // and the client is pointed at its port only afterwards.
    if (!m_chat) {
        m_chat = std::make_unique<XmppTestServer>();
        EXPECT_TRUE(m_chat->Register("alice", "PassWord")) << m_chat->error();
        EXPECT_TRUE(m_chat->Register("bob", "bobpw")) << m_chat->error();
        EXPECT_TRUE(m_chat->Start()) << m_chat->error();
        orvix::TavrixChatClient::SetPortOverride(m_chat->port());
    }
    return *m_chat;
}

bool OverlayHarness::LogInChat(const std::string& user, const std::string& password)
{
    // The server must be up and its port set before Login is called.
    ChatServer();
    if (!orvix::OrvixState::m_gl_chat || !orvix::OrvixState::m_gl_chat->Login(user.c_str(), password.c_str()))
        return false;
    // Only lines logged from here on count, so the "chat connected" of an earlier login cannot end
    // the wait.
    const size_t from = log.size();
    return FramesUntil([&] {
        return std::any_of(log.begin() + long(from), log.end(), [](const std::string& line) {
            // The suffix is 15 characters long with its leading space, so whatever name comes
            // before it in the line matches.
            return line.size() >= 15 && line.compare(line.size() - 15, 15, " chat connected") == 0;
        });
    });
}

} // namespace testsupport
