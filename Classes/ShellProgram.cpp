#include "ShellProgram.h"

#include "Brevanto2AppDelegate.h"
#include "Core/Application.h"
#include "EAGLView.h"
#include "EAGLViewGlue.h"
#include "FixedClock.h"
#include "Game/Cheats/CheatManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "InputScript.h"
#include "InputScriptPlayer.h"
#include "LogoMovie.h"
#include "OrvixOverlay.h"
#include "OverlayLog.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixSocketFactory.h"
#include "OverlayViewHost.h"
#include "ScriptedGame.h"
#include "StateLog.h"
#include "VUV/VUVData.h"
#include "online/TavrixSocketFactory.h"
#include "os/DiskEntry.h"
#include "platform/window/Accelerometer.h"
#include "platform/sound/ClockedAudioDevice.h"
#include "platform/window/FrameCapture.h"
#include "platform/window/HeadlessLayer.h"
#include "platform/music/MusicFolder.h"
#include "platform/music/MusicLibrary.h"
#include "platform/photos/PhotoPicker.h"
#include "platform/runloop/RunLoop.h"
#include "platform/window/SdlEventPump.h"
#include "platform/window/SdlGlesWindow.h"
#include "platform/window/SdlWindowLayer.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <memory>

namespace {

const char* const BUNDLE_VERSION = "1.0";
// The loop waits at most this long for sockets between window events.
constexpr double EVENT_WAIT = 0.004;

// The working directory the program started in: the game later changes it
// to its data folder, and paths given to the program are from here.
std::string startingFolder()
{
    char cwd[engine::os::MAX_DISK_PATH];
    return engine::os::getWorkingDirectory(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
}

std::string absoluteFile(const std::string& file, const std::string& folder)
{
    return file.empty() || file[0] == '/' ? file : folder + file;
}

// The last frame as a PNG file; false, with the reason in error, when it
// cannot be written.
bool writeScreenshot(EAGLView& view, platform::GlesLayer& layer, const std::string& path, std::string& error)
{
    std::vector<uint8_t> rgba;
    error = "the screenshot " + path + " could not be written";
    if (!layer.makeCurrent())
        return false;
    view.bindFramebuffer();
    const platform::Presentation presentation = view.presentation();
    int width = 0, height = 0;
    platform::FrameCapture::presentedSize(EAGLView::WIDTH, EAGLView::HEIGHT, presentation, width, height);
    if (!platform::FrameCapture::read(EAGLView::WIDTH, EAGLView::HEIGHT, presentation, rgba) ||
        !platform::FrameCapture::writePng(path, rgba, width, height))
        return false;
    std::printf("skate: screenshot written to %s\n", path.c_str());
    return true;
}

// The script of --input-script; false, reported, when it cannot be read or
// has a bad line.
bool loadScript(const std::string& path, InputScript& script)
{
    std::string error;
    if (script.load(path, error))
        return true;
    std::fprintf(stderr, "skate: input script %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// SIGINT and SIGTERM end the run the way the last frame does, while the
// object lives; the previous handlers come back after.
class StopSignals
{
public:
    StopSignals()
    {
        s_stopped = 0;
        struct sigaction action
        {
        };
        action.sa_handler = [](int) { s_stopped = 1; };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previousInt);
        sigaction(SIGTERM, &action, &m_previousTerm);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &m_previousInt, nullptr);
        sigaction(SIGTERM, &m_previousTerm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool stopped() const { return s_stopped != 0; }

private:
    static volatile std::sig_atomic_t s_stopped;
    struct sigaction m_previousInt
    {
    };
    struct sigaction m_previousTerm
    {
    };
};

volatile std::sig_atomic_t StopSignals::s_stopped = 0;

// The options' service ports for the run, the standard ones again after it.
class ServicePorts
{
public:
    explicit ServicePorts(const ShellOptions& options)
    {
        ShellProgram::useServicePorts(options.servicePort, options.chatPort);
    }
    ~ServicePorts() { ShellProgram::useServicePorts(0, 0); }
    ServicePorts(const ServicePorts&) = delete;
    ServicePorts& operator=(const ServicePorts&) = delete;
};

// A window that nobody sees (SDL's offscreen or dummy driver) is what SDL
// falls back to without a display; it counts only when asked for by name.
bool windowIsSeen()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return (asked && *asked) || platform::SdlGlesWindow::showsWindows();
}

// The music library: the songs of the user's music folder (the option's,
// else $SKATE_MUSIC's, else the desktop's).
void readMusicFolder(const ShellOptions& options)
{
    const char* named = std::getenv("SKATE_MUSIC");
    const std::string folder = !options.musicFolder.empty() ? options.musicFolder
        : named && *named                                   ? std::string(named)
                                                            : platform::MusicFolder::defaultFolder();
    if (folder.empty() || engine::os::getDiskEntry(folder.c_str()) != engine::os::EDE_FOLDER) {
        std::printf("skate: no music folder at %s; the music library is empty\n",
                    folder.empty() ? "(no home folder)" : folder.c_str());
        return;
    }
    const platform::MusicFolder::ScanResult scan =
        platform::MusicFolder::scan(folder, platform::MusicLibrary::defaultLibrary());
    std::printf("skate: %d %s in the music folder %s\n", scan.songs, scan.songs == 1 ? "song" : "songs",
                folder.c_str());
    if (scan.skipped == 1)
        std::printf("skate: 1 file of the music folder is no song this platform plays\n");
    else if (scan.skipped > 1)
        std::printf("skate: %d files of the music folder are no songs this platform plays\n", scan.skipped);
}

// The music library's players sound from the loop while the object lives.
class MusicSound
{
public:
    explicit MusicSound(platform::RunLoop& loop) { platform::MusicLibrary::defaultLibrary().setRunLoop(&loop); }
    ~MusicSound() { platform::MusicLibrary::defaultLibrary().setRunLoop(nullptr); }
    MusicSound(const MusicSound&) = delete;
    MusicSound& operator=(const MusicSound&) = delete;
};

} // namespace

std::string ShellProgram::folderPath(const std::string& folder)
{
    char resolved[engine::os::MAX_DISK_PATH];
    std::string path;
    if (engine::os::getRealPath(folder.c_str(), resolved, sizeof resolved))
        path = resolved;
    else if (!folder.empty() && folder[0] != '/' && engine::os::getWorkingDirectory(resolved, sizeof resolved))
        path = std::string(resolved) + "/" + folder;
    else
        path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool ShellProgram::checkGameData(const std::string& bundle)
{
    const std::string pack = bundle + "_packMac/";
    std::string missing;
    if (!engine::os::diskEntryExists(pack.c_str()))
        missing = pack;
    else if (!engine::os::diskEntryExists((pack + "zzzz_mapping.bin").c_str()))
        missing = pack + "zzzz_mapping.bin";
    if (missing.empty())
        return true;
    std::printf("skate: no game data: looked in %s, and %s is missing.\n"
                "skate: give the folder that holds _packMac with --data; the game runs on without its data.\n",
                bundle.c_str(), missing.c_str());
    std::fflush(stdout);
    return false;
}

void ShellProgram::useServicePorts(int servicePort, int chatPort)
{
    TavrixSocketFactory::SetPortOverride(servicePort);
    orvix::TavrixSocketFactory::SetPort(servicePort);
    orvix::TavrixChatClient::SetPortOverride(chatPort);
}

int ShellProgram::run(const ShellOptions& options)
{
    const StopSignals signals;
    const std::string start = startingFolder();
    const ServicePorts ports(options);
    const std::string bundle = folderPath(options.dataFolder);
    const std::string screenshot = absoluteFile(options.screenshot, start);
    InputScript script;
    if (!options.inputScript.empty() && !loadScript(options.inputScript, script))
        return 2;
    // Before anything reads a clock.
    std::unique_ptr<FixedClock> clock = options.fixedTime ? std::make_unique<FixedClock>() : nullptr;
    // Before the sound opens its device: on a fixed clock the sound is mixed
    // by that clock, a frame at a time.
    std::unique_ptr<platform::ClockedAudioDevice> sound;
    if (clock) {
        sound = std::make_unique<platform::ClockedAudioDevice>([&clock] { return clock->elapsed(); });
        std::string soundError;
        if (!options.soundFile.empty() && !sound->record(absoluteFile(options.soundFile, start), soundError)) {
            std::fprintf(stderr, "skate: --sound-file: %s\n", soundError.c_str());
            return 2;
        }
    }
    FileSystemIPhone::setBundlePath(bundle.c_str());
    if (!options.documentsFolder.empty())
        FileSystemIPhone::setDocumentsPath(folderPath(options.documentsFolder).c_str());
    if (!FileSystemIPhone::makeDocumentsFolder()) {
        if (!options.documentsFolder.empty()) {
            std::fprintf(stderr, "skate: --documents %s is no folder that can be written\n",
                         options.documentsFolder.c_str());
            return 2;
        }
        std::printf("skate: the Documents folder %s cannot be made; nothing will be saved\n",
                    FileSystemIPhone::getDocumentsPath().c_str());
    }
    checkGameData(bundle);
    readMusicFolder(options);
    setSoftwareVersion(BUNDLE_VERSION);

    std::unique_ptr<platform::HeadlessLayer> headless;
    std::unique_ptr<platform::SdlWindowLayer> window;
    platform::GlesLayer* layer = nullptr;
    if (options.headless) {
        headless = std::make_unique<platform::HeadlessLayer>();
        if (!headless->create(EAGLView::WIDTH, EAGLView::HEIGHT)) {
            std::fprintf(stderr, "skate: no offscreen OpenGL ES 1.1 context\n");
            return 1;
        }
        layer = headless.get();
    } else {
        window = std::make_unique<platform::SdlWindowLayer>();
        if (!window->create("Skate", EAGLView::WIDTH, EAGLView::HEIGHT)) {
            std::fprintf(stderr, "skate: no window with an OpenGL ES 1.1 context (try --headless)\n");
            return 1;
        }
        if (!windowIsSeen()) {
            std::fprintf(stderr, "skate: no display to show the window on (try --headless)\n");
            return 1;
        }
        layer = window.get();
    }

    platform::RunLoop loop;
    const MusicSound music(loop);
    platform::Accelerometer accelerometer(loop);
    if (!options.tiltScript.empty() && !accelerometer.loadScript(options.tiltScript))
        return 1;
    if (!options.photosFolder.empty()) {
        if (engine::os::getDiskEntry(options.photosFolder.c_str()) != engine::os::EDE_FOLDER) {
            std::fprintf(stderr, "skate: the photos folder %s is no folder\n", options.photosFolder.c_str());
            return 1;
        }
        platform::PhotoPicker::shared().setFolder(options.photosFolder);
    }
    LinkRequests::Settings links;
    links.host = options.linkHost;
    vuv::VUVData::s_linkHost = options.linkHost;
    vuv::VUVData::s_catalogueHost = options.catalogueHost;
    links.bundleVersion = BUNDLE_VERSION;
    LogoMovie movie(loop, bundle);
    auto view = std::make_unique<EAGLView>(*layer, loop, links);
    OverlayViewHost overlayHost(*view);
    view->setSocialOverlayFactory(OrvixOverlay::Factory());
    CheatManager::SetDeveloperRun(options.developer);
    Brevanto2AppDelegate delegate(*view, movie, accelerometer, options.developer);
    StateLog states;
    // A fixed clock's frame stands for one of the phone's, which never came
    // faster than the game's steps: each runs a step at least, so a script's
    // frames keep their game time at any frame interval.
    if (clock)
        Application::GetInstance().SetStepPacing(FrameStepCounter::Pacing::StepEveryFrame);
    if (!view->initWithCoder()) {
        std::fprintf(stderr, "skate: the game could not start\n");
        delegate.applicationWillTerminate();
        return 1;
    }
    delegate.applicationDidFinishLaunching();

    std::unique_ptr<platform::SdlEventPump> pump;
    if (window)
        pump = std::make_unique<platform::SdlEventPump>(*window, delegate, accelerometer,
                                                        [&view] { return view->presentation(); });
    ScriptedGame game(*view, delegate, [&](const std::string& file, std::string& error) {
        return writeScreenshot(*view, *layer, absoluteFile(file, start), error);
    });
    std::unique_ptr<InputScriptPlayer> player;
    if (!options.inputScript.empty())
        player = std::make_unique<InputScriptPlayer>(script, game);
    OverlayLog overlays;
    bool open = true;
    long framesSeen = view->frameCount();
    while (open && !signals.stopped() && (options.frames == 0 || view->frameCount() < options.frames)) {
        if (pump)
            open = pump->pump();
        // A fixed clock moves a frame on each turn, so the frame timer is due
        // at once and the loop never waits for it.
        // The sound mixed up to the frame's time before the frame starts
        // sounds of its own, which then start at that time.
        if (clock) {
            clock->advance(view->animationInterval());
            sound->mixToNow();
        }
        loop.runOnce(clock ? 0.0 : EVENT_WAIT);
        if (view->frameCount() == framesSeen)
            continue;
        framesSeen = view->frameCount();
        states.frameDone();
        overlays.frameDone(view->overlay());
        if (player && player->frame() != InputScriptPlayer::Status::Running)
            break;
    }

    int status = 0;
    if (player && player->status() != InputScriptPlayer::Status::Finished) {
        const std::string error = player->status() == InputScriptPlayer::Status::Failed
            ? player->error()
            : "the run ended before the script did";
        std::fprintf(stderr, "skate: input script %s: %s\n", options.inputScript.c_str(), error.c_str());
        status = 1;
    }
    std::string shotError;
    if (!screenshot.empty() && !writeScreenshot(*view, *layer, screenshot, shotError)) {
        std::fprintf(stderr, "skate: %s\n", shotError.c_str());
        status = 1;
    }
    delegate.applicationWillTerminate();
    if (layer->makeCurrent())
        view.reset();
    return status;
}
