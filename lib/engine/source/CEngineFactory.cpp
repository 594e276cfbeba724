/*
 * Makes the engine's main parts with new and keeps track of which factory is in force.
 * Constructing a factory puts it in force at once, displacing an earlier one; getInstance hands
 * out that one or a built-in fallback. The create methods keep no pointer to what they make, so
 * each call gives a new object.
 */
#include "CEngineFactory.h"

#include "gui/CGUIEnvironment.h"
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "video/CTextureManager.h"

namespace engine {

CEngineFactory* CEngineFactory::s_instance = nullptr;

CEngineFactory::CEngineFactory()
{
    s_instance = this;
}

CEngineFactory::~CEngineFactory()
{
    // An older factory destroyed after a newer one took over must not clear the newer one's entry.
    if (s_instance == this)
        s_instance = nullptr;
}

io::IFileSystem* CEngineFactory::createFileSystem()
{
    return new io::CFileSystem;
}

scene::ISceneManager* CEngineFactory::createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                                                         gui::ICursorControl* cursorControl,
                                                         gui::IGUIEnvironment* guiEnvironment)
{
    return new scene::CSceneManager(driver, fileSystem, cursorControl, nullptr, guiEnvironment);
}

gui::IGUIEnvironment* CEngineFactory::createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                                           IOSOperator* osOperator)
{
    return new gui::CGUIEnvironment(fileSystem, driver, osOperator);
}

video::CTextureManager* CEngineFactory::createTextureManager(video::CNullDriver* driver)
{
    return new (EMH_DEFAULT) video::CTextureManager(driver);
}

CEngineFactory* CEngineFactory::getInstance()
{
    if (s_instance)
        return s_instance;
    // Made only when no factory is in force, so it never displaces one.
    static CEngineFactory fallback;
    // The fallback's own constructor puts it in force, so this line is reached again only after
    // another factory came and went.
    return &fallback;
}

} // namespace engine
