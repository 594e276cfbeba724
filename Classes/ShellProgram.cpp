#include "ShellProgram.h"

#include "Brevanto2AppDelegate.h"
#include "Core/Application.h"
#include "Core/Logs.h"
#include "DesktopHands.h"
#include "EAGLView.h"
#include "EAGLViewGlue.h"
#include "FixedClock.h"
#include "Game/Cheats/CheatManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "InputScript.h"
#include "InputScriptPlayer.h"
#include "LogHooks.h"
#include "LogoMovie.h"
#include "OrvixOverlay.h"
#include "OverlayLog.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixSocketFactory.h"
#include "OverlayViewHost.h"
#include "ScriptSaveFolder.h"
#include "ScriptedGame.h"
#include "ShownMovie.h"
#include "StateLog.h"
#include "TrickLog.h"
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
#include <memory>

namespace {

const char* const BUNDLE_VERSION = "1.0";
// The keys a player needs first, where a desktop shows the window's name.
const char* const WINDOW_TITLE = "Skate: W A S D stick, L or Space A, K B, Return pause, Esc back";
// The loop waits at most this long for sockets between window events.
constexpr double EVENT_WAIT = 0.004;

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
    Logs::infof("screenshot written to %s", path.c_str());
    return true;
}

// The script of --input-script; false, reported, when it cannot be read or
// has a bad line.
bool loadScript(const std::string& path, InputScript& script)
{
    std::string error;
    if (script.load(path, error))
        return true;
    Logs::infof("input script %s: %s", path.c_str(), error.c_str());
    return false;
}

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

// A script's saves go to a fresh folder; false, reported, when none can be made.
bool useScriptSaveFolder()
{
    std::string saves, error;
    if (!ScriptSaveFolder::Create(saves, error)) {
        Logs::errorf("no fresh save folder for the script: %s", error.c_str());
        return false;
    }
    Logs::infof("the script saves into a fresh folder, %s, removed when the program ends", saves.c_str());
    FileSystemIPhone::setDocumentsPath(saves.c_str());
    return true;
}

// The Documents folder: --documents, else a fresh one for a script run
// without $SKATE_DOCUMENTS, else the file system's own; the status that
// ends the run, 0 to go on. Without a folder to write the run goes on when
// no --documents asked for one, saving nothing.
int setUpDocuments(const ShellOptions& options)
{
    if (!options.documentsFolder.empty())
        FileSystemIPhone::setDocumentsPath(ShellProgram::folderPath(options.documentsFolder).c_str());
    else if (!options.inputScript.empty() && !std::getenv("SKATE_DOCUMENTS") && !useScriptSaveFolder())
        return 1;
    if (FileSystemIPhone::makeDocumentsFolder())
        return 0;
    if (!options.documentsFolder.empty()) {
        Logs::errorf("--documents %s is no folder that can be written", options.documentsFolder.c_str());
        return 2;
    }
    Logs::warningf("the Documents folder %s cannot be made; nothing will be saved",
                   FileSystemIPhone::getDocumentsPath().c_str());
    return 0;
}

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
        Logs::infof("no music folder at %s; the music library is empty",
                    folder.empty() ? "(no home folder)" : folder.c_str());
        return;
    }
    const platform::MusicFolder::ScanResult scan =
        platform::MusicFolder::scan(folder, platform::MusicLibrary::defaultLibrary());
    Logs::infof("%d %s in the music folder %s", scan.songs, scan.songs == 1 ? "song" : "songs", folder.c_str());
    if (scan.skipped == 1)
        Logs::infof("1 file of the music folder is no song this platform plays");
    else if (scan.skipped > 1)
        Logs::infof("%d files of the music folder are no songs this platform plays", scan.skipped);
}

// The photo library's folder (--photos); false, reported, when it is no folder.
bool usePhotosFolder(const std::string& folder)
{
    if (engine::os::getDiskEntry(folder.c_str()) != engine::os::EDE_FOLDER) {
        Logs::errorf("the photos folder %s is no folder", folder.c_str());
        return false;
    }
    platform::PhotoPicker::shared().setFolder(folder);
    return true;
}

// Where the links and the catalogue go; the catalogue reads its hosts from
// the data's statics.
LinkRequests::Settings linkSettings(const ShellOptions& options)
{
    LinkRequests::Settings links;
    links.host = options.linkHost;
    vuv::VUVData::s_linkHost = options.linkHost;
    vuv::VUVData::s_catalogueHost = options.catalogueHost;
    links.bundleVersion = BUNDLE_VERSION;
    return links;
}

} // namespace

// SIGINT and SIGTERM end the run the way the last frame does, while the
// object lives; the previous handlers come back after.
class ShellProgram::StopSignals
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

volatile std::sig_atomic_t ShellProgram::StopSignals::s_stopped = 0;

// The music library's players sound from the loop while the object lives.
class ShellProgram::MusicSound
{
public:
    explicit MusicSound(platform::RunLoop& loop) { platform::MusicLibrary::defaultLibrary().setRunLoop(&loop); }
    ~MusicSound() { platform::MusicLibrary::defaultLibrary().setRunLoop(nullptr); }
    MusicSound(const MusicSound&) = delete;
    MusicSound& operator=(const MusicSound&) = delete;
};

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
    Logs::errorf("no game data: looked in %s, and %s is missing.", bundle.c_str(), missing.c_str());
    Logs::infof("give the folder that holds _packMac with --data; the game runs on without its data.");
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
    const LogHooks logs(options.verbose);
    const StopSignals signals;
    const ServicePorts ports(options);
    ShellProgram program(options, signals);
    return program.runSteps();
}

ShellProgram::ShellProgram(const ShellOptions& options, const StopSignals& signals)
    : m_options(options), m_signals(signals), m_start(startingFolder()), m_bundle(folderPath(options.dataFolder)),
      m_screenshot(absoluteFile(options.screenshot, m_start))
{
}

ShellProgram::~ShellProgram() = default;

int ShellProgram::runSteps()
{
    if (!m_options.inputScript.empty() && !loadScript(m_options.inputScript, m_script))
        return 2;
    if (const int status = startFixedTime())
        return status;
    if (const int status = setUpFolders())
        return status;
    if (!openSurface() || !setUpDevices())
        return 1;
    makeGame();
    if (!launchGame())
        return 1;
    takeHands();
    startScript();
    playFrames();
    return end();
}

// --fixed-time: the clock, made before anything reads one, and the sound it
// mixes a frame at a time, made before the game's sound opens its device.
int ShellProgram::startFixedTime()
{
    if (!m_options.fixedTime)
        return 0;
    m_clock = std::make_unique<FixedClock>();
    m_sound = std::make_unique<platform::ClockedAudioDevice>([this] { return m_clock->elapsed(); });
    std::string error;
    if (!m_options.soundFile.empty() && !m_sound->record(absoluteFile(m_options.soundFile, m_start), error)) {
        Logs::errorf("--sound-file: %s", error.c_str());
        return 2;
    }
    return 0;
}

int ShellProgram::setUpFolders()
{
    FileSystemIPhone::setBundlePath(m_bundle.c_str());
    if (const int status = setUpDocuments(m_options))
        return status;
    checkGameData(m_bundle);
    readMusicFolder(m_options);
    setSoftwareVersion(BUNDLE_VERSION);
    return 0;
}

bool ShellProgram::openSurface()
{
    return m_options.headless ? openOffscreen() : openWindow();
}

bool ShellProgram::openOffscreen()
{
    m_headless = std::make_unique<platform::HeadlessLayer>();
    if (!m_headless->create(EAGLView::WIDTH, EAGLView::HEIGHT)) {
        Logs::errorf("no offscreen OpenGL ES 1.1 context");
        return false;
    }
    m_layer = m_headless.get();
    return true;
}

bool ShellProgram::openWindow()
{
    m_window = std::make_unique<platform::SdlWindowLayer>();
    if (!m_window->create(WINDOW_TITLE, EAGLView::WIDTH, EAGLView::HEIGHT)) {
        Logs::errorf("no window with an OpenGL ES 1.1 context (try --headless)");
        return false;
    }
    if (!windowIsSeen()) {
        Logs::errorf("no display to show the window on (try --headless)");
        return false;
    }
    m_layer = m_window.get();
    return true;
}

// The main thread's loop, and what runs on it besides the game: the music
// library's sound, tilt (scripted with --tilt-script) and the photo library.
bool ShellProgram::setUpDevices()
{
    m_loop = std::make_unique<platform::RunLoop>();
    m_music = std::make_unique<MusicSound>(*m_loop);
    m_accelerometer = std::make_unique<platform::Accelerometer>(*m_loop);
    if (!m_options.tiltScript.empty() && !m_accelerometer->loadScript(m_options.tiltScript))
        return false;
    return m_options.photosFolder.empty() || usePhotosFolder(m_options.photosFolder);
}

void ShellProgram::makeGame()
{
    const LinkRequests::Settings links = linkSettings(m_options);
    m_movie = std::make_unique<LogoMovie>(*m_loop, m_bundle);
    m_view = std::make_unique<EAGLView>(*m_layer, *m_loop, links);
    m_overlayHost = std::make_unique<OverlayViewHost>(*m_view);
    m_view->setSocialOverlayFactory(OrvixOverlay::Factory());
    CheatManager::SetDeveloperRun(m_options.developer);
    m_delegate = std::make_unique<Brevanto2AppDelegate>(*m_view, *m_movie, *m_accelerometer, m_options.developer);
    m_states = std::make_unique<StateLog>();
    m_tricks = std::make_unique<TrickLog>();
}

bool ShellProgram::launchGame()
{
    // A fixed clock's frame stands for one of the phone's, which never came
    // faster than the game's steps: each runs a step at least, so a script's
    // frames keep their game time at any frame interval.
    if (m_clock)
        Application::GetInstance().SetStepPacing(FrameStepCounter::Pacing::StepEveryFrame);
    if (!m_view->initWithCoder()) {
        Logs::errorf("the game could not start");
        m_delegate->applicationWillTerminate();
        return false;
    }
    m_delegate->applicationDidFinishLaunching();
    return true;
}

// In a window the desktop's keys and gamepads stand in for the thumbs.
void ShellProgram::takeHands()
{
    if (!m_window)
        return;
    m_hands = std::make_unique<DesktopHands>(*m_view, *m_delegate, m_options.developer);
    m_pump = std::make_unique<platform::SdlEventPump>(
        *m_window, *m_delegate, *m_accelerometer, [this] { return m_view->presentation(); }, m_hands.get());
    Logs::infof("controls: %s%s", platform::SdlEventPump::legend().c_str(),
                m_options.developer ? " (in this developer run the keys are the developer's)" : "");
}

void ShellProgram::startScript()
{
    m_game = std::make_unique<ScriptedGame>(
        *m_view, *m_delegate,
        [this](const std::string& file, std::string& error) {
            return writeScreenshot(*m_view, *m_layer, absoluteFile(file, m_start), error);
        },
        m_pump != nullptr);
    if (!m_options.inputScript.empty())
        m_player = std::make_unique<InputScriptPlayer>(m_script, *m_game);
}

// Until the window closes, a signal stops the run, the frames asked for have
// run or the script is over.
void ShellProgram::playFrames()
{
    bool open = true;
    long framesSeen = m_view->frameCount();
    while (open && !m_signals.stopped() && (m_options.frames == 0 || m_view->frameCount() < m_options.frames)) {
        if (m_pump)
            open = m_pump->pump();
        turnLoop();
        if (m_view->frameCount() == framesSeen)
            continue;
        framesSeen = m_view->frameCount();
        if (!frameDone())
            break;
    }
}

void ShellProgram::turnLoop()
{
    // A fixed clock moves a frame on each turn, so the frame timer is due
    // at once and the loop never waits for it.
    // The sound mixed up to the frame's time before the frame starts
    // sounds of its own, which then start at that time.
    if (m_clock) {
        m_clock->advance(m_view->animationInterval());
        m_sound->mixToNow();
    }
    m_loop->runOnce(m_clock ? 0.0 : EVENT_WAIT);
}

bool ShellProgram::frameDone()
{
    m_states->frameDone();
    m_tricks->frameDone();
    if (m_hands)
        m_hands->frameDone();
    m_overlays.frameDone(m_view->overlay());
    m_menuNames.frameDone(ShownMovie::Get());
    return !m_player || m_player->frame() == InputScriptPlayer::Status::Running;
}

// The script's and the screenshot's reports, then the game's end; the view
// goes while its context can be made current.
int ShellProgram::end()
{
    int status = scriptStatus();
    std::string shotError;
    if (!m_screenshot.empty() && !writeScreenshot(*m_view, *m_layer, m_screenshot, shotError)) {
        Logs::errorf("%s", shotError.c_str());
        status = 1;
    }
    m_delegate->applicationWillTerminate();
    if (m_layer->makeCurrent())
        m_view.reset();
    return status;
}

int ShellProgram::scriptStatus() const
{
    if (!m_player || m_player->status() == InputScriptPlayer::Status::Finished)
        return 0;
    const std::string error = m_player->status() == InputScriptPlayer::Status::Failed
        ? m_player->error()
        : "the run ended before the script did";
    Logs::infof("input script %s: %s", m_options.inputScript.c_str(), error.c_str());
    return 1;
}
