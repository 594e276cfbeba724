#pragma once
// Decides which classes the device makes for its file system, scene
// manager, GUI environment and texture manager. The most recently
// constructed factory is in force, so the game constructs its subclass (a
// static object) before the device exists and gets its own scene manager
// without the engine knowing that class.

#include "IOSOperator.h"

namespace engine {
namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui
namespace io {
class IFileSystem;
}
namespace scene {
class ISceneManager;
}
namespace video {
class CNullDriver;
class CTextureManager;
class IVideoDriver;
} // namespace video

class CEngineFactory
{
public:
    CEngineFactory();
    // Stops being the factory in force when it was.
    virtual ~CEngineFactory();
    CEngineFactory(const CEngineFactory&) = delete;
    CEngineFactory& operator=(const CEngineFactory&) = delete;

    // Each returns a new object with one reference for the caller.
    virtual io::IFileSystem* createFileSystem();
    virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                                                     gui::ICursorControl* cursorControl,
                                                     gui::IGUIEnvironment* guiEnvironment);
    virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                                       IOSOperator* osOperator);
    // Allocated with new (EMH_DEFAULT); the driver deletes it.
    virtual video::CTextureManager* createTextureManager(video::CNullDriver* driver);

    // The factory in force; a default one when none was constructed.
    static CEngineFactory* getInstance();

private:
    static CEngineFactory* s_instance;
};

} // namespace engine
