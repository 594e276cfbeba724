#pragma once
// The loading screen: the movie "./Loader.swf" shown while the main menu or
// a level loads step by step, with a progress animation driven by the step
// and, when a level loads, one of six numbered tips picked at random (the
// movie's root "id_tip", 0 for none; the movie holds the texts). Its movie
// takes no touches, and every Flash command it sends is a shared one.
//
// Other subsystems reach the live one through the static `m_LoadingMenu`
// (null when none shows): while it is set, the sound engine's check for
// other audio does not restart the soundtrack.

#include "Game/Menus/GameMenu.h"
#include "menufx/RenderFX.h"

class LoadingMenu : public GameMenu, public RenderFX::EventListener
{
public:
    static constexpr const char* kMovie = "./Loader.swf";
    static constexpr int kTipCount = 6;
    // The frames of the progress clip: 2 for the start, 100 for the end.
    static constexpr int kFirstFrame = 2;
    static constexpr int kLastFrame = 100;

    LoadingMenu();
    ~LoadingMenu() override;

    // Loads the movie on a 512 x 512 glyph context of its own, its bitmaps
    // made into textures at once.
    void Init();
    void Deinit();

    void OnFSCommand(const char* command, const char* args) override;
    // Shows the percentage of loading steps done, then advances the movie.
    virtual void Update(int progress);
    using GameMenu::Update;
    void OnEvent(RenderFX::Event&) override { }

    // A tip from the game's shared random sequence, 1 to 6.
    void SetRandomTip();
    void SetNoTip();

    // The live loading screen, or null.
    static LoadingMenu* m_LoadingMenu;
};
