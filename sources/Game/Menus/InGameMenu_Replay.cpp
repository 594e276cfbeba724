// The in-game menu's replay view: playback of the recorded run between the
// player's start and end marks (percent of the replay), and the upload of
// the marked part as a video through the world's replay observer, polled
// each frame. States: 0 no view, 1 playback, 2 login form, 3 logging in,
// 4 uploading. A replay of no length (nothing recorded) reads every position
// as 0, so its part is too short to upload.

#include "Game/Menus/InGameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "Game/World/VLReplayObserver.h"
#include "IO/Audio/SoundManager.h"
#include "scene/ISceneNode.h"
#include "swfplayer/as_value.h"

#include <algorithm>

namespace {

// Null when the application has no replay manager. Replay() tests this once for all its actions,
// so Reverse, Upload, CancelUpload, Login and EnterReplay dereference the result directly; code
// reached from the frame update tests it again.
ReplayManager* Replays()
{
    return Application::GetInstance().m_replayManager;
}

VLReplayObserver* Uploads()
{
    return Application::GetInstance().m_replayObserver;
}

void StopSounds()
{
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->stopAllSounds(0, false);
}

void SetSpeed(float speed)
{
    if (ReplayManager* replays = Replays())
        replays->SetSpeed(speed);
}

// The skater's scene node animates with playback, and stands still
// otherwise.
void AnimateSkater(bool animate)
{
    ISkaterWorld* world = Skater::GetWorld();
    ISkater* skater = world ? world->GetSkater() : nullptr;
    if (engine::scene::ISceneNode* node = skater ? skater->GetSceneNode() : nullptr)
        node->SetOption(engine::scene::EOPF_PAUSED, !animate);
}

} // namespace

// ERROR_NOT_POSSIBLE, which UpdateLogin substitutes for a missing observer, has no case here and
// so answers 2.
int InGameMenu::LoginErrorCode(int error)
{
    switch (error) {
    case VLReplayObserver::ERROR_NONE:
        return 0;
    case VLReplayObserver::ERROR_FAILURE:
        return 1;
    default:
        return 2;
    }
}

void InGameMenu::Replay(const char* args)
{
    // The only null test for the actions below, some of which use the manager unchecked; calling
    // one of them from elsewhere needs the same guard.
    if (!Replays()) {
        Logs::errorf("no replay to show; \"replay\" \"%s\" is ignored", args);
        return;
    }
    using Action = void (InGameMenu::*)();
    static const struct
    {
        const char* word;
        Action action;
    } kActions[] = {
        { "rewind", &InGameMenu::Rewind },
        { "reverse", &InGameMenu::Reverse },
        { "play", &InGameMenu::Play },
        { "pause", &InGameMenu::Pause },
        { "forward", &InGameMenu::Forward },
        { "youtube", &InGameMenu::Upload },
        { "upload_cancel", &InGameMenu::CancelUpload },
        { "login", &InGameMenu::Login },
        { "enter", &InGameMenu::EnterReplay },
        { "exit", &InGameMenu::CloseReplayView },
    };
    // A word that matches no row does nothing and is not logged.
    for (const auto& row : kActions) {
        if (!SameWord(args, row.word))
            continue;
        (this->*row.action)();
        return;
    }
}

// Only a replay that plays has a length: one that never started (nothing
// was recorded) has none, whatever an earlier playback measured.
double InGameMenu::Duration() const
{
    const ReplayManager* replays = Replays();
    return replays && replays->GetState() == ReplayManager::STATE_PLAYING ? replays->GetDuration() : 0.0;
}

float InGameMenu::Position() const
{
    const double duration = Duration();
    // Percent of the whole recording, not of the marked part: 3 s into a 12 s replay gives 25. A
    // duration above zero already proves that the manager exists.
    return duration > 0.0 ? static_cast<float>(Replays()->GetCurTime() / duration * 100.0) : 0.0f;
}

void InGameMenu::GoTo(float percent)
{
    if (ReplayManager* replays = Replays())
        replays->GotoTime(percent / 100.0 * Duration());
}

void InGameMenu::PauseReplay(bool stopSounds)
{
    // Playback stands still because its speed is 0, not because the manager is paused: the pause
    // only brackets the stopping of the sounds and is lifted again before returning.
    if (ReplayManager* replays = Replays()) {
        replays->SetSpeed(0.0f);
        replays->Pause();
        if (stopSounds)
            StopSounds();
        replays->Resume();
    }
    // Consumed by UpdatePlayback, so the movie's buttons are reset only while the view is in
    // REPLAY_PLAYBACK.
    m_resetButtons = true;
}

void InGameMenu::Rewind()
{
    PauseReplay(true);
    GoTo(m_replayBegin);
}

void InGameMenu::Reverse()
{
    // m_replayPos is the position UpdatePlayback measured last. At or before the start mark there
    // is nothing left to play backwards, so the command stops playback instead.
    if (m_replayPos <= m_replayBegin) {
        PauseReplay(true);
        return;
    }
    ReplayManager& replays = *Replays();
    replays.Pause();
    StopSounds();
    replays.Resume();
    replays.SetSpeed(-1.0f);
}

void InGameMenu::Play()
{
    // From the end mark on, "play" stops instead of running past it; with the default mark of 100
    // this is the end of the recording.
    if (m_replayPos < m_replayEnd)
        SetSpeed(1.0f);
    else
        PauseReplay(true);
}

void InGameMenu::Pause()
{
    PauseReplay(true);
}

void InGameMenu::Forward()
{
    PauseReplay(true);
    GoTo(m_replayEnd);
}

void InGameMenu::Upload()
{
    const double duration = Duration();
    // The marks are percentages, so the part's length depends on the replay: marks 20 and 60 give
    // 4.8 s of a 12 s replay, which is refused, and 8 s of a 20 s one, which passes. A start mark
    // behind the end mark gives a negative length and is refused too, as is a replay of length 0.
    if ((m_replayEnd - m_replayBegin) / 100.0 * duration <= kShortestUpload) {
        SetFlashVariableInt("youtube_err", 1);
        return;
    }
    SetFlashVariableInt("youtube_err", 0);
    SwitchReplayState(REPLAY_LOGIN_FORM);
    ReplayManager& replays = *Replays();
    // The manager stays paused behind the login form until CancelUpload or Login resumes it.
    replays.Pause();
    StopSounds();
    // The marked part in seconds: marks 20 and 60 of a 20 s replay become 4.0 and 12.0.
    replays.UpdatePlaybackDuration(m_replayBegin / 100.0 * duration, m_replayEnd / 100.0 * duration);
}

void InGameMenu::CancelUpload()
{
    if (VLReplayObserver* uploads = Uploads())
        uploads->Cancel();
    // Leaving the old state also takes down the login fields or the activity sign, whichever that
    // state had up.
    SwitchReplayState(REPLAY_PLAYBACK);
    ReplayManager& replays = *Replays();
    // Resume undoes the pause made by Upload, and the switch to STATE_PLAYING undoes the stop made
    // by Login, so cancelling works from the form as well as from the later states.
    replays.Resume();
    replays.SwitchState(ReplayManager::STATE_PLAYING);
}

void InGameMenu::Login()
{
    ReplayManager& replays = *Replays();
    replays.Resume();
    // Playback is stopped before the state change below, which is what starts the observer's
    // login.
    replays.SwitchState(ReplayManager::STATE_STOPPED);
    SwitchReplayState(REPLAY_LOGGING_IN);
}

// Playback from the start of the recording, standing at its first frame.
void InGameMenu::EnterReplay()
{
    SwitchReplayState(REPLAY_PLAYBACK);
    AnimateSkater(true);
    ReplayManager& replays = *Replays();
    replays.Resume();
    // Going through STATE_STOPPED makes the manager enter STATE_PLAYING anew even if it was
    // playing already.
    replays.SwitchState(ReplayManager::STATE_STOPPED);
    replays.SwitchState(ReplayManager::STATE_PLAYING);
    if (HudMenu* hud = HudMenu::m_hudMenu) {
        // Remembered so that CloseReplayView can put the HUD controls back as they were, instead
        // of showing controls that were hidden before.
        m_hudControlsShown = hud->AreControlsShown();
        hud->ShowControls(false);
    }
    Application::GetInstance().InitYouTubeLogin();
    GoTo(0.0f);
    PauseReplay(true);
    // The speed is 0 by now, so a manager update of zero seconds and a single world update follow
    // the seek without letting time run.
    replays.update(0.0);
    if (ISkaterWorld* world = Skater::GetWorld())
        world->UpdateOnce();
}

// Runs for the "exit" action and also at the end of UpdateUpload, which has no manager check
// before it; hence the null test here. The manager is left paused, and ExitMenu or ExitGame
// resumes it.
void InGameMenu::CloseReplayView()
{
    AnimateSkater(false);
    if (ReplayManager* replays = Replays())
        replays->Pause();
    StopSounds();
    if (HudMenu* hud = HudMenu::m_hudMenu)
        hud->ShowControls(m_hudControlsShown);
    Application::GetInstance().UninitYouTubeLogin();
    SwitchReplayState(REPLAY_NONE);
}

void InGameMenu::SwitchReplayState(EReplayState next)
{
    // m_replayState must change last: both steps read it as the state being left. Set earlier, the
    // leaving step would clean up after the new state, and the entering step could not tell
    // whether the login fields are already up.
    LeaveReplayState(next);
    EnterReplayState(next);
    m_replayState = next;
}

// The login fields stay while the view goes from the form to the login and
// back.
void InGameMenu::LeaveReplayState(EReplayState next)
{
    Application& app = Application::GetInstance();
    // From logging in, a failure returns to the form and leaves the fields alone, while success
    // goes on to the upload and hides them.
    const bool keepFields = next == REPLAY_LOGIN_FORM || next == REPLAY_LOGGING_IN;
    switch (m_replayState) {
    case REPLAY_PLAYBACK:
        SetSpeed(0.0f);
        break;
    case REPLAY_LOGGING_IN:
        app.ShowYouTubeActivity(false);
        [[fallthrough]];
    case REPLAY_LOGIN_FORM:
        if (!keepFields)
            app.HideYouTubeLoginFields();
        break;
    case REPLAY_UPLOADING:
        app.ShowYouTubeActivity(false);
        break;
    default:
        break;
    }
}

void InGameMenu::EnterReplayState(EReplayState next)
{
    Application& app = Application::GetInstance();
    VLReplayObserver* uploads = Uploads();
    switch (next) {
    case REPLAY_PLAYBACK:
        SetCurrentClip("_root.mc_youtube");
        break;
    case REPLAY_LOGIN_FORM:
        // Goes to the clip being left, so it has to come before SetCurrentClip replaces it.
        CallClip("nextSection");
        SetCurrentClip("_root.mc_youtube_login");
        if (m_replayState != REPLAY_LOGIN_FORM && m_replayState != REPLAY_LOGGING_IN)
            app.ShowYouTubeLoginFields();
        break;
    case REPLAY_LOGGING_IN:
        app.ShowYouTubeActivity(true);
        if (uploads)
            uploads->Login();
        break;
    case REPLAY_UPLOADING:
        app.ShowYouTubeActivity(true);
        CallClip("nextSection");
        SetCurrentClip("_root.mc_youtube_upload");
        if (uploads)
            uploads->Send();
        break;
    default:
        SetCurrentClip("_root");
        break;
    }
}

void InGameMenu::SetCurrentClip(const char* path)
{
    // Without a movie the clip becomes null, and CallClip then does nothing.
    m_listClip = m_menu ? m_menu->m_movie->Find(path) : nullptr;
}

void InGameMenu::CallClip(const char* function)
{
    if (swfplayer::character* clip = m_menu ? m_listClip.get_ptr() : nullptr)
        m_menu->m_movie->InvokeASCallback(clip, function, nullptr, 0);
}

void InGameMenu::CallClip(const char* function, const swfplayer::as_value& argument)
{
    if (swfplayer::character* clip = m_menu ? m_listClip.get_ptr() : nullptr)
        m_menu->m_movie->InvokeASCallback(clip, function, &argument, 1);
}

// Without an observer the login can never succeed: it fails as "not
// possible".
void InGameMenu::UpdateLogin()
{
    const VLReplayObserver* uploads = Uploads();
    const int error = uploads ? uploads->GetError() : VLReplayObserver::ERROR_NOT_POSSIBLE;
    // Past this test the observer exists, because a missing one has been given an error; the
    // branch below relies on that.
    if (error != VLReplayObserver::ERROR_NONE) {
        // Returning from a login attempt does not bring the fields up again, so they stay hidden
        // behind the error until the movie sends "alert" with "ok", which Alert answers by showing
        // them.
        Application::GetInstance().HideYouTubeLoginFields();
        SetFlashVariableInt("youtube_err", LoginErrorCode(error));
        SwitchReplayState(REPLAY_LOGIN_FORM);
    } else if (uploads->IsDone()) {
        SetFlashVariableInt("youtube_err", 0);
        SwitchReplayState(REPLAY_UPLOADING);
    }
}

void InGameMenu::UpdateUpload()
{
    const VLReplayObserver* uploads = Uploads();
    CallClip("moveProgress", swfplayer::as_value(uploads ? uploads->GetProgress() : 0));
    const bool failed = !uploads || uploads->GetError() != VLReplayObserver::ERROR_NONE;
    // The movie tells the outcomes apart by the argument: true for a failure, none for a finished
    // upload. A missing observer counts as a failure and ends the view on the first update.
    if (failed)
        CallClip("transfer_end", swfplayer::as_value(true));
    else if (uploads->IsDone())
        CallClip("transfer_end");
    else
        return;
    // Must reach the upload clip, so it precedes CloseReplayView, which makes "_root" the current
    // clip.
    CallClip("nextSection");
    CloseReplayView();
}

// Playback stays between the marks: it stops at either one, and the movie's
// marker follows each whole percent.
void InGameMenu::UpdatePlayback()
{
    if (m_resetButtons) {
        m_resetButtons = false;
        CallClip("resetBtns");
    }
    float position = Position();
    if (position < m_replayBegin) {
        GoTo(m_replayBegin);
        // Read again because the tests below and m_replayPos need the place the seek really
        // reached, not the percentage asked for.
        position = Position();
        PauseReplay(true);
    }
    if (position > m_replayEnd) {
        GoTo(m_replayEnd);
        position = Position();
        PauseReplay(true);
    }
    const ReplayManager* replays = Replays();
    // Once stopped the speed is 0, so resting on a mark does not stop the sounds and reset the
    // buttons again on each update.
    if (replays && replays->GetSpeed() != 0.0f && (position == m_replayBegin || position == m_replayEnd))
        PauseReplay(true);
    // Rounded to the nearest percent, so the movie is called only when the whole number changes:
    // from 41.4 to 41.6 the value goes from 41 to 42 and the marker gets 43, since its argument
    // counts from 1 to 101.
    const int shown = static_cast<int>(position + 0.5f);
    if (shown != static_cast<int>(m_replayPos + 0.5f) && m_menu) {
        const swfplayer::as_value marker(std::clamp(shown, 0, 100) + 1);
        m_menu->m_movie->InvokeASCallback(m_menu->m_movie->root_clip, "moveMarker", &marker, 1);
    }
    // Stored last: above it still holds the previous position for the comparison, and until the
    // next update Play and Reverse decide by it.
    m_replayPos = position;
}
