/*
 * Runs the in-game HUD movie and keeps it in step with the skater, the world and the sound. Init
 * loads the movie, looks up its clips and sends the starting values; after that Update works
 * through the d-pad, the timer, the timed trick and the requests each frame. Requests to leave a
 * challenge or a tutorial are flags that wait for the next Update. The trick timer is paused by
 * noting the time and later moving the trick's start. A single HUD exists at a time, and other
 * code reaches it through InPlay.
 */
#include "Game/Menus/HudMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/IWorldManager.h"
#include "IO/Audio/SoundManager.h"
#include "Text/StringMgr.h"
#include "os/Timer.h"
#include "scene/ISceneNode.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rect.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace {

constexpr const char* kMoviePath = "./Tricks.swf";
// Flash measures in twips, 20 to a pixel; matrices and bounds from the movie are divided by this
// to get pixels.
constexpr float kTwips = 20.0f;
// The collect effect's fade: ms and colour (white).
constexpr float kCollectFadeMs = 200.0f;
constexpr int kCollectFadeColour = 0x00FFFFFF;

} // namespace

HudMenu* HudMenu::m_hudMenu = nullptr;

// The order must match the CLIP_ enumerators, since FindClips stores each clip under its index
// here and Clip(CLIP_THUMB) and the like read it back.
const char* const HudMenu::kClipNames[CLIP_COUNT] = {
    "mc_hud",   "btn_menu", "mc_map", "btn_map",      "mc_thumb",      "btn_dpad",  "mc_dpad",
    "mc_btn_a", "mc_btn_b", "mc_bar", "mc_left_side", "mc_right_side", "btn_start", "mc_leave_tutorial",
};

HudMenu::HudMenu(GameMenuController* controller) : m_controller(controller)
{
    assert(!m_hudMenu && "one HUD at a time");
    m_hudMenu = this;
}

HudMenu::~HudMenu()
{
    Deinit();
    DestroyScene();
    // Clears the pointer only if it is still this HUD, so the end of an older one does not hide a
    // newer one.
    if (m_hudMenu == this)
        m_hudMenu = nullptr;
}

// Null outside play, with no HUD, or while its movie has no root, so a caller such as
// HandMusicOver needs just one test.
HudMenu* HudMenu::InPlay()
{
    return Application::GetInstance().m_inGame && m_hudMenu && m_hudMenu->HasLoadedMovie() ? m_hudMenu : nullptr;
}

// Can be called again, as it drops the previous movie first. The clips must be found before the
// thumb's home and the stick are measured, because both read them.
void HudMenu::Init()
{
    Deinit();
    m_menu = new SwfMenu(kMoviePath, this, nullptr);
    VLRenderFX& movie = *m_menu->m_movie;
    movie.SetTextBufferingEnabled(true);
    FindClips();
    if (swfplayer::character* thumb = Clip(CLIP_THUMB)) {
        // The translation of the thumb's matrix is its resting place: 1000 twips become pixel 50.
        m_thumbHomeX = static_cast<int>(thumb->get_matrix().m_[0][2] / kTwips);
        m_thumbHomeY = static_cast<int>(thumb->get_matrix().m_[1][2] / kTwips);
    }
    MeasureStick();
    // Negative means no time to show; ShowTimerText writes it as "0:00".
    m_timerValue = -1;
    m_timerStart = 0;
    m_showTimer = false;
    SetFlashVariableInt("showTimer", 0);
    CallFlashFunction("show_timer");
    Push_HighScore(m_totalScore);
    // Deinit frees the movie but not the item scene, so a second Init keeps the scene; the
    // destructor destroys it.
    if (!m_itemScene)
        InitScene();
    movie.SetContext(Clip(CLIP_HUD));
    SetResetDPad(true);
    SendDPadHome();
    SetFlashVariableInt("isOS30available", 0);
    const int language = Application::GetInstance().m_language;
    // A language outside the table falls back to its first entry.
    SetFlashVariable("currentLanguage", LANGUAGE_NAMES[language >= 0 && language < LANGUAGE_NONE ? language : 0]);
    CallFlashFunction("localizedText");
    CallFlashFunction("reset_hud");
    SetFlashVariable("timerValue", "0:00");
    if (Application::s_gameMusicUsed) {
        const SoundManager* sounds = Application::GetInstance().m_soundManager;
        if (sounds && sounds->HasFlag(SoundManager::FLAG_OTHER_AUDIO))
            disableMusicPlayer();
        else
            enableMusicPlayer();
    }
    // Every banner, score digit and title letter the HUD may show later is
    // tessellated now, so that no frame of play makes a mesh.
    movie.PrepareMeshes(nullptr);
    movie.KeepRootFunctionNames();
}

void HudMenu::FindClips()
{
    VLRenderFX& movie = *m_menu->m_movie;
    for (int i = 0; i < CLIP_COUNT; ++i) {
        // A clip that is not found stays null and is logged, and the search goes on, so code that
        // uses a clip has to test it.
        m_clips[i] = movie.Find(kClipNames[i]);
        if (!m_clips[i].get_ptr())
            Logs::errorf("%s has no clip \"%s\"; what uses it is skipped", kMoviePath, kClipNames[i]);
    }
}

// A d-pad narrower than a twip would divide the stick by 0: it counts as one.
void HudMenu::MeasureStick()
{
    swfplayer::rect bounds;
    m_stickRadius = 1;
    if (!DPadBounds(bounds))
        return;
    // Half the width in twips: a d-pad 1000 twips wide gives a radius of 500. Without bounds the
    // radius stays at 1.
    m_stickRadius = static_cast<int>((bounds.m_x_max - bounds.m_x_min) * 0.5f);
    const bool narrow = bounds.m_x_max - bounds.m_x_min < 2.0f * kTwips;
    const bool low = bounds.m_y_max - bounds.m_y_min < 2.0f * kTwips;
    if (m_stickRadius < 1 || narrow || low)
        Logs::errorf("%s: \"btn_dpad\" is smaller than 2 pixels; its sizes count as at least 1", kMoviePath);
    m_stickRadius = std::max(m_stickRadius, 1);
}

// Does no harm without a movie, since deleting null does nothing. The null m_menu is what
// HasLoadedMovie, Update and CallFlashFunction test afterwards.
void HudMenu::Deinit()
{
    delete m_menu;
    m_menu = nullptr;
    for (auto& clip : m_clips)
        clip = nullptr;
}

bool HudMenu::HasLoadedMovie() const
{
    return m_menu && m_menu->m_movie->GetRoot();
}

void HudMenu::Update()
{
    // With both buttons held only A is reported.
    if (m_controlsShown && (m_aHeld || m_bHeld))
        RaiseButton(EvVirtualButton::PHASE_HELD, m_aHeld ? EvVirtualButton::BUTTON_A : EvVirtualButton::BUTTON_B);
    GameMenu::Update();
    // Tested after the base class's update, so the steps below can rely on a movie.
    if (!m_menu)
        return;
    UpdateMovingDPad();
    FeedHeldStick();
    PerformResets();
    const int now = Now();
    ShowTimerText(now);
    TickTimedTrick(now);
    TickSongInfo(now);
    ReportStick();
    LeaveChallengeIfAsked();
    PromptLeaveTutorialIfAsked();
}

void HudMenu::ShowTimerText(int now)
{
    // A start of 0 means the timer has not begun; a value of 0 then starts it now.
    if (m_timerValue == 0 && m_timerStart == 0)
        m_timerStart = now;
    // Nothing is sent while the value equals the whole seconds since the start: a start at 1000 ms
    // and a time of 4500 ms give 3. A value of 0 is sent regardless.
    if (!m_showTimer || (m_timerValue == (now - m_timerStart) / 1000 && m_timerValue != 0))
        return;
    char text[16];
    // 75 reads "1:15". Negative values need their own text, as -1 would otherwise print as "0:-1".
    if (m_timerValue < 0)
        std::snprintf(text, sizeof text, "0:00");
    else
        std::snprintf(text, sizeof text, "%d:%02d", m_timerValue / 60, m_timerValue % 60);
    SetFlashVariable("timerValue", text);
    CallFlashFunction("push_timer");
}

void HudMenu::LeaveChallengeIfAsked()
{
    if (!m_exitChallengeRequested)
        return;
    // Cleared before the events go out, so that the challenge is left once per request.
    m_exitChallengeRequested = false;
    Raise(EvShowScore());
    if (ISkater* skater = Skater())
        skater->deinitChallenge();
    Raise(EvHideObjectives());
    Raise(EvHideChallengeTrickList());
    Raise(EvDeinitChallengeObjective());
    AnimatedTriggerObject::StopCaravanShaking();
    SetSkaterFlag(ISkater::HUD_CHALLENGE_STOPPED, true);
}

void HudMenu::PromptLeaveTutorialIfAsked()
{
    // Hides a prompt left over when the tutorial has ended. This comes before the request is
    // handled, so a prompt asked for in the same update is not hidden at once.
    if (SkaterFlag(ISkater::HUD_LEAVE_TUTORIAL_SHOWN) && !SkaterFlag(ISkater::HUD_TUTORIAL)) {
        if (swfplayer::character* prompt = Clip(CLIP_LEAVE_TUTORIAL))
            prompt->set_visible(false);
        SetSkaterFlag(ISkater::HUD_LEAVE_TUTORIAL_SHOWN, false);
    }
    if (!SkaterFlag(ISkater::HUD_LEAVE_TUTORIAL_REQUEST))
        return;
    CallFlashFunction("DisplayLeaveTutorial");
    SetSkaterFlag(ISkater::HUD_LEAVE_TUTORIAL_REQUEST, false);
    SetSkaterFlag(ISkater::HUD_LEAVE_TUTORIAL_SHOWN, true);
}

int HudMenu::Now()
{
    return static_cast<int>(engine::os::Timer::getTime());
}

ISkater* HudMenu::Skater()
{
    IWorldManager* world = World();
    return world ? world->GetSkater() : nullptr;
}

IWorldManager* HudMenu::World()
{
    return Application::GetInstance().GetWorld();
}

// Without a skater a flag reads false, and SetSkaterFlag drops the change.
bool HudMenu::SkaterFlag(int flag)
{
    const ISkater* skater = Skater();
    return skater && skater->GetHudFlag(static_cast<ISkater::HudFlag>(flag));
}

void HudMenu::SetSkaterFlag(int flag, bool on)
{
    if (ISkater* skater = Skater())
        skater->SetHudFlag(static_cast<ISkater::HudFlag>(flag), on);
}

void HudMenu::Raise(const IEvent& event)
{
    if (EventManager* events = Application::GetInstance().m_eventManager)
        events->raise(event);
}

// Call it while the clock still runs at play speed: ResumeGame restores the speed saved here, and
// the time noted last is where the trick timer stops.
void HudMenu::PauseGame()
{
    m_gamePaused = true;
    m_savedClockSpeed = engine::os::Timer::getSpeed();
    HoldSkaterNode(true);
    SetSkaterFlag(ISkater::HUD_GAME_PAUSED, true);
    m_trickPausedAt = Now();
}

// Needs an earlier PauseGame, whose saved speed and pause time it uses.
void HudMenu::ResumeGame()
{
    m_gamePaused = false;
    engine::os::Timer::setSpeed(m_savedClockSpeed);
    HoldSkaterNode(false);
    SetSkaterFlag(ISkater::HUD_GAME_PAUSED, false);
    ShiftTimedTrick(Now());
}

void HudMenu::HoldSkaterNode(bool held)
{
    ISkater* skater = Skater();
    if (engine::scene::ISceneNode* node = skater ? skater->GetSceneNode() : nullptr)
        node->SetOption(engine::scene::EOPF_PAUSED, held);
}

// Only notes the time; RestartTrickTimer makes up for the gap. PauseGame uses the same field, so
// the later of two pauses counts.
void HudMenu::PauseTrickTimer()
{
    m_trickPausedAt = Now();
}

void HudMenu::RestartTrickTimer()
{
    ShiftTimedTrick(Now());
}

// The pause does not count toward a running timed trick; its start never
// moves past now.
void HudMenu::ShiftTimedTrick(int now)
{
    // A start of 0 means no timed trick is running. A trick begun at 1000, paused at 5000 and
    // resumed at 8000 gets the start 4000, so its 4000 ms of elapsed time are kept.
    if (m_timedStart != 0)
        m_timedStart = std::min(m_timedStart + (now - m_trickPausedAt), now);
}

void HudMenu::PlayPauseSoundAlone()
{
    PlayRegistrySound(kPauseSound);
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->PauseAllSounds(kPauseSound);
}

void HudMenu::CollectableFX()
{
    PlayRegistrySound(CControlManager::kClickSound);
    if (IWorldManager* world = World())
        world->FadeOut(kCollectFadeMs, kCollectFadeColour, true);
}

// Calls a function on the movie's root clip. Without a movie the call is dropped, so the small
// wrappers below need no test of their own.
void HudMenu::CallFlashFunction(const char* name, const swfplayer::as_value* args, int count)
{
    if (m_menu)
        m_menu->m_movie->InvokeASCallback(m_menu->m_movie->root_clip, name, args, count);
}

void HudMenu::disableMusicPlayer()
{
    CallFlashFunction("disableMusicPlayer");
}

void HudMenu::enableMusicPlayer()
{
    CallFlashFunction("enableMusicPlayer");
}

void HudMenu::PreloadInGameGlyphs()
{
    PreloadGlyphsInGame();
}

void HudMenu::DisplayTimer()
{
    CallFlashFunction("display_timer");
}
