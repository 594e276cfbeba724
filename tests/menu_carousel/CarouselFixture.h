#pragma once
// The carousels' tests: a device without GL over a scratch working folder
// (the application's device and touch screen while a test runs), the
// sample wheel of N slots with its clips and the sample camera, carousel
// descriptors, item nodes, and a scripted wheel that takes the turns in
// place of the model.

#include "CarouselSamples.h"
#include "Core/Application.h"
#include "Game/Menus/ICarouselWheel.h"
#include "Game/Menus/SpinMenu.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "packkit/CarouselDescriptorWriter.h"
#include "scene/CEmptySceneNode.h"
#include "support/CapturedLog.h"
#include "support/ColladaFixture.h"

#include <string>
#include <vector>

namespace carouseltest {

// Plays nothing: the test says when a clip has ended or is back at its start.
struct ScriptedWheel : ICarouselWheel
{
    void SetAnim(const char* name, bool, float speed) override
    {
        clip = name;
        scale = speed;
        playing = true;
        timeMs = 50;
    }
    void PlayCurAnimFromStart() override { ++restarts; }
    void SetScale(float speed) override { scale = speed; }
    bool IsPlaying() const override { return playing; }
    float GetAnimCurrentTime() override { return timeMs; }

    std::string clip;
    float scale = 0;
    bool playing = false;
    float timeMs = 0;
    int restarts = 0;
};

// Item nodes "item0".. that the test owns.
struct Items
{
    explicit Items(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            nodes.push_back(new engine::scene::CEmptySceneNode(-1));
            nodes.back()->setName(("item" + std::to_string(i)).c_str());
            ids.push_back(i);
        }
    }
    ~Items()
    {
        for (engine::scene::ISceneNode* node : nodes) {
            node->remove();
            node->drop();
        }
    }
    std::vector<engine::scene::ISceneNode*> nodes;
    std::vector<unsigned> ids;
};

class CarouselTest : public colladatest::ColladaFixture
{
protected:
    void SetUp() override
    {
        Application& app = Application::GetInstance();
        Application::s_videoDriver = device->getVideoDriver();
        device->createScene();
        app.m_device = device;
        app.m_touchScreen = new TouchScreenIPhone(0, 0, 480, 320);
        write("carousel_camera.bdae", CarouselCamera().bytes());
    }
    void TearDown() override
    {
        if (m_capturing)
            testsupport::DropCapturedLog();
        Application& app = Application::GetInstance();
        delete app.m_touchScreen;
        app.m_touchScreen = nullptr;
        app.m_device = nullptr;
        Application::s_videoDriver = nullptr;
    }

    // The game's error lines printed since the last call; the first call
    // starts counting.
    int loggedErrors()
    {
        const std::string out = m_capturing ? testsupport::CapturedLog() : "";
        testsupport::CaptureLog();
        m_capturing = true;
        int count = 0;
        for (size_t at = out.find("ERROR: "); at != std::string::npos; at = out.find("ERROR: ", at + 1))
            ++count;
        return count;
    }

    bool m_capturing = false;

    TouchScreenBase& touches() { return *Application::GetInstance().m_touchScreen; }

    // "carousel<slots>.array" over "wheel<slots>.bdae" (model and clips).
    std::string carousel(int slots, packkit::CarouselDescriptorWriter descriptor = {})
    {
        const std::string wheel = "wheel" + std::to_string(slots) + ".bdae";
        write(wheel, CarouselWheelClips(slots).bytes());
        descriptor.modelFile = descriptor.animationFile = wheel;
        descriptor.cameraFile = "carousel_camera.bdae";
        descriptor.slotCount = slots;
        const std::string name = "carousel" + std::to_string(slots) + ".array";
        descriptor.writeFile(name);
        return name;
    }

    // The item (index into items) whose node hangs under slot j; -1 none.
    static int itemOnSlot(const SpinMenu& menu, const Items& items, unsigned j)
    {
        for (size_t i = 0; i < items.nodes.size(); ++i)
            if (menu.m_slots[j] && items.nodes[i]->getParent() == menu.m_slots[j])
                return int(i);
        return -1;
    }
};

} // namespace carouseltest
