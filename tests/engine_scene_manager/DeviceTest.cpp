#include "CEngineDeviceIPhoneOS.h"
#include "CEngineFactory.h"
#include "CProcessBufferHeap.h"
#include "CreateDevice.h"
#include "ITimer.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "scene/CSceneManager.h"
#include "support/RecordingLogger.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The return value decides the route: true ends the event here, false lets it go on to the next in
// line.
struct Receiver : IEventReceiver
{
    bool OnEvent(const SEvent&) override
    {
        ++events;
        return absorb;
    }
    bool absorb = true;
    int events = 0;
};

// A scene manager that counts the events it is offered.
class CountingSceneManager : public scene::CSceneManager
{
public:
    using CSceneManager::CSceneManager;
    bool postEventFromUser(const SEvent&) override
    {
        ++events;
        return true;
    }
    int events = 0;
};

// The game's factory: its own scene manager.
class GameFactory : public CEngineFactory
{
public:
    scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                             gui::ICursorControl* cursor, gui::IGUIEnvironment* gui) override
    {
        return new CountingSceneManager(driver, fs, cursor, nullptr, gui);
    }
};

// These record what the creator below was asked for and what it returned, so the test can compare
// them with the device.
video::IVideoDriver* s_createdGL = nullptr;
core::dimension2d<s32> s_glWindow;

// Hands out a null driver in place of a real one, so the OpenGL ES path of device creation runs
// without a graphics context.
video::IVideoDriver* fakeGLDriver(const SEngineCreationParameters& params, io::IFileSystem* fs, CEngineDeviceIPhoneOS*)
{
    s_glWindow = params.WindowSize;
    return s_createdGL = video::createNullDriver(fs, params.WindowSize);
}

} // namespace

TEST(Device, DriverTypes)
{
    testsupport::RecordingLogger logger;
    EngineDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getVideoDriver()->getDriverType(), video::EDT_NULL);
    EXPECT_NE(device->getSceneManager(), nullptr);
    EXPECT_EQ(device->getSceneManager()->getVideoDriver(), device->getVideoDriver());
    EXPECT_STREQ(device->getVersion(), "1.4.2");
    EXPECT_EQ(device->getColorFormat(), video::ECF_R5G6B5);
    EXPECT_EQ(device->getLogger(), &logger);
    device->drop();

    // Two different refusals: 16 is a type the device knows but does not offer here, 3 is one it
    // does not know at all. Both give a null device and an error in the log.
    EXPECT_EQ(createDevice(video::E_DRIVER_TYPE(16)), nullptr);
    EXPECT_EQ(logger.at(ELL_ERROR).back(), "This driver is not available in OSX. Try OpenGL or Software renderer.");
    EXPECT_EQ(createDevice(video::E_DRIVER_TYPE(3)), nullptr);
    EXPECT_EQ(logger.at(ELL_ERROR).back(), "Unable to create video driver of unknown type.");
    // No creator is installed yet, so even this valid type yields no device.
    EXPECT_EQ(createDevice(video::EDT_OGLES1), nullptr);

    CEngineDeviceIPhoneOS::setGLDriverCreator(fakeGLDriver);
    device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(320, 480));
    // Reset before the assertion, which would leave the test on failure and let the fake creator
    // leak into later ones.
    CEngineDeviceIPhoneOS::setGLDriverCreator(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getVideoDriver(), s_createdGL);
    EXPECT_EQ(s_glWindow, core::dimension2d<s32>(320, 480));
    device->drop();
    // Zero also shows that the three refused creations above left no device counted.
    EXPECT_EQ(EngineDevice::getLiveDeviceCount(), 0);
}

TEST(Device, VersionMismatchWarnsAndCarriesOn)
{
    testsupport::RecordingLogger logger;
    SEngineCreationParameters params;
    params.SDKVersionDate = "1.3";
    EngineDevice* device = createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(logger.at(ELL_WARNING).back(),
              "Warning: The library version of the engine (1.4.2) does not match the version the application was "
              "compiled with (1.3). This may cause problems.");
    // The device keeps the library's own version in its parameters, not the 1.3 the caller passed.
    EXPECT_STREQ(static_cast<CEngineDeviceIPhoneOS*>(device)->getCreationParameters().SDKVersionDate, "1.4.2");
    device->drop();
}

TEST(Device, ProcessBufferHeapLivesWithTheDevices)
{
    EngineDevice* first = createDevice();
    const size_t capacity = CProcessBufferHeap::instance().capacity();
    EXPECT_GE(capacity, 65536u - 64u);
    EngineDevice* second = createDevice();
    EXPECT_EQ(EngineDevice::getLiveDeviceCount(), 2);
    first->drop();
    // The heap is set up with the first device and shared: the second leaves its capacity alone,
    // dropping the first does not release it, and dropping the last brings it to 0.
    EXPECT_EQ(CProcessBufferHeap::instance().capacity(), capacity);
    second->drop();
    EXPECT_EQ(CProcessBufferHeap::instance().capacity(), 0u);
}

TEST(Device, RunSleepAndClose)
{
    EngineDevice* device = createDevice();
    const u32 ticks = os::Timer::TickCount;
    EXPECT_TRUE(device->run());
    device->sleep(1, true);
    // The sleep was asked to pause the timer; its stop must be matched by a start, or virtual time
    // would stay frozen afterwards.
    EXPECT_FALSE(device->getTimer()->isStopped());
    device->closeDevice();
    EXPECT_FALSE(device->run());
    EXPECT_EQ(os::Timer::TickCount, ticks + 2);
    device->drop();
}

TEST(Device, EventsGoToTheReceiverThenTheGUIThenTheScene)
{
    // Must exist before the device is created, since creation asks the factory in force for the
    // scene manager. It and the receiver also have to outlive the device.
    GameFactory factory;
    Receiver receiver;
    EngineDevice* device =
        createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), 16, false, false, false, &receiver);
    // The cast succeeds only if the game's factory was used, since the engine's own manager is not
    // of this type.
    auto* scene = dynamic_cast<CountingSceneManager*>(device->getSceneManager());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(device->getGUIEnvironment()->getUserEventReceiver(), &receiver);
    SEvent event{};
    event.EventType = EET_KEY_INPUT_EVENT;
    EXPECT_TRUE(device->postEventFromUser(event));
    EXPECT_EQ(scene->events, 0);
    // With the receiver declining and the GUI not taking the key event, it reaches the scene
    // manager, whose count goes from 0 to 1.
    receiver.absorb = false;
    EXPECT_TRUE(device->postEventFromUser(event));
    EXPECT_EQ(scene->events, 1);

    CountingSceneManager* other = new CountingSceneManager(device->getVideoDriver(), device->getFileSystem(), nullptr);
    device->setInputReceivingSceneManager(other);
    // The device holds its own reference, so the manager is still alive for the event posted next.
    other->drop();
    device->postEventFromUser(event);
    EXPECT_EQ(other->events, 1);
    EXPECT_EQ(scene->events, 1);
    device->drop();
}

TEST(Device, FactoryInForce)
{
    CEngineFactory* fallback = CEngineFactory::getInstance();
    EXPECT_EQ(CEngineFactory::getInstance(), fallback);
    {
        // Constructing a factory puts it in force and destroying it takes it out again, which is
        // why the scope matters here.
        GameFactory game;
        EXPECT_EQ(CEngineFactory::getInstance(), &game);
    }
    // The game's factory is gone: the default serves again.
    EXPECT_EQ(CEngineFactory::getInstance(), fallback);
}

TEST(Device, CursorControl)
{
    EngineDevice* device = createDevice(video::EDT_NULL, core::dimension2d<s32>(200, 100));
    gui::ICursorControl* cursor = device->getCursorControl();
    // The float overload takes fractions of the 200 by 100 window: 0.5 * 200 = 100 and 0.25 * 100
    // = 25. The integer one further down takes pixels.
    cursor->setPosition(0.5f, 0.25f);
    EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(100, 25));
    EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.5f, 0.25f));
    core::rect<s32> odd(0, 0, 100, 101);
    cursor->setReferenceRect(&odd);
    cursor->setPosition(50, 51);
    // Odd sizes are rounded up to even, so the fraction is 51 / 102.
    EXPECT_FLOAT_EQ(cursor->getRelativePosition().Y, 0.5f); // 101 grew to 102
    core::rect<s32> flat(0, 0, 0, 10);
    cursor->setReferenceRect(&flat);
    EXPECT_FLOAT_EQ(cursor->getRelativePosition().X, 50.0f); // width 0 grew to 1
    cursor->setReferenceRect(nullptr);
    // Back to the window: the pixel position 50 has not moved through the changes of rectangle,
    // and 50 / 200 is 0.25.
    EXPECT_FLOAT_EQ(cursor->getRelativePosition().X, 0.25f);
    device->drop();
}
