// Sends arbitrary Flash commands to the main menu, as a movie's fscommand
// would, on its state over a small movie: its own commands first, every
// other one to the commands all menus share; then the same command to the
// in-game menu over the sample pause menu's movie, with a replay of five
// seconds recorded (no carousel files or upload service: what needs them
// is refused with a log line). The input: up to its first
// zero byte the command, after it the argument (both whole, of any length
// and bytes). The menu texts, an event bus and a Documents folder are set
// up once; no sound engine runs, so the sound commands are refused with a
// log line; the menu never loads, so its carousel commands are refused and
// a language it is asked for waits for the loading's end; and the
// language's text file is missing, so a language change leaves no texts
// until the next input puts them back. The music-library pages run over a
// device library of three songs, with the menu updated twice after each
// input so that their deferred work runs too. Each input then goes to the
// HUD as well, over the sample HUD movie, with a stand-in world and skater
// whose challenge (none, a score challenge or a tutorial lesson), selected
// offer, reward screen and touched challenge button the input's size picks:
// its own commands first, the shared ones after; its song title window is
// then shown at a position taken from the input's size, so that the
// title's walk over the library song's UTF-8 text runs too.
#include "FuzzScratch.h"

#include "Core/Application.h"
#include "Core/ManagerFactory.h"
#include "Data/PyData/PyDataConstants.h"
#include "EventManager/EventManager.h"
#include "Game/Challenge/HighScoreChallenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/States/GSMainMenu.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "MenuMovieSamples.h"
#include "Text/StringMgr.h"
#include "packkit/MenuMovieKit.h"
#include "packkit/TextTableWriter.h"
#include "platform/music/MusicLibrary.h"
#include "swfplayer/builtin_method_map.h"
#include "Game/Replay/IReplayable.h"
#include "IO/DataStream/BufferStream.h"
#include "../tests/support/FakeSkater.h"
#include "../tests/support/FakeWorld.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class FuzzMenu : public GSMainMenu
{
public:
    explicit FuzzMenu(const char* path) { m_menu = new SwfMenu(path, this, nullptr); }
};

class FuzzHud : public HudMenu
{
public:
    explicit FuzzHud(const char* path)
    {
        m_menu = new SwfMenu(path, this, nullptr);
        FindClips();
    }
    // The skater's and the HUD's state before a command, from `bits`.
    void Prepare(unsigned bits, FakeSkater& skater, Challenge* challenges[3])
    {
        skater.m_challenge = challenges[bits % 3];
        skater.SelectChallenge(static_cast<int>(bits / 3 % 5) - 1);
        skater.SetHudFlag(ISkater::HUD_REWARD_SCREEN, bits & 16);
        m_challengeButtonTouched = bits & 32;
    }
};

// The world of the HUD's commands: a stand-in world and skater.
class FuzzFactory : public ManagerFactory
{
public:
    FuzzFactory() { world.m_skater = &skater; }
    IWorldManager* GetWorld() override { return &world; }
    // What the stand-ins logged would only grow.
    void Forget()
    {
        world.m_fades.clear();
        world.m_calls.clear();
        skater.m_calls.clear();
    }

    FakeWorld world;
    FakeSkater skater;
};
// A replay participant of sixteen zero bytes a frame.
class Slice : public IReplayable
{
public:
    void UpdateRecordReplay(BufferStream& out) const override
    {
        const uint8_t bytes[kSize] = {};
        out.Write(bytes, kSize);
    }
    void UpdatePlaybackReplay(BufferStream& in) override
    {
        uint8_t bytes[kSize];
        in.Read(bytes, kSize);
    }
    int CalculateReplaySize() const override { return kSize; }

private:
    static constexpr int kSize = 16;
};

class FuzzInGameMenu : public InGameMenu
{
public:
    explicit FuzzInGameMenu(const char* path) { m_menu = new SwfMenu(path, this, nullptr); }
};

struct Setting
{
    Setting()
    {
        packkit::MenuMovieKit kit;
        kit.button("btn_ok", { 10, 10, 60, 30 }, "PlaySound", "mem_sfx_clic_wav");
        kit.musicPages(kit.deviceFont("Capture it"), {});
        const std::vector<uint8_t> movie = kit.finish();
        const std::string path = WriteFuzzFile("menu.swf", movie.data(), movie.size());
        const std::vector<uint8_t> hudMovie = TricksMovie();
        const std::string hudPath = WriteFuzzFile("Tricks.swf", hudMovie.data(), hudMovie.size());
        // Another target of the seed program may have filled the built-in
        // methods and tied its scripts to them: the menus start without
        // them, as the game's do, instead of replacing them unfreed.
        swfplayer::clear_standard_method_map();
        RenderFX::Initialize(RenderFX::InitializationParameters());
        Application::GetInstance().SetManagerFactory(&factory);
        Application::GetInstance().m_pyConstants = &constants;
        Application::GetInstance().m_eventManager = &bus;
        packkit::TextTableWriter tables;
        const int menu = tables.addTable("MENU");
        tables.addText(menu, "PLAY", "Skate");
        tables.addText(menu, "TITLE", "élève àbç");
        tables.addText(menu, "ADD_ALL", "Add all songs");
        startLibrary();
        texts = tables.bytes();
        this->menu = new FuzzMenu(path.c_str());
        hud = new FuzzHud(hudPath.c_str());
        const std::vector<uint8_t> pauseMovie = InGameMenuMovie();
        inGameMenu =
            new FuzzInGameMenu(WriteFuzzFile("in_game_menu.swf", pauseMovie.data(), pauseMovie.size()).c_str());
        recordReplay();
        restoreTexts();
        scoreChallenge = std::make_unique<HighScoreChallenge>(5000, 60000);
        lesson = std::make_unique<TutorialChallenge>(41);
        challenges[1] = scoreChallenge.get();
        challenges[2] = lesson.get();
    }

    void recordReplay()
    {
        Application::GetInstance().m_replayManager = &replays;
        replays.Register(&participant);
        replays.Init(nullptr);
        replays.SwitchState(ReplayManager::STATE_RECORDING);
        for (int frame = 0; frame < 50; ++frame)
            replays.update(0.1);
        replays.SwitchState(ReplayManager::STATE_STOPPED);
    }

    static void startLibrary()
    {
        platform::MusicLibrary& songs = platform::MusicLibrary::defaultLibrary();
        songs.addSong({ 1, "Band", "Hit", "First", "Mix" });
        songs.addSong({ 2, "Band", "Hit", "Live", "Mix" });
        songs.addSong({ 3, "Solo", "Ballad \xC3\xA9t\xC3\xA9 with a title long enough to be cut", "Album", "" });
        cMediaPlayer::Initialize();
        Application& app = Application::GetInstance();
        app.m_musicLibrary = new cMediaPlayer(MP_PLAYER_APPLICATION, MP_QUERY_SONGS);
        Application::s_isOS30Available = true;
    }

    void restoreTexts()
    {
        strings.SetLoadAllTable(true);
        strings.LoadTables(texts.data(), int(texts.size()), "text.EN.bin");
    }

    FuzzFactory factory;
    // None, a score challenge and a tutorial lesson, made once the texts
    // and the event bus are there.
    std::unique_ptr<HighScoreChallenge> scoreChallenge;
    std::unique_ptr<TutorialChallenge> lesson;
    Challenge* challenges[3] = {};
    PyDataConstants constants;
    EventManager bus;
    StringMgr strings;
    std::vector<uint8_t> texts;
    FuzzMenu* menu = nullptr;
    FuzzHud* hud = nullptr;
    ReplayManager replays;
    Slice participant;
    FuzzInGameMenu* inGameMenu = nullptr;
};

Setting* s_setting = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FileSystemIPhone::setDocumentsPath(FuzzScratchFolder().c_str());
    s_setting = new Setting;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string input = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    const size_t split = input.find('\0');
    const std::string command = input.substr(0, split);
    const std::string args = split == std::string::npos ? "" : input.substr(split + 1);
    s_setting->restoreTexts();
    s_setting->menu->SetFlashVariable("calls", ""); // the pages' log of calls would only grow
    s_setting->menu->OnFSCommand(command.c_str(), args.c_str());
    s_setting->menu->Update();
    s_setting->menu->Update();
    s_setting->hud->SetFlashVariable("calls", "");
    s_setting->hud->Prepare(static_cast<unsigned>(size), s_setting->factory.skater, s_setting->challenges);
    s_setting->hud->OnFSCommand(command.c_str(), args.c_str());
    s_setting->factory.Forget();
    s_setting->hud->ShowSongInfo(static_cast<int>(size % 64));
    s_setting->inGameMenu->SetFlashVariable("calls", "");
    s_setting->inGameMenu->OnFSCommand(command.c_str(), args.c_str());
    s_setting->inGameMenu->Update();
    s_setting->inGameMenu->Update();
    return 0;
}
