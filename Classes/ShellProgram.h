#pragma once
// The whole program: it sets up the folders, opens the game view in a
// window or offscreen, starts the game and runs the main thread's loop until
// the window closes or the frames asked for have run.
//
// One run is one object, made by run and taken through its steps: the input
// script, the fixed clock with its sound, the folders, the window or the
// offscreen surface, the run loop with the devices, the game, the desktop's
// hands, the script's player, the frames and the end. Each step makes its
// parts as members, declared in the order the steps make them, so a run
// that stops at any step takes down what it made in the reverse order.

#include "InputScript.h"
#include "MenuNameLog.h"
#include "OverlayLog.h"
#include "ShellOptions.h"

#include <memory>
#include <string>

class Brevanto2AppDelegate;
class DesktopHands;
class EAGLView;
class FixedClock;
class InputScriptPlayer;
class LogoMovie;
class OverlayViewHost;
class ScriptedGame;
class StateLog;
class TrickLog;

namespace platform {
class Accelerometer;
class ClockedAudioDevice;
class GlesLayer;
class HeadlessLayer;
class RunLoop;
class SdlEventPump;
class SdlWindowLayer;
} // namespace platform

class ShellProgram
{
public:
    // The process's exit status: 0 after a clean run.
    static int run(const ShellOptions& options);

    // The folder with a trailing "/", absolute when it exists.
    static std::string folderPath(const std::string& folder);
    // Says which game data file is missing, if any; true when the data is there.
    static bool checkGameData(const std::string& bundle);
    // The ports that both player-service client copies and the chat dial in
    // place of their standard ones (0 restores those), so that an
    // "oconf.bar" naming 127.0.0.1 reaches servers on free ports.
    static void useServicePorts(int servicePort, int chatPort);

private:
    class StopSignals;
    class MusicSound;

    ShellProgram(const ShellOptions& options, const StopSignals& signals);
    ~ShellProgram();
    ShellProgram(const ShellProgram&) = delete;
    ShellProgram& operator=(const ShellProgram&) = delete;

    // The steps in their order; the exit status of the run.
    int runSteps();
    // A step that answers a status ends the run with it unless it is 0.
    int startFixedTime();
    int setUpFolders();
    // A step that answers false ends the run with status 1.
    bool openSurface();
    bool openOffscreen();
    bool openWindow();
    bool setUpDevices();
    void makeGame();
    bool launchGame();
    void takeHands();
    void startScript();
    void playFrames();
    // One turn of the loop: the fixed clock and its sound first.
    void turnLoop();
    // What follows each frame of the view; false once the script is over.
    bool frameDone();
    int end();
    // 0 without a script or after the whole of it; 1, reported, otherwise.
    int scriptStatus() const;

    const ShellOptions& m_options;
    const StopSignals& m_signals;
    // The working directory the program started in: the game later changes
    // it to its data folder, and paths given to the program are from here.
    const std::string m_start;
    const std::string m_bundle;
    const std::string m_screenshot;
    InputScript m_script;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<platform::ClockedAudioDevice> m_sound;
    std::unique_ptr<platform::HeadlessLayer> m_headless;
    std::unique_ptr<platform::SdlWindowLayer> m_window;
    platform::GlesLayer* m_layer = nullptr;
    std::unique_ptr<platform::RunLoop> m_loop;
    std::unique_ptr<MusicSound> m_music;
    std::unique_ptr<platform::Accelerometer> m_accelerometer;
    std::unique_ptr<LogoMovie> m_movie;
    std::unique_ptr<EAGLView> m_view;
    std::unique_ptr<OverlayViewHost> m_overlayHost;
    std::unique_ptr<Brevanto2AppDelegate> m_delegate;
    std::unique_ptr<StateLog> m_states;
    std::unique_ptr<TrickLog> m_tricks;
    std::unique_ptr<DesktopHands> m_hands;
    std::unique_ptr<platform::SdlEventPump> m_pump;
    std::unique_ptr<ScriptedGame> m_game;
    std::unique_ptr<InputScriptPlayer> m_player;
    OverlayLog m_overlays;
    MenuNameLog m_menuNames;
};
