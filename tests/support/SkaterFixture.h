#pragma once
// A skater over the files SkaterFilesWriter makes, in a device without GL
// over a scratch folder (with the game's soundtrack list, without a track),
// with its ghost in a MiniWorld (its world a SkaterTestWorld), an event bus
// and a replay manager installed in the application, and the script host's
// recording parts.

#include "Core/Application.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/EventManager.h"
#include "Game/automat/Automat.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/Skater.h"
#include "Game/ResManager/FileManager.h"
#include "Game/World/World.h"
#include "IO/Audio/MusicArray.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/AutomatAssembler.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/SkaterFilesWriter.h"
#include "support/ColladaFixture.h"
#include "support/FakeScriptHost.h"
#include "support/MiniWorld.h"
#include "support/SkaterTestWorld.h"
#include "support/TestResourceRegistry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace skatertest {

class SkaterTest : public colladatest::ColladaFixture
{
protected:
    void SetUp() override
    {
        Application::s_videoDriver = device->getVideoDriver();
        Application::GetInstance().m_eventManager = &m_bus;
        Application::GetInstance().m_replayManager = &m_replay;
        FileSystemIPhone::setDocumentsPath(m_documents.path().c_str());
        World::GetInstance() = World();
        Skater::m_savedgear = Skater::Gear();
        m_world.AddGround();
        m_world.AddGhost(btVector3(0.0f, 0.0f, 80.0f));
        // The game's music player reads it at its first use, when a case
        // makes a menu.
        EXPECT_TRUE(packkit::MusicLibraryWriter().writeFile(MusicArray::kFileName));
    }
    void TearDown() override
    {
        m_skater.reset();
        // Cached automats are keyed by resource id, which every registry
        // numbers from 0: the next case's registry must not find these.
        Automat::DestroyMgr();
        Application::GetInstance().m_eventManager = nullptr;
        Application::GetInstance().m_replayManager = nullptr;
        Application::s_videoDriver = nullptr;
    }

    // Writes the files, then makes the skater.
    Skater& Make()
    {
        EXPECT_TRUE(files.write(""));
        InstallBaseAutomat();
        m_skater = std::make_unique<Skater>(
            packkit::SkaterFilesWriter::kSkaterModel, packkit::SkaterFilesWriter::kSkaterAnimations,
            packkit::SkaterFilesWriter::kLevel, "Skater_01_Position", nullptr, m_world.ghost(), m_world.ghostShape());
        return *m_skater;
    }
    // The skater's base automat, "Player" of one state, unless the case
    // installs a registry of its own or clears withBaseAutomat.
    void InstallBaseAutomat()
    {
        if (!withBaseAutomat || FileManager::_GetCount() > 0)
            return;
        m_registry.Add("Player_graphml", "Player.graphml", IdleBaseAutomat());
        EXPECT_TRUE(m_registry.Install());
    }
    // The skater's base automat "Player" of one state, that does nothing.
    static std::vector<uint8_t> IdleBaseAutomat()
    {
        packkit::AutomatAssembler automat("Player");
        automat.State("entry");
        return automat.Build();
    }
    std::string SaveFile() const { return m_documents.file(GetSkaterResource(0)->m_saveFile); }

    bool withBaseAutomat = true;
    packkit::SkaterFilesWriter files;
    testsupport::ScratchFolder m_documents;
    testsupport::MiniWorld m_world;
    testsupport::SkaterTestWorld m_skaterWorld{ m_world };
    EventManager m_bus;
    ReplayManager m_replay;
    FakeScriptHost m_host;
    TestResourceRegistry m_registry;
    std::unique_ptr<Skater> m_skater;
};

} // namespace skatertest
