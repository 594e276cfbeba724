#include "EAGLViewGlue.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"
#include "Online/TavrixSocketFactory.h"
#include "online/TavrixSocket.h"
#include "online/TavrixSocketFactory.h"
#include "ShellOptions.h"
#include "ShellProgram.h"
#include "platform/window/Accelerometer.h"
#include "platform/runloop/RunLoop.h"
#include "packkit/WaveWriter.h"
#include "platform/music/MusicLibrary.h"
#include "support/ApplicationTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingSocketObserver.h"
#include "support/ScratchFolder.h"
#include "support/ShellCommand.h"
#include "support/SocketPump.h"

#include <gtest/gtest.h>
#include <png.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// A game data folder "data" in the folder: its pack folder with the files
// the application reads as it starts, each empty.
void WriteEmptyGameData(const testsupport::ScratchFolder& folder)
{
    folder.write("data/_packMac/.keep", "");
    apptest::WriteMissingStartFiles(folder.file("data/_packMac/"));
}

TEST(ShellOptions, ParsesTheCommandLine)
{
    struct Case
    {
        std::vector<const char*> args;
        bool ok;
    };
    const Case cases[] = {
        { { "skate" }, true },
        { { "skate", "--headless", "--frames", "60", "--screenshot", "s.png", "--data", "d", "--developer" }, true },
        { { "skate", "--frames" }, false },
        { { "skate", "--frames", "0" }, false },
        { { "skate", "--frames", "-3" }, false },
        { { "skate", "--frames", "12x" }, false },
        { { "skate", "--frames", "99999999999999999999" }, false },
        { { "skate", "--data", "" }, false },
        { { "skate", "--fullscreen" }, false },
        { { "skate", "--photos" }, false },
        { { "skate", "--music" }, false },
        { { "skate", "--input-script" }, false },
        { { "skate", "--service-port", "1", "--chat-port", "65535" }, true },
        { { "skate", "--service-port", "0" }, false },
        { { "skate", "--service-port", "65536" }, false },
        { { "skate", "--chat-port", "5222x" }, false },
        { { "skate", "--chat-port" }, false },
        { { "skate", "--fixed-time", "--sound-file", "out.wav" }, true },
        { { "skate", "--sound-file", "out.wav" }, false },
        { { "skate", "--fixed-time", "--sound-file" }, false },
    };
    for (const Case& c : cases) {
        ShellOptions o;
        std::string error;
        EXPECT_EQ(o.parse(static_cast<int>(c.args.size()), c.args.data(), error), c.ok) << c.args.back();
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
    ShellOptions o;
    std::string error;
    const char* args[] = { "skate",  "--headless", "--frames", "60", "--screenshot", "s.png",
                           "--data", "d",          "--photos", "p",  "--music",      "m" };
    ASSERT_TRUE(o.parse(12, args, error));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.dataFolder, "d");
    EXPECT_EQ(o.photosFolder, "p");
    EXPECT_EQ(o.musicFolder, "m");
    EXPECT_FALSE(o.developer);
    EXPECT_FALSE(o.fixedTime);
    const char* scripted[] = { "skate", "--input-script", "ride.script", "--fixed-time" };
    ASSERT_TRUE(o.parse(4, scripted, error));
    EXPECT_EQ(o.inputScript, "ride.script");
    EXPECT_TRUE(o.fixedTime);
    EXPECT_EQ(o.soundFile, "");
    EXPECT_EQ(o.servicePort, 0);
    EXPECT_EQ(o.chatPort, 0);
}

// The two port options send both client copies' requests for 127.0.0.1 to a
// service on a free port, and the chat to another; the standard ports after.
TEST(ShellProgram, ThePortOptionsPointTheServiceAndTheChatAtLocalServers)
{
    testsupport::LoopbackHttpServer service;
    ASSERT_TRUE(service.isListening());
    service.setBody("f|15|r|s|");
    const std::string servicePort = std::to_string(service.port());
    const char* args[] = { "skate", "--service-port", servicePort.c_str(), "--chat-port", "15333" };
    ShellOptions options;
    std::string error;
    ASSERT_TRUE(options.parse(5, args, error)) << error;
    EXPECT_EQ(options.chatPort, 15333);

    ShellProgram::useServicePorts(options.servicePort, options.chatPort);
    testsupport::RecordingSocketObserver request("GET /pn/pentaro.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::unique_ptr<TavrixSocket> sockets[] = {
        std::unique_ptr<TavrixSocket>(TavrixSocketFactory::GetSocket("127.0.0.1", 80, &request)),
        std::unique_ptr<TavrixSocket>(orvix::TavrixSocketFactory::GetSocket("127.0.0.1", 80, &request)),
    };
    for (const auto& socket : sockets) {
        socket->Start();
        EXPECT_TRUE(testsupport::PumpWhile([&] { return socket->IsInProgress(); }, [&] { socket->Run(); }));
        EXPECT_EQ(socket->GetState(), TavrixSocket::kDone);
    }
    EXPECT_EQ(service.requestCount(), 2u);
    EXPECT_EQ(request.deliveries, 2);
    orvix::TavrixChat chat;
    const gloox::JID alice("alice@test.localhost/TavrixChat");
    EXPECT_EQ(orvix::TavrixChatClient(chat, alice, "pw").port(), 15333);

    ShellProgram::useServicePorts(0, 0);
    EXPECT_EQ(orvix::TavrixChatClient(chat, alice, "pw").port(), orvix::TavrixChatClient::kDefaultPort);
}

TEST(ShellGlue, PlatformTextsAreBoundedAndTerminated)
{
    setSoftwareVersion("123456789012345");
    char* version = GetSoftwareVersion();
    EXPECT_STREQ(version, "123456789");
    CustomFreeString(version);
    char* language = GetDeviceLanguage();
    EXPECT_LT(std::strlen(language), 8u);
    CustomFreeString(language);

    // The bundle's path is copied whole, or not at all when it would not fit.
    char out[APPLICATION_PATH_SIZE];
    std::memset(out, 'x', sizeof out);
    FileSystemIPhone::setBundlePath(("/" + std::string(APPLICATION_PATH_SIZE + 10, 'a')).c_str());
    getApplicationPath(out);
    EXPECT_STREQ(out, "");
    FileSystemIPhone::setBundlePath("/tmp/bundle/");
    getApplicationPath(out);
    EXPECT_STREQ(out, "/tmp/bundle/");
}

TEST(Accelerometer, AScriptFeedsOneReadingPerIntervalAndHoldsTheLast)
{
    testsupport::ScratchFolder folder;
    {
        std::ofstream script(folder.file("tilt.txt"));
        script << "# x y z\n0.5 0 -1\n\n-0.25 0.125 -0.5\n";
    }
    platform::RunLoop loop;
    platform::Accelerometer tilt(loop);
    ASSERT_TRUE(tilt.loadScript(folder.file("tilt.txt")));
    std::vector<double> xs;
    tilt.setDelegate([&](double x, double, double) { xs.push_back(x); });
    tilt.setUpdateInterval(0.005);
    const double end = platform::RunLoop::now() + 0.2;
    while (xs.size() < 4 && platform::RunLoop::now() < end)
        loop.runOnce(0.005);
    ASSERT_GE(xs.size(), 4u);
    EXPECT_EQ(xs[0], 0.5);
    EXPECT_EQ(xs[1], -0.25);
    EXPECT_EQ(xs[3], -0.25);

    tilt.setUpdateInterval(0.0);
    const size_t count = xs.size();
    loop.runOnce(0.02);
    EXPECT_EQ(xs.size(), count);

    std::ofstream(folder.file("bad.txt")) << "1 2\n";
    EXPECT_FALSE(tilt.loadScript(folder.file("bad.txt")));
    EXPECT_FALSE(tilt.loadScript(folder.file("missing.txt")));
}

TEST(Accelerometer, OnlyARegularFileOfBoundedSizeIsAScript)
{
    testsupport::ScratchFolder folder;
    std::ofstream(folder.file("huge.txt")) << std::string(platform::Accelerometer::MAX_SCRIPT_BYTES + 1, '\n');
    platform::RunLoop loop;
    platform::Accelerometer tilt(loop);
    testing::internal::CaptureStderr();
    for (const std::string& path :
         { folder.path(), std::string("/dev/zero"), std::string("/dev/null"), folder.file("huge.txt") })
        EXPECT_FALSE(tilt.loadScript(path)) << path;
    testing::internal::GetCapturedStderr();
}

// The real program, offscreen, with no game data: it says what is missing,
// runs its frames and writes the last one, which shows the game's clear colour.
TEST(ShellProgram, AHeadlessRunOf120FramesWritesTheClearedFrame)
{
    testsupport::ScratchFolder folder;
    const std::string shot = folder.file("shot.png");
    ShellOptions options;
    const std::string data = folder.file("data");
    const std::string documents = folder.file("Documents");
    const char* args[] = { "skate",      "--headless", "--frames",   "120",         "--screenshot",
                           shot.c_str(), "--data",     data.c_str(), "--documents", documents.c_str() };
    std::string error;
    ASSERT_TRUE(options.parse(10, args, error)) << error;

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShellProgram::run(options), 0);
    const std::string tables = testing::internal::GetCapturedStdout();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("no game data: looked in " + data + "/, and " + data + "/_packMac/ is missing"),
              std::string::npos)
        << out;
    EXPECT_NE(tables.find("Can't load the file \"system_pycst.bin\""), std::string::npos) << tables;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    image.format = PNG_FORMAT_RGBA;
    EXPECT_EQ(image.width, 480u);
    EXPECT_EQ(image.height, 320u);
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i] | pixels[i + 1] | pixels[i + 2], 0) << "pixel " << i / 4;
        ASSERT_EQ(pixels[i + 3], 255) << "pixel " << i / 4;
    }
}

// The music folder's report counts its songs and the files that are none,
// one in the singular.
TEST(ShellProgram, TheMusicFolderIsReportedInWholeWords)
{
    const struct
    {
        int songs;
        int others;
        const char* lines;
    } cases[] = {
        { 1, 1,
          "skate: 1 song in the music folder MUSIC\nskate: 1 file of the music folder is no song this platform "
          "plays\n" },
        { 2, 2,
          "skate: 2 songs in the music folder MUSIC\nskate: 2 files of the music folder are no songs this platform "
          "plays\n" },
        { 0, 0, "skate: 0 songs in the music folder MUSIC\n" },
    };
    for (const auto& c : cases) {
        testsupport::ScratchFolder folder;
        const std::vector<uint8_t> song = packkit::WaveWriter::pcm16(22050, 1, std::vector<int16_t>(2205, 100), {});
        for (int i = 0; i < c.songs; ++i)
            folder.write("music/song" + std::to_string(i) + ".wav", std::string(song.begin(), song.end()));
        for (int i = 0; i < c.others; ++i)
            folder.write("music/broken" + std::to_string(i) + ".wav", "no sound");
        folder.write("music/notes.txt", "no song file"); // the folder is there without songs
        ShellOptions options;
        options.headless = true;
        options.frames = 1;
        options.dataFolder = folder.file("data");
        options.documentsFolder = folder.file("Documents");
        options.musicFolder = folder.file("music");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShellProgram::run(options), 0);
        testing::internal::GetCapturedStdout();
        const std::string out = testing::internal::GetCapturedStderr();
        platform::MusicLibrary::defaultLibrary().clear();
        std::istringstream printed(out);
        std::string lines;
        for (std::string line; std::getline(printed, line);)
            if (line.rfind("skate: ", 0) == 0 && line.find("music folder") != std::string::npos)
                lines += line + "\n"; // the skipped files' warnings aside
        std::string expected = c.lines;
        expected.replace(expected.find("MUSIC"), 5, folder.file("music"));
        EXPECT_EQ(lines, expected);
    }
}

// A --documents path that is a file, or lies under one, ends the run at once.
TEST(ShellProgram, AnUnusableDocumentsFolderIsRefused)
{
    testsupport::ScratchFolder folder;
    folder.write("file", "x");
    for (const std::string& documents : { folder.file("file"), folder.file("file/Documents") }) {
        ShellOptions options;
        options.headless = true;
        options.frames = 1;
        options.dataFolder = folder.file("data");
        options.documentsFolder = documents;
        testing::internal::CaptureStderr();
        EXPECT_EQ(2, ShellProgram::run(options)) << documents;
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("ERROR: --documents")) << documents;
    }
}

// A --sound-file that cannot be written ends a fixed-time run at once.
TEST(ShellProgram, AnUnwritableSoundFileIsRefused)
{
    testsupport::ScratchFolder folder;
    folder.write("file", "x");
    ShellOptions options;
    options.headless = true;
    options.frames = 1;
    options.fixedTime = true;
    options.dataFolder = folder.file("data");
    options.soundFile = folder.file("file/out.wav");
    testing::internal::CaptureStderr();
    EXPECT_EQ(2, ShellProgram::run(options));
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, out.find("ERROR: --sound-file: cannot write " + folder.file("file/out.wav"))) << out;
}

// Without a display the window would be invisible: the run says so.
TEST(ShellProgram, AWindowedRunWithoutADisplayFails)
{
    testsupport::ScratchFolder folder;
    ShellOptions options;
    options.frames = 1;
    options.dataFolder = folder.file("data");
    options.documentsFolder = folder.file("Documents");
    const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_NE(0, ShellProgram::run(options));
    testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("--headless"));
    if (!driver.empty())
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    if (!display.empty())
        setenv("DISPLAY", display.c_str(), 1);
}

// Whether SIGTERM has a handler rather than ending the process.
bool shellTerminationIsHandled()
{
    struct sigaction current
    {
    };
    sigaction(SIGTERM, nullptr, &current);
    return current.sa_handler != SIG_DFL;
}

// A headless run without a frame count ends on SIGTERM like a finished one.
// The signal goes out once the run handles it (after 30 s without, it ends
// the process: the run never took it).
TEST(ShellProgram, TerminationEndsAnEndlessHeadlessRunWithItsScreenshot)
{
    testsupport::ScratchFolder folder;
    WriteEmptyGameData(folder);
    ShellOptions options;
    options.headless = true;
    options.dataFolder = folder.file("data");
    options.documentsFolder = folder.file("Documents");
    options.screenshot = folder.file("shot.png");
    ASSERT_FALSE(shellTerminationIsHandled());
    std::thread terminator([] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!shellTerminationIsHandled() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(getpid(), SIGTERM);
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ShellProgram::run(options));
    testing::internal::GetCapturedStdout();
    terminator.join();
    EXPECT_FALSE(folder.read("shot.png").empty());
}

// With a data folder the game works inside it; paths given relative to the
// starting folder still mean the starting folder.
TEST(ShellProgram, ARelativeScreenshotLandsInTheStartingFolder)
{
    testsupport::ScratchFolder folder(testsupport::ScratchFolder::Entered);
    WriteEmptyGameData(folder);
    ShellOptions options;
    const char* args[] = { "skate",    "--headless", "--frames", "10",          "--screenshot",
                           "shot.png", "--data",     "data",     "--documents", "Documents" };
    std::string error;
    ASSERT_TRUE(options.parse(10, args, error)) << error;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ShellProgram::run(options), 0);
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("no game data"), std::string::npos) << out;
    EXPECT_FALSE(folder.read("shot.png").empty()) << out;
    EXPECT_TRUE(folder.read("data/_packMac/shot.png").empty());
}

// A script's shot goes to the starting folder like --screenshot, and the
// program quits after the script's last command; a script the frames run
// out on, or one with a bad line, fails.
TEST(ShellProgram, AnInputScriptRunsToItsEndWithinTheFrames)
{
    testsupport::ScratchFolder folder(testsupport::ScratchFolder::Entered);
    WriteEmptyGameData(folder);
    folder.write("shot.script", "wait 3\nshot shot.png\n");
    folder.write("long.script", "wait 100\n");
    folder.write("bad.script", "wait 1\nwait for it\n");
    const struct
    {
        const char* script;
        int status;
        const char* says;
    } cases[] = {
        { "shot.script", 0, "" },
        { "long.script", 1, "long.script: the run ended before the script did" },
        { "bad.script", 2, "bad.script: line 2: \"wait\" takes 1 argument" },
    };
    // The game leaves the working directory in its data folder: after the
    // first run the paths are given whole.
    const std::string data = folder.file("data"), documents = folder.file("Documents");
    for (const auto& c : cases) {
        ShellOptions options;
        const std::string script = folder.file(c.script);
        const char* args[] = { "skate",      "--headless",     "--fixed-time",   "--frames",
                               "50",         "--input-script", script.c_str(),   "--data",
                               data.c_str(), "--documents",    documents.c_str() };
        std::string error;
        ASSERT_TRUE(options.parse(11, args, error)) << error;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShellProgram::run(options), c.status) << c.script;
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(c.says), std::string::npos) << c.script << ": " << out;
    }
    EXPECT_FALSE(folder.read("shot.png").empty());
}

// A script given no save folder saves into a fresh one of its own under the
// temporary folder, which goes when the program ends (after the music
// player's last save as it closes); the Documents folder beside the data,
// where a player's saves go, is left alone. The program runs it, so that it
// ends as the program does: a fork of this process could wait forever on a
// lock that a thread of an earlier case held as it forked.
TEST(ShellProgram, AScriptedRunSavesIntoAFreshFolderOfItsOwn)
{
    testsupport::ScratchFolder folder;
    WriteEmptyGameData(folder);
    folder.write("tmp/.keep", "");
    folder.write("short.script", "wait 2\n");
    const testsupport::ShellRun run =
        testsupport::RunShell("env -u SKATE_DOCUMENTS TMPDIR='" + folder.file("tmp") +
                              "' '" SKATE_PROGRAM "' --headless --fixed-time --frames 20 --input-script '" +
                              folder.file("short.script") + "' --data '" + folder.file("data") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string told = "the script saves into a fresh folder, ";
    const size_t start = run.err.find(told), end = run.err.find(", removed", start);
    ASSERT_NE(end, std::string::npos) << run.output;
    const std::string saves = run.err.substr(start + told.size(), end - start - told.size());
    const std::string fresh = folder.file("tmp/skate-saves-");
    EXPECT_EQ(saves.compare(0, fresh.size(), fresh), 0) << saves;
    EXPECT_FALSE(std::filesystem::exists(saves)) << "the fresh folder goes with the program";
    EXPECT_FALSE(std::filesystem::exists(folder.file("Documents"))) << "the player's saves are left alone";
}

} // namespace
