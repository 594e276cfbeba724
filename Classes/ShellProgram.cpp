#include "ShellProgram.h"

#include "Brevanto2AppDelegate.h"
#include "Core/Application.h"
#include "EAGLView.h"
#include "EAGLViewGlue.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "LogoMovie.h"
#include "os/DiskEntry.h"
#include "platform/Accelerometer.h"
#include "platform/FrameCapture.h"
#include "platform/HeadlessLayer.h"
#include "platform/RunLoop.h"
#include "platform/SdlEventPump.h"
#include "platform/SdlWindowLayer.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace {

const char* const BUNDLE_VERSION = "1.0";
// The loop waits at most this long for sockets between window events.
constexpr double EVENT_WAIT = 0.004;

// The file's path from the starting folder: the game later changes the
// working directory to its data folder.
std::string absoluteFile(const std::string& file)
{
    char cwd[PATH_MAX];
    if (file.empty() || file[0] == '/' || !::getcwd(cwd, sizeof cwd))
        return file;
    return std::string(cwd) + "/" + file;
}

bool writeScreenshot(EAGLView& view, platform::GlesLayer& layer, const std::string& path)
{
    std::vector<uint8_t> rgba;
    if (!layer.makeCurrent())
        return false;
    view.bindFramebuffer();
    if (!platform::FrameCapture::readLandscape(EAGLView::WIDTH, EAGLView::HEIGHT,
                                               Application::GetInstance().m_landscapeRight, rgba) ||
        !platform::FrameCapture::writePng(path, rgba, EAGLView::HEIGHT, EAGLView::WIDTH)) {
        std::fprintf(stderr, "skate: the screenshot %s could not be written\n", path.c_str());
        return false;
    }
    std::printf("skate: screenshot written to %s\n", path.c_str());
    return true;
}

} // namespace

std::string ShellProgram::folderPath(const std::string& folder)
{
    char resolved[PATH_MAX];
    std::string path;
    if (::realpath(folder.c_str(), resolved))
        path = resolved;
    else if (!folder.empty() && folder[0] != '/' && ::getcwd(resolved, sizeof resolved))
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

int ShellProgram::run(const ShellOptions& options)
{
    const std::string bundle = folderPath(options.dataFolder);
    const std::string screenshot = absoluteFile(options.screenshot);
    FileSystemIPhone::setBundlePath(bundle.c_str());
    if (!options.documentsFolder.empty())
        FileSystemIPhone::setDocumentsPath(folderPath(options.documentsFolder).c_str());
    if (!FileSystemIPhone::makeDocumentsFolder())
        std::printf("skate: the Documents folder %s cannot be made; nothing will be saved\n",
                    FileSystemIPhone::getDocumentsPath().c_str());
    checkGameData(bundle);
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
        layer = window.get();
    }

    platform::RunLoop loop;
    platform::Accelerometer accelerometer(loop);
    if (!options.tiltScript.empty() && !accelerometer.loadScript(options.tiltScript))
        return 1;
    LinkRequests::Settings links;
    links.host = options.linkHost;
    links.bundleVersion = BUNDLE_VERSION;
    LogoMovie movie(loop, bundle);
    auto view = std::make_unique<EAGLView>(*layer, loop, links);
    Brevanto2AppDelegate delegate(*view, movie, accelerometer, options.developer);
    if (!view->initWithCoder()) {
        std::fprintf(stderr, "skate: the game could not start\n");
        delegate.applicationWillTerminate();
        return 1;
    }
    delegate.applicationDidFinishLaunching();

    std::unique_ptr<platform::SdlEventPump> pump;
    if (window)
        pump = std::make_unique<platform::SdlEventPump>(*window, delegate, accelerometer,
                                                        [] { return Application::GetInstance().m_landscapeRight; });
    bool open = true;
    while (open && (options.frames == 0 || view->frameCount() < options.frames)) {
        if (pump)
            open = pump->pump();
        loop.runOnce(EVENT_WAIT);
    }

    int status = 0;
    if (!screenshot.empty() && !writeScreenshot(*view, *layer, screenshot))
        status = 1;
    delegate.applicationWillTerminate();
    if (layer->makeCurrent())
        view.reset();
    return status;
}
