#pragma once
// The screen of a state that loads step by step: the loading movie
// (LoadingMenu) over the background picture "loading_bg01.tga", drawn
// unscaled with nearest filtering and without its alpha channel. The movie
// allows one loading screen at a time. Main thread only.

class LoadingMenu;

namespace engine {
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace engine

class LoadingScreen
{
public:
    static constexpr const char* kBackground = "loading_bg01.tga";

    // The tip the movie shows: its own (no call), none, or a random one.
    enum class Tip
    {
        Movie,
        None,
        Random,
    };

    LoadingScreen() = default;
    ~LoadingScreen() { Hide(); }
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // A new movie and background in place of any shown, with the tip asked
    // for; the background comes from the driver, which keeps it until Hide
    // and draws it. A missing driver or background is logged and the movie
    // shows alone.
    void Show(engine::video::IVideoDriver* driver, Tip tip);
    // The background leaves its driver and the movie goes.
    void Hide();
    // The share of the steps done, in percent (past 100 the movie stays on
    // its last frame), then one frame of the movie; nothing while hidden.
    void Update(int progress);
    // The background in 2D, then the movie; nothing while hidden.
    void Draw() const;

    bool IsShown() const { return m_menu != nullptr; }
    bool HasBackground() const { return m_background != nullptr; }
    LoadingMenu* GetMenu() const { return m_menu; }

private:
    LoadingMenu* m_menu = nullptr;
    engine::video::IVideoDriver* m_driver = nullptr;
    engine::video::ITexture* m_background = nullptr;
};
