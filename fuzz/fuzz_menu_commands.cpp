// Sends arbitrary Flash commands to the main menu, as a movie's fscommand
// would, on its state over a small movie: its own commands first, every
// other one to the commands all menus share; then the same command to the
// in-game menu over the sample pause menu's movie, with a replay of five
// seconds recorded (no skater, world, carousel files or upload service:
// what needs them is refused with a log line). The input: up to its first
// zero byte the command, after it the argument (both whole, of any length
// and bytes). The menu texts, an event bus and a Documents folder are set
// up once; no sound engine runs, so the sound commands are refused with a
// log line; the menu never loads, so its carousel commands are refused and
// a language it is asked for waits for the loading's end; and the
// language's text file is missing, so a language change leaves no texts
// until the next input puts them back. The music-library pages run over a
// device library of three songs, with the menu updated twice after each
// input so that their deferred work runs too. Each input then goes to the
// HUD as well, over a movie with its music player's functions: its own
// commands first, the shared ones after; its song title window is then
// shown at a position taken from the input's size, so that the title's
// walk over the library song's UTF-8 text runs too.
#include "FuzzQuiet.h"
#include "FuzzScratch.h"

#include "Core/Application.h"
#include "Data/PyData/PyDataConstants.h"
#include "EventManager/EventManager.h"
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
#include "platform/MusicLibrary.h"
#include "Game/Replay/IReplayable.h"
#include "IO/DataStream/BufferStream.h"

#include <cstdint>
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
};

std::vector<uint8_t> HudMovie()
{
    packkit::MenuMovieKit kit;
    kit.beginContainer("mc_hud", 0, 0);
    kit.button("btn_mp_open", { 300, 140, 24, 24 }, "musicPlayer", "openPlayer");
    kit.endContainer();
    for (const char* name : { "pushMusic", "hideSPlayer", "setMusicPlayerStatus" })
        kit.loggedFunction("_root", name, 0);
    return kit.finish();
}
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
        kit.musicPages();
        const std::vector<uint8_t> movie = kit.finish();
        const std::string path = WriteFuzzFile("menu.swf", movie.data(), movie.size());
        const std::vector<uint8_t> hudMovie = HudMovie();
        const std::string hudPath = WriteFuzzFile("Tricks.swf", hudMovie.data(), hudMovie.size());
        RenderFX::Initialize(RenderFX::InitializationParameters());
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
        strings.LoadTables(texts.data(), int(texts.size()));
    }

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
    SilenceGameLog();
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
    s_setting->hud->OnFSCommand(command.c_str(), args.c_str());
    s_setting->hud->ShowSongInfo(static_cast<int>(size % 64));
    s_setting->inGameMenu->SetFlashVariable("calls", "");
    s_setting->inGameMenu->OnFSCommand(command.c_str(), args.c_str());
    s_setting->inGameMenu->Update();
    s_setting->inGameMenu->Update();
    return 0;
}
