// The entry object: construction, the first frame's loading, the frame, the
// drawing slots and destruction.
#include "NEW_STYLE_Game/COrvix.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixInvitationPopup.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/CIPhoneSocket.h"
#include "Core/Logs.h"
#include "Online/PN_API.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/COrvixGraphicsGL.h"
#include "System/COrvixMemoryStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"
#include "System/COrvixTouchpad.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace orvix {

COrvix* g_pOrvixInstance = nullptr;
CGLImage* g_pAvatarImage = nullptr;

namespace {

const char* const kResPack = "ovq_res.pak";
const char* const kSpriteNames[COrvix::kSpriteCount] = { "menu", "flag" };
// Character spacing of fonts 1 to 14.
constexpr int szFontCharSpace[COrvix::kFontCount] = { -2, 0, 0, 0, 0, 0, 0, -4, 0, 0, 0, -3, 0, 0 };

// Shared by all entry objects and read once in each one's Initialize, so it must be set before the
// first frame to have an effect.
COrvix::GraphicsMaker s_graphicsMaker = nullptr;

std::unique_ptr<COrvixGraphics> MakeGraphics()
{
    if (s_graphicsMaker)
        return s_graphicsMaker();
    return std::make_unique<COrvixGraphicsGL>();
}

} // namespace

// A null device becomes an empty string, which GetDeviceText turns back into null.
COrvix::COrvix(int language, const char* device, bool menuFlag)
    : m_language(language), m_device(device ? device : ""), m_menuFlag(menuFlag)
{
    g_pOrvixInstance = this;
    m_popped.reserve(kStackSlots);
    CIPhoneSocket::Startup();
    setStatusBarOrientation();
    // Stays up until Initialize has finished loading, or until the destructor if no frame ever
    // ran.
    DisplayIndicator(true);
    checkLocal();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

COrvix::~COrvix()
{
    // Closed before its first frame: the indicator is still up.
    if (!m_graphics)
        DisplayIndicator(false);
    delete g_pAvatarImage;
    g_pAvatarImage = nullptr;
    m_advert.picture.reset();
    // The shared pointers to the manager, the strings and the atlas list are each cleared here
    // because their targets die with this object.
    COrvixMemoryStream::SetResourceManager(nullptr);
    m_resFile.reset();
    m_resourceManager.reset();
    m_display.reset();
    m_graphics.reset();
    for (auto& font : m_fonts)
        font.reset();
    m_touchpad.reset();
    SetStringManager(nullptr);
    m_strings.reset();
    for (auto& sprite : m_sprites)
        sprite.reset();
    // Comes after the sprites are gone, so the list is still set while they are destroyed.
    COrvixASprite::SetAtlasList(nullptr);
    // Popped screens are no longer reached through the stack, so they go separately. All screens
    // are deleted after the graphics, fonts, strings and sprites, so their destructors must not
    // use these.
    PopOrvixStateAction();
    for (OrvixState*& state : m_stack) {
        delete state;
        state = nullptr;
    }
    delete m_pendingInvitation;
    // Null once ShowPendingDisconnect has pushed the screen, so the loop above and this line do
    // not both delete it.
    delete m_pendingDisconnect;
    CIPhoneSocket::Clearup();
    resetStatusBarOrientation();
    // Another entry object made in the meantime keeps its place.
    if (g_pOrvixInstance == this)
        g_pOrvixInstance = nullptr;
}

void COrvix::SetGraphicsMaker(GraphicsMaker maker)
{
    s_graphicsMaker = maker;
}

void COrvix::handleTouch(float x, float y, bool down)
{
    // Press, lift at (12, 10) and press at (200, 40) within one frame: the lift is kept here,
    // while the fields below hold the new press. A second lift before the frame replaces the
    // first.
    if (m_touchDown && !down) {
        m_lifted = true;
        m_liftX = x;
        m_liftY = y;
    }
    m_touchX = x;
    m_touchY = y;
    m_touchDown = down;
}

void COrvix::SetOrientation(int orientation)
{
    ovqSetOrientation(orientation);
}

// Loading ---------------------------------------------------------------------

void COrvix::Initialize()
{
    InitMacPathForOVQ();
    m_display = std::make_unique<COrvixDisplay>();
    m_display->InitializeScreen();
    m_graphics = MakeGraphics();
    m_display->SetMode(DISPLAY_LANDSCAPE);
    // Reads the display's mode, so it must follow SetMode.
    UpdateOrientation();

    m_resourceManager = std::make_unique<COrvixResourceManager>();
    COrvixMemoryStream::SetResourceManager(m_resourceManager.get());
    // Set before LoadSprites, so that the atlases the sprites load are shared.
    COrvixASprite::SetAtlasList(&m_atlases);
    m_resFile = std::make_unique<COrvixResFile>();
    // One file object serves two packs in turn: the font pack is closed once the fonts are loaded,
    // while the picture pack opened next stays registered until the end.
    if (m_resFile->Open("ovq_font.pak"))
        m_resourceManager->AddResFile(m_resFile.get());
    InitFont();
    m_resourceManager->RemoveResFile(m_resFile.get());
    m_resFile->Close();
    std::string damage;
    if (m_resFile->Open(kResPack)) {
        m_resourceManager->AddResFile(m_resFile.get());
    } else {
        // The refusal is copied out before the file object goes.
        damage = m_resFile->GetRefusal();
        m_resFile.reset();
    }

    m_touchpad = std::make_unique<COrvixTouchpad>();
    LoadSprites();
    ReportUnpaintedSprites(damage);
    LoadStrings();
    DisplayIndicator(false);
    // Without a login screen the stack stays empty, and Update ends the overlay in this same
    // frame.
    if (OrvixState* login = ScreenFactory::Create(ScreenKind::Login, this))
        PushOrvixState(login);
}

void COrvix::InitFont()
{
    // Names count from 1 and slots from 0: "font8" lands in m_fonts[7] with spacing -4.
    for (int i = 1; i <= kFontCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "font%d", i);
        m_fonts[i - 1] = std::make_unique<COrvixFont>();
        m_fonts[i - 1]->Load(name, "font");
        m_fonts[i - 1]->SetCharSpacing(szFontCharSpace[i - 1]);
    }
}

void COrvix::LoadSprites()
{
    for (int i = 0; i < kSpriteCount; ++i)
        m_sprites[i] = std::make_unique<COrvixASprite>(kSpriteNames[i], nullptr, 1, false);
}

// A damaged pack leaves the screens without their pictures: it is named
// once, with its refusal or the first sprite it could not give.
void COrvix::ReportUnpaintedSprites(std::string damage) const
{
    // Stops at the first damage found; when the pack itself was refused, no sprite is asked.
    for (int i = 0; i < kSpriteCount && damage.empty(); ++i)
        if (!m_sprites[i]->CanPaint())
            damage = std::string("its sprite \"") + kSpriteNames[i] + "\" cannot be read";
    if (!damage.empty())
        Logs::errorf("\"%s\" is damaged: %s; the overlay shows without its pictures, its buttons as plain boxes",
                     kResPack, damage.c_str());
}

void COrvix::LoadStrings()
{
    m_strings = std::make_unique<StringManager>();
    m_strings->setCurrentSlot(m_language);
    SetStringManager(m_strings.get());
    // Local to this method, so it has to leave the manager before it is destroyed on return. The
    // strings' load runs even when the pack did not open.
    COrvixResFile pack;
    const bool open = pack.Open("ovq_str.pak");
    if (open)
        m_resourceManager->AddResFile(&pack);
    m_strings->load();
    if (open)
        m_resourceManager->RemoveResFile(&pack);
}

void COrvix::SetupScreen(DisplayMode mode)
{
    // The size follows the display mode, but the renderer's viewport does not.
    m_screenWidth = kScreenSize[mode].width;
    m_screenHeight = kScreenSize[mode].height;
    m_renderer.InvertAspect(this, nullptr);
    m_renderer.InvertAspect(this, nullptr);
}

void COrvix::UpdateOrientation()
{
    SetupScreen(m_display->GetDisplayMode());
}

// The frame -----------------------------------------------------------------------

bool COrvix::Update()
{
    // A null m_graphics marks the first frame.
    if (!m_graphics)
        Initialize();
    // Taken before the empty-stack check and whether or not a screen will use it, so the touchpad
    // sees a sample in each frame.
    const _event event = TakeTouchEvent();
    if (m_pendingPop) {
        PopOrvixStateAction();
        // The top has changed, so the waiting pop-up is given the screen that remains, which is
        // null when the stack is empty.
        if (m_pendingInvitation)
            m_pendingInvitation->SetLastState(GetCurState());
    }
    // From here to the pending screens the top is known to exist, and both of their methods rely
    // on it. The ending frame paints nothing.
    if (!GetCurState()) {
        TerminateGame();
        PN_DEBUG_FINALIZE();
        return m_exit;
    }
    ShowPendingInvitation();
    ShowPendingDisconnect();
    if (OrvixState* top = GetCurState())
        top->UpdateAnimation();
    // Fetched again because UpdateAnimation may have pushed or popped: the event must go to the
    // screen that is on top now, or to none.
    OrvixState* top = GetCurState();
    if (top && OrvixState::ReachesScreens(event))
        top->HandleEvent(event);
    Paint();
    return m_exit;
}

_event COrvix::TakeTouchEvent()
{
    // Read as one sample, a lift and the press after it would be the old
    // touch held on: a spent touch would swallow the new one whole, and
    // controls that act on a press alone would miss it.
    if (m_lifted && m_touchDown)
        m_touchpad->Update(m_liftX, m_liftY, false);
    else
        m_touchpad->Update(m_touchX, m_touchY, m_touchDown);
    // The lift is handed over once. In the example at handleTouch, this frame reports (12, 10)
    // lifted and the next one (200, 40) pressed.
    m_lifted = false;
    _event event{};
    m_touchpad->SetTouchEvent(event);
    return event;
}

void COrvix::ShowPendingInvitation()
{
    OrvixInvitationPopup* popup = m_pendingInvitation;
    const OrvixState* top = GetCurState();
    // A pop-up already in the stack (waiting beneath a chat screen) is asked
    // when it comes back to the top, not pushed again.
    if (!popup || top->State() == OrvixState::STATE_CHAT_INVITATION || top->IsProcess() || IsHeld(popup))
        return;
    // Zero counts as not pushed: the pop-up stays pending and is tried again next frame. After a
    // successful push m_pendingInvitation still points to it, and IsHeld keeps it from being
    // pushed twice.
    if (PushOrvixState(popup) == 0)
        return;
    popup->CancelRequest();
    popup->RegisterOnlineObject();
}

void COrvix::ShowPendingDisconnect()
{
    OrvixStateDisconnect* screen = m_pendingDisconnect;
    // Runs after the invitation, so it may cover a pop-up pushed in this very frame.
    if (!screen || GetCurState()->State() == OrvixState::STATE_DISCONNECT)
        return;
    // Drawn over the screen on top now: the one it was made over may have
    // left the stack since.
    screen->SetUnderlyingState(GetCurState());
    // Once pushed, the stack owns the screen. A failed push leaves it pending for the next frame.
    if (PushOrvixState(screen) != 0)
        m_pendingDisconnect = nullptr;
}

void COrvix::Paint()
{
    m_graphics->BeginDraw2D(320, 480);
    // Drops the clip a screen left behind, which would otherwise cut this frame's drawing.
    m_graphics->ResetClip();
    // HandleEvent may have popped the last screen; the frame is then begun and ended with nothing
    // drawn.
    if (OrvixState* top = GetCurState())
        top->PaintScreen();
    m_graphics->EndDraw2D();
}

// Drawing slots -------------------------------------------------------------------

void COrvix::ClearScreen()
{
    // Covers the landscape screen whatever clip was set before. Clip and colour are not restored,
    // so a screen sets its own again after clearing.
    m_graphics->SetClip(0, 0, 480, 320);
    m_graphics->m_color = 0xFF000000;
    m_graphics->FillRect(0, 0, 480, 320);
}

COrvixFont* COrvix::GetFont(int index)
{
    // Indexes count from 0, so GetFont(0) gives "font1". Null comes back outside 0 to 13 and
    // before the first frame has loaded the fonts.
    return index >= 0 && index < kFontCount ? m_fonts[index].get() : nullptr;
}

COrvixASprite* COrvix::GetASprite(int index)
{
    return index >= 0 && index < kSpriteCount ? m_sprites[index].get() : nullptr;
}

void COrvix::DrawButton(_TouchRect rect)
{
    // The colour stays set after the box is drawn.
    m_graphics->m_color = 0xFF0000FF;
    m_graphics->FillRect(rect.x, rect.y, rect.width, rect.height);
}

void COrvix::DrawImage(COrvixImage* image, int x, int y, int anchor)
{
    m_graphics->DrawImage(image, x, y, anchor);
}

} // namespace orvix
