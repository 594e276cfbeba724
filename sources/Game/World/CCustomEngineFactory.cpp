/*
 * Gives the engine a CCustomSceneManager whenever it asks its factory in force for a scene
 * manager; IsInForce tells whether that factory is the static instance below by comparing
 * addresses.
 */
#include "Game/World/CCustomEngineFactory.h"

#include "Game/World/CCustomSceneManager.h"

namespace {

// Its constructor makes it the engine's factory.
CCustomEngineFactory customFactory;

} // namespace

engine::scene::ISceneManager* CCustomEngineFactory::createSceneManager(engine::video::IVideoDriver* driver,
                                                                       engine::io::IFileSystem* fileSystem,
                                                                       engine::gui::ICursorControl* cursorControl,
                                                                       engine::gui::IGUIEnvironment* guiEnvironment)
{
    // The null stands in the mesh cache's place, so this manager shares no cache, while
    // createNewSceneManager passes its own on.
    return new CCustomSceneManager(driver, fileSystem, cursorControl, nullptr, guiEnvironment);
}

bool CCustomEngineFactory::IsInForce()
{
    return engine::CEngineFactory::getInstance() == &customFactory;
}
