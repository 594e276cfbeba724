#pragma once
// The world-update tests: the world-view tests' world and skater stand-in,
// with a registry of the sounds the update plays (so that the recording
// sound manager's lines tell them apart) and of the skater's base automat,
// surfaces for the skater to stand on, and one fixed step per update unless
// a test asks otherwise.

#include "support/WorldViewFixture.h"

#include "Game/World/colObjectProperty.h"
#include "Game/automat/Automat.h"
#include "packkit/AutomatAssembler.h"
#include "support/InstallAutomat.h"
#include "support/TestResourceRegistry.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <map>

namespace worldupdate {

using namespace worldview;

// A collision object with surface tags, for the skater to stand on.
class Surface
{
public:
    explicit Surface(std::vector<uint8_t> tags, int area = -1)
    {
        property.m_tags = std::move(tags);
        property.m_area = area;
        object.setUserPointer(&property);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    colObjectProperty property;
    btCollisionObject object;
};

class WorldUpdate : public WorldView
{
protected:
    void SetUp() override
    {
        WorldView::SetUp();
        for (const char* name :
             { "industrial_fan_wav", "sfx_ambiance_city_wav", "sfx_rising_helicopter_wav", "sfx_idle_helicopter_wav",
               "falling_into_water_wav", "impact_jump_leaves_wav", "wind_wav", "water_wav" }) {
            std::string file = name; // "wind_wav" is the file "wind.wav"
            file[file.rfind('_')] = '.';
            sounds[name] = registry.Add(name, file.c_str());
        }
        // A fall into water starts the skater's base automat again by name.
        registry.Add("Player_graphml", "Player.graphml", RideAutomat().Build());
        ASSERT_TRUE(registry.Install());
        Application::m_numUpdatesNeeded = 1;
    }
    void TearDown() override
    {
        Application::m_numUpdatesNeeded = 0;
        Application::GetInstance().m_inGameMenuShown = false;
        WorldView::TearDown();
        // Cached automats are keyed by resource id, which every registry
        // numbers from 0: the next case's registry must not find these.
        Automat::DestroyMgr();
    }

    ISkater::WorldUpdateState& State() { return lastSkater->m_update; }

    // A skater's automat of one state.
    static packkit::AutomatAssembler RideAutomat()
    {
        packkit::AutomatAssembler automat("Player");
        automat.State("ride");
        return automat;
    }

    // The skater's logged calls since the last look, without the refresh
    // of its challenge nodes that every update makes.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : lastSkater->m_calls)
            if (call != "refresh challenge")
                calls.push_back(call);
        lastSkater->m_calls.clear();
        return calls;
    }

    // The sound calls since the last look, without the queries.
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> lines;
        for (const std::string& call : host.m_sound.m_calls)
            if (call.rfind("IsSoundPlaying", 0) != 0 && call.rfind("PlayRandomBGM", 0) != 0)
                lines.push_back(call);
        host.m_sound.m_calls.clear();
        return lines;
    }
    std::string Play(const char* name, bool loop, int fade = 0)
    {
        return "playEx " + std::to_string(sounds[name]) + " loop=" + (loop ? "1" : "0") +
            " gain=1 fade=" + std::to_string(fade) + " pitch=1";
    }
    std::string Stop(const char* name, int fade = 0)
    {
        return "stop " + std::to_string(sounds[name]) + " " + std::to_string(fade);
    }

    TestResourceRegistry registry;
    std::map<std::string, int> sounds;
};

} // namespace worldupdate
