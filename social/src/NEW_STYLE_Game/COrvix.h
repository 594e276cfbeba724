#pragma once
// The social overlay's entry object. The game view makes one when the
// player opens the overlay, forwards its touches (handleTouch), runs one
// Update per display frame and deletes it once Update returns true.
//
// It owns everything the overlay draws with (display, 2D layer, resource
// packs, 14 fonts, the sprites "menu" and "flag", string tables, touch
// adapter), the stack of screens and the two screens waiting to be shown:
// the chat-invitation pop-up and the disconnect screen. Loading waits for
// the first Update, so the activity indicator shows until then.
//
// Stack: up to 19 screens. A pop lowers the top at once; the popped screen
// is deleted at the start of the next frame (a screen may pop itself and
// finish its handler), several pops together. A frame: touch event, the
// deferred deletions, the pending pop-up (over an idle top that is not a
// pop-up) and disconnect screen (over any top but a disconnect screen), the
// top screen's UpdateAnimation and HandleEvent, each fetched afresh, then
// only the top screen is painted. An empty stack ends the overlay.
//
// COrvix.cpp holds construction, loading, the frame and the drawing slots;
// COrvix_Stack.cpp the screen stack (push, pop and look-ups).

#include "Gles/COrvixGlRenderer.h"
#include "NEW_STYLE_Game/OrvixAdvert.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "System/COrvixDisplay.h"
#include "System/OverlayAtlasList.h"

#include <memory>
#include <string>
#include <vector>

namespace orvix {

class CGLImage;
class COrvixResFile;
class COrvixResourceManager;
class COrvixTouchpad;
class OrvixInvitationPopup;
class OrvixStateDisconnect;
class StringManager;
struct _event;

class COrvix : public OrvixStateHandler
{
public:
    static constexpr int kStackSlots = 20; // slot 0 stays empty
    static constexpr int kFontCount = 14;
    static constexpr int kSpriteCount = 2;
    // The 2D layer Initialize makes; the GL one unless set (tests record).
    using GraphicsMaker = std::unique_ptr<COrvixGraphics> (*)();

    // language: the string-table slot 0 to 5; device: the login's "d" text
    // (null from the game); menuFlag: shows the main menu's leaderboard.
    // Starts the socket layer, turns the status bar, shows the activity
    // indicator; loads nothing.
    COrvix(int language, const char* device, bool menuFlag);
    ~COrvix() override;
    COrvix(const COrvix&) = delete;
    COrvix& operator=(const COrvix&) = delete;

    // The game view's calls.
    void SetInviteToPlay(bool invite) { m_inviteToPlay = invite; }
    // The touch in portrait view points; the last one before a frame counts,
    // except that a lift which a new press followed is not lost: that frame
    // hands over the lift and the next the press. Only stored: read by
    // Update in the view's next frame.
    void handleTouch(float x, float y, bool down);
    // 1: landscape right; 0: landscape left.
    void SetOrientation(int orientation);
    // One frame; true once the overlay has ended.
    bool Update();

    // OrvixStateHandler.
    int PushOrvixState(OrvixState* state) override;
    int PopOrvixState(bool switchState) override;
    OrvixState* GetCurState() override { return m_stack[m_top]; }
    void TerminateGame() override { m_exit = true; }
    void ClearScreen() override;
    COrvixFont* GetFont(int index) override;
    COrvixGraphics* GetGraphics() override { return m_graphics.get(); }
    COrvixASprite* GetASprite(int index) override;
    void DrawButton(_TouchRect rect) override;
    void DrawImage(COrvixImage* image, int x, int y, int anchor) override;

    // The first chat screen in the stack, bottom up; null when none is open.
    OrvixState* GetChatState() const;
    // The screens on the stack, bottom up (1 to GetStackDepth()).
    int GetStackDepth() const { return m_top; }
    OrvixState* GetStateAt(int slot) const;
    // Atlases loaded by the sprites, shared by name.
    CGLImage* GetImageByName(const char* name) const { return m_atlases.GetImageByName(name); }

    // Read by the screens.
    int GetLanguage() const { return m_language; }
    const char* GetDeviceText() const { return m_device.empty() ? nullptr : m_device.c_str(); }
    bool GetMenuFlag() const { return m_menuFlag; }
    bool GetInviteToPlay() const { return m_inviteToPlay; }
    OrvixAdvert& Advert() { return m_advert; }
    // The screens waiting to be shown; the entry object deletes what is left
    // of them at the end.
    OrvixInvitationPopup* GetPendingInvitation() const { return m_pendingInvitation; }
    void SetPendingInvitation(OrvixInvitationPopup* popup) { m_pendingInvitation = popup; }
    OrvixStateDisconnect* GetPendingDisconnect() const { return m_pendingDisconnect; }
    void SetPendingDisconnect(OrvixStateDisconnect* screen) { m_pendingDisconnect = screen; }

    static void SetGraphicsMaker(GraphicsMaker maker);

private:
    // Steps of the first frame and of every frame.
    void Initialize();
    void InitFont();
    void LoadSprites();
    void ReportUnpaintedSprites(std::string damage) const;
    void LoadStrings();
    void SetupScreen(DisplayMode mode);
    void UpdateOrientation();
    void PopOrvixStateAction();
    void ShowPendingInvitation();
    void ShowPendingDisconnect();
    // The frame's touch event from the stored samples.
    _event TakeTouchEvent();
    void Paint();
    // On the stack, or popped and waiting for deletion.
    bool IsHeld(const OrvixState* state) const;

    std::unique_ptr<StringManager> m_strings;
    std::unique_ptr<COrvixASprite> m_sprites[kSpriteCount];
    OrvixInvitationPopup* m_pendingInvitation = nullptr;
    OrvixStateDisconnect* m_pendingDisconnect = nullptr;
    bool m_pendingPop = false;
    bool m_exit = false;
    std::unique_ptr<COrvixResFile> m_resFile;
    std::unique_ptr<COrvixResourceManager> m_resourceManager;
    std::unique_ptr<COrvixDisplay> m_display;
    COrvixGlRenderer m_renderer;
    int m_screenWidth = 480;
    int m_screenHeight = 320;
    std::unique_ptr<COrvixGraphics> m_graphics;
    std::unique_ptr<COrvixFont> m_fonts[kFontCount];
    std::unique_ptr<COrvixTouchpad> m_touchpad;
    OrvixState* m_stack[kStackSlots] = {};
    int m_top = 0;
    // Popped screens, deleted at the start of the next frame.
    std::vector<OrvixState*> m_popped;
    int m_language;
    std::string m_device;
    bool m_menuFlag;
    bool m_inviteToPlay = true;
    OrvixAdvert m_advert;
    float m_touchX = 0;
    float m_touchY = 0;
    bool m_touchDown = false;
    // A lift since the last frame, and where: the touchpad must see it even
    // when a new press came after it.
    bool m_lifted = false;
    float m_liftX = 0;
    float m_liftY = 0;
    OverlayAtlasList m_atlases;
};

// The live entry object, set by its constructor; null once it is gone.
extern COrvix* g_pOrvixInstance;
// The logged-in player's avatar (the login screen's); deleted with the overlay.
extern CGLImage* g_pAvatarImage;

} // namespace orvix
