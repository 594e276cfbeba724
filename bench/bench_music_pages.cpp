// The music-library pages over a device library of 2,000 songs: a page of
// the song list redrawn (18 rows: numbers, names and button states handed to
// the movie), pages taken in turn through the whole list; and every song of
// the list added to an empty master playlist. A page is redrawn inside a
// movie frame; adding all runs behind the activity indicator, but on the
// phone, some 30 times slower, a scan of the master playlist per song would
// take seconds.
//
// Figures to reach (Release build): a page at most 0.2 ms
// (`ms_per_page`); adding 2,000 songs at most 50 ms (`ms_per_add_all`).

#include "GameFolder.h"

#include "Core/Application.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "packkit/MenuMovieKit.h"
#include "platform/music/MusicLibrary.h"
#include "support/CountingDriver.h"
#include "support/MenuHarness.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr int kSongs = 2000;

// A menu on a movie with the pages, showing the library's songs.
class PagesRun
{
public:
    PagesRun()
    {
        FileSystemIPhone::setDocumentsPath(m_documents.c_str());
        benchsupport::WriteSoundtrackList();
        packkit::MenuMovieKit kit;
        kit.musicPages(kit.deviceFont("Capture it"), {});
        const std::vector<uint8_t> bytes = kit.finish();
        const std::string movie = m_folder.file("pages.swf");
        std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Started as the game starts it before any menu: opening a list
        // stops every sound.
        SoundManager::getInstance().init();
        Application::GetInstance().m_soundManager = &SoundManager::getInstance();

        platform::MusicLibrary& library = platform::MusicLibrary::defaultLibrary();
        for (int i = 0; i < kSongs; ++i)
            library.addSong({ uint64_t(100000 + i), "Artist " + std::to_string(i % 50),
                              "A song title of some length, number " + std::to_string(i), "Album", "" });
        cMediaPlayer::Initialize();
        Application::GetInstance().m_musicLibrary = new cMediaPlayer(MP_PLAYER_APPLICATION, MP_QUERY_SONGS);
        Application::s_isOS30Available = true;

        RenderFX::InitializationParameters params;
        params.driver = m_driver;
        RenderFX::Initialize(params);
        m_menu = new testsupport::HarnessMenu;
        m_menu->Init(movie.c_str());
        master().Load();
        m_menu->OnFSCommand("songs", "true");
    }
    ~PagesRun()
    {
        delete m_menu;
        RenderFX::Finalize();
        m_driver->drop();
        Application& app = Application::GetInstance();
        app.m_soundManager = nullptr;
        delete app.m_musicLibrary;
        app.m_musicLibrary = nullptr;
        Application::s_isOS30Available = false;
        cMediaPlayer::ShutDown();
        platform::MusicLibrary::defaultLibrary().clear();
    }

    MusicPlayer& master() { return MusicPlayer::getInstance(); }
    testsupport::HarnessMenu& menu() { return *m_menu; }

private:
    testsupport::ScratchFolder m_folder{ testsupport::ScratchFolder::Entered };
    const std::string m_documents = benchsupport::NewGameFolder().path();
    benchsupport::CountingDriver* m_driver = new benchsupport::CountingDriver;
    testsupport::HarnessMenu* m_menu = nullptr;
};

double SecondsOf(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PageRefresh(benchmark::State& state)
{
    PagesRun run;
    int page = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::string first = std::to_string(page);
        run.menu().SetFlashVariable("calls", ""); // the movie's log of calls would grow
        const auto start = std::chrono::steady_clock::now();
        run.menu().OnFSCommand("change_page", first.c_str());
        seconds += SecondsOf(start);
        page = (page + GameMenu::kFlashArraySize) % (kSongs + 1);
    }
    state.counters["ms_per_page"] = 1000.0 * seconds / double(state.iterations());
}

void BM_AddAllSongs(benchmark::State& state)
{
    PagesRun run;
    double seconds = 0;
    for (auto _ : state) {
        run.master().Load(); // no file: empty
        run.menu().OnFSCommand("songs", "true");
        run.menu().SetFlashVariable("calls", "");
        const auto start = std::chrono::steady_clock::now();
        run.menu().AddAllSongs();
        seconds += SecondsOf(start);
        if (run.master().GetNbOfTrack() != kSongs)
            state.SkipWithError("not every song was added");
    }
    state.counters["ms_per_add_all"] = 1000.0 * seconds / double(state.iterations());
}

} // namespace

BENCHMARK(BM_PageRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAllSongs)->Unit(benchmark::kMillisecond);
