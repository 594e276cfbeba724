#pragma once
// The application over the whole generated pack, started as the game starts
// it, on a driver the benchmark chooses (by default one that records and
// draws nothing; or one that only counts draws; or Mesa's OpenGL ES 1.1 on
// the context current), with the engine clock on a real time the benchmark
// moves.

#include "Core/Application.h"
#include "CEngineDeviceIPhoneOS.h"
#include "CountingDriver.h"
#include "CreateDevice.h"
#include "GameFolder.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "StateMachine/StateMachine.h"
#include "os/Timer.h"
#include "platform/window/GlExtensions.h"
#include "support/RecordingVideoDriver.h"
#include "video/COpenGLESDriver.h"

#include <sys/stat.h>

#include <cstdio>

namespace benchsupport {

class StartedGame
{
public:
    using DriverCreator = engine::video::IVideoDriver* (*)(const engine::SEngineCreationParameters& params,
                                                           engine::io::IFileSystem* fileSystem,
                                                           engine::CEngineDeviceIPhoneOS* device);

    static engine::video::IVideoDriver* RecordingDriver(const engine::SEngineCreationParameters& params,
                                                        engine::io::IFileSystem* fileSystem,
                                                        engine::CEngineDeviceIPhoneOS*)
    {
        return new testsupport::RecordingVideoDriver(fileSystem, params.WindowSize);
    }
    static engine::video::IVideoDriver* CountingNullDriver(const engine::SEngineCreationParameters& params,
                                                           engine::io::IFileSystem* fileSystem,
                                                           engine::CEngineDeviceIPhoneOS*)
    {
        return new CountingDriver(fileSystem, params.WindowSize);
    }
    static engine::video::IVideoDriver* MesaDriver(const engine::SEngineCreationParameters& params,
                                                   engine::io::IFileSystem* fileSystem, engine::CEngineDeviceIPhoneOS*)
    {
        engine::SEngineCreationParameters gl = params;
        gl.GLLoader = platform::GlExtensions::loader();
        return engine::video::createOpenGLES1Driver(gl, fileSystem, nullptr);
    }

    explicit StartedGame(DriverCreator creator = RecordingDriver)
    {
        const std::string bundle = NewGameFolder().path();
        mkdir((bundle + "_packMac").c_str(), 0755);
        PackFolder pack(bundle);
        if (!pack.claim())
            std::fprintf(stderr, "%s\n", pack.error().c_str());
        WriteSamples(pack);
        if (!pack.finish())
            std::fprintf(stderr, "%s\n", pack.error().c_str());
        FileSystemIPhone::setBundlePath(bundle.c_str());
        FileSystemIPhone::setDocumentsPath((bundle + "Documents/").c_str());
        FileSystemIPhone::makeDocumentsFolder();
        engine::os::Timer::setRealTimeSource([] { return s_now; });
        engine::CEngineDeviceIPhoneOS::setGLDriverCreator(creator);
        m_app.InitIPhone(engine::createDevice(engine::video::EDT_OGLES1), 0.0f, 0.0f, 480.0f, 320.0f);
    }
    ~StartedGame()
    {
        m_app.Quit();
        engine::CEngineDeviceIPhoneOS::setGLDriverCreator(nullptr);
        engine::os::Timer::setRealTimeSource(nullptr);
    }
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    StateMachine& states() const { return *m_app.m_stateMachine; }
    // One frame of the application 33 ms on, its engine clock ticked as the
    // device's run ticks it.
    void frame()
    {
        s_now += 33;
        engine::os::Timer::tick();
        m_app.Update();
    }

private:
    static inline engine::u32 s_now = 1000;
    Application& m_app = Application::GetInstance();
};

} // namespace benchsupport
