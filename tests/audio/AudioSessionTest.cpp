// The sound engine's platform side: interruptions take the context down and
// up, the manager stays registered for updates exactly once while active,
// and other applications' music makes the soundtrack and the HUD's music
// controls step aside.
#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/LoadingMenu.h"
#include "IO/Audio/CSound.h"
#include "IO/Audio/MusicPlayer.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "support/SoundFixture.h"
#include "platform/sound/AudioSession.h"
#include "platform/music/MusicLibrary.h"
#include "support/ApplicationTestSupport.h"

#include <AL/alc.h>

#include <algorithm>

namespace {

using platform::AudioSession;
using soundtest::SoundFixture;

// Counts the music-player calls the sound engine makes.
class CountingHud : public HudMenu
{
public:
    void disableMusicPlayer() override { ++disables; }
    void enableMusicPlayer() override { ++enables; }
    void SetMusicPlayerStatus(bool playing) override { statuses.push_back(playing); }
    bool HasLoadedMovie() const override { return true; }

    int disables = 0;
    int enables = 0;
    std::vector<bool> statuses;
};

// Counts by pointer how often the object stands in the application's update list. A result of 2
// would mean two updates for each round, which is why the tests ask for exactly 1 and not merely
// for presence.
int Registrations(const IUpdatable* updatable)
{
    const auto& order = Application::GetInstance().GetUpdatables();
    return static_cast<int>(std::count(order.begin(), order.end(), updatable));
}

class AudioSessionTest : public SoundFixture
{
protected:
    // Updates until the next check of other audio has run (every 500 ms).
    void PastNextCheck() { Step(16); }

    // The application's library player over a library of one song, driving
    // the device's player, whose state the sound engine watches.
    cMediaPlayer& StartLibrary()
    {
        // The id 42 is the one that the playlist test later adds as a track, so the two must stay
        // equal.
        platform::MusicLibrary::defaultLibrary().addSong({ 42, "Artist", "Title", "Album", "" });
        cMediaPlayer::Initialize();
        m_library = std::make_unique<cMediaPlayer>(MP_PLAYER_DEVICE, 3);
        m_library->Prepare();
        // The application gets a bare pointer while the fixture keeps ownership, so m_library has
        // to live as long as the application may still use it.
        Application::GetInstance().m_musicLibrary = m_library.get();
        Application::s_isOS30Available = true;
        return *m_library;
    }

    std::unique_ptr<cMediaPlayer> m_library;
};

// Follows the deactivation count, the context, the session and the update list through a doubled
// beginning. The second beginning leaves the count at 1, so a single ending brings it to 0 and the
// sound back; a nested count would leave the engine silent.
TEST_F(AudioSessionTest, TwoInterruptionsBeginningAndOneEndingAreOneDeactivation)
{
    const int music = AddTone("BGM1.wav");
    SoundManager& manager = Start();
    EXPECT_EQ(Registrations(&manager), 0) << "the application registers it after init";
    EXPECT_EQ(alcGetCurrentContext() != nullptr, true);
    manager.playEx(music, nullptr, true, 1.0f, 0, 1.0f, nullptr);

    AudioSession::Interrupt(AudioSession::BEGIN_INTERRUPTION);
    AudioSession::Interrupt(AudioSession::BEGIN_INTERRUPTION);
    EXPECT_TRUE(SoundManager::s_bAudioInterrupted);
    EXPECT_TRUE(manager.HasFlag(SoundManager::FLAG_DEACTIVATED));
    EXPECT_EQ(manager.GetDeactivationCount(), 1);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(AudioSession::IsActive());
    EXPECT_EQ(manager.GetInstance(music, 0)->GetStatus(), CSound::STATUS_PAUSED) << "silence is paused sources";
    // While the context is down a play request is refused with -1 and not queued for later.
    EXPECT_EQ(manager.playEx(music, nullptr, false, 1.0f, 0, 1.0f, nullptr), -1);

    AudioSession::Interrupt(AudioSession::END_INTERRUPTION);
    EXPECT_FALSE(SoundManager::s_bAudioInterrupted);
    EXPECT_FALSE(manager.HasFlag(SoundManager::FLAG_DEACTIVATED));
    EXPECT_EQ(manager.GetDeactivationCount(), 0);
    EXPECT_NE(alcGetCurrentContext(), nullptr);
    EXPECT_TRUE(AudioSession::IsActive());
    EXPECT_EQ(AudioSession::GetCategory(), AudioSession::CATEGORY_AMBIENT_SOUND);
    // The count was 0 before the interruption, so it is the reactivation itself that registered
    // the manager.
    EXPECT_EQ(Registrations(&manager), 1);
    AudioSession::Interrupt(static_cast<AudioSession::InterruptionState>(7)); // neither: nothing
    EXPECT_EQ(Registrations(&manager), 1);

    // Activating while active only clears the interrupted mark.
    SoundManager::s_bAudioInterrupted = true;
    manager.ActivateContext();
    EXPECT_FALSE(SoundManager::s_bAudioInterrupted);
    EXPECT_EQ(manager.GetDeactivationCount(), 0);
    EXPECT_EQ(Registrations(&manager), 1);
}

TEST_F(AudioSessionTest, AfterShuttingDownTheEngineStartsAfresh)
{
    const int music = AddTone("BGM1.wav");
    SoundManager& manager = Start();
    manager.playEx(music, nullptr, true, 1.0f, 0, 1.0f, nullptr);
    manager.DeactivateContext(); // shut down while interrupted
    // Shutting down has to work from the deactivated state too, and it drops the playing
    // instances, so the count below is 0.
    manager.unInit();
    EXPECT_FALSE(SoundManager::m_isSoundInitialized);
    EXPECT_FALSE(manager.HasFlag(SoundManager::FLAG_INITIALISED));
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_EQ(manager.GetInstanceCount(music), 0);
    EXPECT_EQ(manager.playEx(music, nullptr, false, 1.0f, 0, 1.0f, nullptr), -1);

    manager.init();
    EXPECT_TRUE(SoundManager::m_isSoundInitialized);
    EXPECT_FALSE(manager.HasFlag(SoundManager::FLAG_DEACTIVATED));
    // The sound's index stays usable across the restart, and the instance number begins at 0 again
    // because no old instance is left.
    EXPECT_EQ(manager.playEx(music, nullptr, false, 1.0f, 0, 1.0f, nullptr), 0);
    // Measures the rendered output, since a valid instance number alone would not show that the
    // new context really produces sound.
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Step(2)), 0.01);
}

TEST_F(AudioSessionTest, ReactivatingUnderTheInGameMenuKeepsSoundsPaused)
{
    const int effect = AddTone("hit.wav");
    SoundManager& manager = Start();
    manager.playEx(effect, nullptr, true, 1.0f, 0, 1.0f, nullptr);
    manager.DeactivateContext();
    // This resume is requested while the context is down and before the menu is shown. Activating
    // afterwards must still look at m_inGameMenuShown and keep the looping effect paused behind
    // the menu.
    manager.ResumeAllSounds(-1);
    Application::GetInstance().m_inGameMenuShown = true;
    manager.ActivateContext();
    EXPECT_TRUE(manager.AreSoundsPaused());
    EXPECT_FALSE(manager.IsSoundPlaying(effect, 0));
}

TEST_F(AudioSessionTest, OtherAudioGreysOutTheHudPlayerAndPausesTheSoundtrackUntilItStops)
{
    const int music = AddTone("BGM1.wav");
    const int effect = AddTone("hit.wav");
    // The hud is never handed to the manager: constructing it is enough for the engine's calls to
    // reach it, so it must exist before init().
    CountingHud hud;
    AudioSession::SetOtherAudioPlaying(true);
    // Passing false leaves init() to the test, so the volume can be set before the engine looks
    // for other audio.
    SoundManager& manager = Start(false);
    manager.setMusicVolume(0.0f); // the start then leaves the foreign music playing
    manager.init();
    EXPECT_TRUE(manager.HasFlag(SoundManager::FLAG_OTHER_AUDIO));
    EXPECT_EQ(hud.disables, 1);
    manager.playEx(music, nullptr, true, 1.0f, 0, 1.0f, nullptr);
    manager.playEx(effect, nullptr, true, 1.0f, 0, 1.0f, nullptr);
    manager.CheckForOtherAudioPlaying();
    EXPECT_EQ(hud.disables, 1) << "once while it plays";

    // The soundtrack is paused by hand here, so that its playing again below can only come from
    // the check that finds the other audio gone.
    manager.PauseAllBGM("");
    AudioSession::SetOtherAudioPlaying(false);
    // The check needs more than 500 ms of accumulated updates: 250 + 250 = 500 is not enough, and
    // the further 1 ms makes 501 and triggers it.
    manager.update(250);
    manager.update(250);
    EXPECT_TRUE(manager.HasFlag(SoundManager::FLAG_OTHER_AUDIO)) << "checked only past 500 ms";
    manager.update(1);
    EXPECT_FALSE(manager.HasFlag(SoundManager::FLAG_OTHER_AUDIO));
    EXPECT_EQ(hud.enables, 1);
    EXPECT_TRUE(manager.IsSoundPlaying(music, 0)) << "the soundtrack resumes";

    // Foreign music starting is noticed by the check: the soundtrack pauses,
    // effects go on.
    AudioSession::SetOtherAudioPlaying(true);
    manager.CheckForOtherAudioPlaying();
    EXPECT_EQ(hud.disables, 2);
    EXPECT_FALSE(manager.IsSoundPlaying(music, 0));
    EXPECT_TRUE(manager.IsSoundPlaying(effect, 0));
    manager.ResumeAllSounds(-1);
    EXPECT_FALSE(manager.IsSoundPlaying(music, 0)) << "music stays paused while the other plays";
    EXPECT_TRUE(manager.HasFlag(SoundManager::FLAG_OTHER_AUDIO));
    // The one instance counted is the paused soundtrack from before; a newly started one would
    // make it 2.
    manager.PlayRandomBGM(1.0f, true);
    EXPECT_EQ(manager.GetInstanceCount(music), 1) << "no soundtrack starts";
}

TEST_F(AudioSessionTest, TurningTheMusicUpFromSilenceTakesTheOutputBackFromForeignMusic)
{
    CountingHud hud;
    AudioSession::SetOtherAudioPlaying(true);
    SoundManager& manager = Start(false);
    manager.setMusicVolume(0.0f);
    manager.init();
    ASSERT_TRUE(manager.HasFlag(SoundManager::FLAG_OTHER_AUDIO));

    // Raising the volume from zero is what triggers the takeover. The session goes active for
    // playback just long enough to silence the other application, then returns to the ambient
    // category with the context up and the manager registered once.
    manager.setMusicVolume(0.5f);
    EXPECT_EQ(AudioSession::OtherAudioIsPlaying(), 0u) << "silenced by going active for playback";
    EXPECT_FALSE(manager.HasFlag(SoundManager::FLAG_OTHER_AUDIO));
    EXPECT_EQ(hud.enables, 1);
    EXPECT_EQ(AudioSession::GetCategory(), AudioSession::CATEGORY_AMBIENT_SOUND);
    EXPECT_FALSE(manager.HasFlag(SoundManager::FLAG_DEACTIVATED));
    EXPECT_EQ(Registrations(&manager), 1);
    EXPECT_FLOAT_EQ(manager.getMusicVolume(), 0.5f);

    // The volume rises from zero again, but the foreign music is already silent, so there is
    // nothing to take over and no second registration.
    manager.setMusicVolume(0.0f);
    manager.setMusicVolume(0.7f);
    EXPECT_EQ(Registrations(&manager), 1) << "no step without foreign music";
}

TEST_F(AudioSessionTest, TheMusicLibraryCheckStopsTheSoundtrackOrStartsIt)
{
    const int music = AddTone("BGM1.wav", 2.0);
    SoundManager& manager = Start();
    Application& app = Application::GetInstance();
    MusicPlayer& player = StartMusic();
    cMediaPlayer& library = StartLibrary();
    CountingHud hud;
    app.m_inGame = true;

    // The game's soundtrack chosen: the library playing stops it.
    manager.playEx(music, nullptr, true, 1.0f, 0, 1.0f, nullptr);
    library.Play();
    PastNextCheck();
    EXPECT_FALSE(manager.IsSoundPlaying(music, 0));
    EXPECT_EQ(hud.statuses, std::vector<bool>{ true });

    // The library stopped: the next check starts the soundtrack, except
    // under a loading screen.
    library.Stop();
    Step(3);
    {
        // The loading screen counts for as long as this object exists; the block ends its life
        // before the next check, which may then start the soundtrack.
        const LoadingMenu loading;
        PastNextCheck();
        EXPECT_EQ(manager.GetInstanceCount(music), 0);
    }
    PastNextCheck();
    EXPECT_TRUE(manager.IsSoundPlaying(music, 0));
    EXPECT_EQ(hud.statuses.back(), true);
    // Only the mark is set and the sound itself is not paused, which shows that the status sent to
    // the hud follows the mark.
    player.SetPausedMark(true);
    PastNextCheck();
    EXPECT_EQ(hud.statuses.back(), false) << "the soundtrack is marked paused";
}

TEST_F(AudioSessionTest, WithTheUsersLibraryAnEmptyPlaylistStopsTheLibrary)
{
    Start();
    Application& app = Application::GetInstance();
    MusicPlayer& player = StartMusic();
    cMediaPlayer& library = StartLibrary();
    CountingHud hud;
    // Filled by hand so that the clearing of the text further down can be seen.
    std::snprintf(hud.m_songText, sizeof hud.m_songText, "%s", "Some Song");
    app.m_inGame = true;
    // Selects the user's library over the game's soundtrack, which turns the check round: it now
    // looks at the playlist and may stop the library.
    Application::s_gameMusicUsed = false;

    player.AddTrack(42, ". Artist - Title");
    library.Play();
    PastNextCheck();
    EXPECT_EQ(library.GetPlayerState(), cMediaPlayer::STATE_PLAYING) << "its playlist plays";
    EXPECT_STREQ(hud.m_songText, "Some Song");

    // Index 0 is the only track, so the playlist is now empty and the next check stops the
    // library.
    player.RemoveTrack(0);
    PastNextCheck();
    EXPECT_EQ(library.GetPlayerState(), cMediaPlayer::STATE_STOPPED);
    EXPECT_STREQ(hud.m_songText, "");
    // One status came from each of the two checks. The second still says playing although that
    // same check stopped the library; the stop is reported by the third.
    ASSERT_EQ(hud.statuses, (std::vector<bool>{ true, true }));
    PastNextCheck();
    EXPECT_EQ(hud.statuses.back(), false) << "stopped, with the user's library chosen";

    // Without the application's library player nothing is checked.
    app.m_musicLibrary = nullptr;
    PastNextCheck();
    // Three checks gave three statuses, and the fourth, without a library player, added none.
    EXPECT_EQ(hud.statuses.size(), 3u);
}

// The application's manager through the application's pause and resume.
class ApplicationAudio : public apptest::ApplicationTest
{
};

// Mixes the application's pause and resume with interruptions in both orders. Either path can
// register the manager, so whichever comes second has to find it there and leave the count at 1.
TEST_F(ApplicationAudio, TheManagerIsRegisteredOnceWhileActive)
{
    start();
    SoundManager* manager = m_app.m_soundManager;
    ASSERT_TRUE(manager->HasFlag(SoundManager::FLAG_INITIALISED));
    EXPECT_EQ(Registrations(manager), 1);
    m_app.Pause();
    EXPECT_EQ(Registrations(manager), 0);
    AudioSession::Interrupt(AudioSession::BEGIN_INTERRUPTION);
    AudioSession::Interrupt(AudioSession::END_INTERRUPTION);
    // The end of the interruption registers the manager even though the application is still
    // paused, so the Resume() that follows must not add it again.
    EXPECT_EQ(Registrations(manager), 1);
    m_app.Resume();
    EXPECT_EQ(Registrations(manager), 1);
    AudioSession::Interrupt(AudioSession::BEGIN_INTERRUPTION);
    m_app.Pause();
    m_app.Resume();
    // Here Resume() alone brings the manager back before the interruption has ended, and the late
    // ending then finds it active and changes nothing.
    EXPECT_EQ(Registrations(manager), 1);
    AudioSession::Interrupt(AudioSession::END_INTERRUPTION);
    EXPECT_EQ(Registrations(manager), 1);
    EXPECT_EQ(manager->GetDeactivationCount(), 0);
}

} // namespace

// The manager made before the application outlives it at exit (function-local
// statics go in reverse order): its destructor must shut the engine down
// without reaching the gone application. A process of its own shows it.
TEST(SoundManagerAtExit, AManagerMadeBeforeTheApplicationShutsDownCleanly)
{
    // The threadsafe style runs this test in a freshly started copy of the program. A plain fork
    // would inherit singletons that earlier tests had already made, perhaps in the other order.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SoundManager::getInstance().init(); // makes the application after the manager
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
