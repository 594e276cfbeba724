#pragma once
// The game's engine factory: the one static instance, constructed before
// main, is the factory in force, so the scene manager the device makes at
// start-up (and every manager made from it) is the world's.
//
// Static libraries leave out objects nothing refers to: whoever depends on
// the world's managers (the shell, before it creates the device; tests)
// calls IsInForce, which keeps this object, and so the instance, linked.

#include "CEngineFactory.h"

class CCustomEngineFactory : public engine::CEngineFactory
{
public:
    // A new CCustomSceneManager over these, with its own mesh cache; one
    // reference for the caller.
    engine::scene::ISceneManager* createSceneManager(engine::video::IVideoDriver* driver,
                                                     engine::io::IFileSystem* fileSystem,
                                                     engine::gui::ICursorControl* cursorControl,
                                                     engine::gui::IGUIEnvironment* guiEnvironment) override;

    // True while the static instance is the engine's factory.
    static bool IsInForce();
};
