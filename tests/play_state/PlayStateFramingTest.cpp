// The chase camera frames a plain ollie on the sample park: at every step of
// an ollie, standing or rolling on flat ground in the open, on the funbox's
// top and beside the east wall, the skater's whole figure lies inside the
// picture and below the HUD's clock, whether the camera keeps the height it
// had at take-off or rises with him.

#include "PlayStateRideFixture.h"
#include "RideLayout.h"

#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace playstate {
namespace {

using namespace ride_layout;
using engine::core::vector3df;

constexpr int kStickFinger = 1, kButtonFinger = 2;
// Steps to come to rest where the skater is put, and to push off; how far
// the stick is pushed from its home, pixels.
constexpr int kSettleSteps = 10, kPushSteps = 20;
constexpr int kPush = 40;
// More than any ollie's flight.
constexpr int kFlightSteps = 60;
// The landscape screen in HUD pixels, and the lower edge of the clock and
// its title at its top, which the skater stays below.
constexpr float kWidth = 480.0f, kHeight = 320.0f;
constexpr float kBelowClock =
    static_cast<float>(std::max(kClock.y + kClock.height, kClockTitle.y + kClockTitle.height));

// Where a point of the world shows on the landscape screen, in HUD pixels,
// through a camera whose field of view spans the screen's height.
struct ScreenPoint
{
    float x, y;
    bool inFront;
};

ScreenPoint OnScreen(const engine::scene::ICameraSceneNode& camera, const vector3df& point)
{
    const vector3df eye = camera.getAbsolutePosition();
    const vector3df ahead = (camera.getTarget() - eye).normalize();
    vector3df up = camera.getUpVector();
    up = (up - ahead * up.dotProduct(ahead)).normalize();
    const vector3df side = ahead.crossProduct(up);
    const vector3df v = point - eye;
    const float depth = v.dotProduct(ahead);
    const float halfHeight = std::tan(camera.getFOV() * 0.5f);
    const float halfWidth = halfHeight * kWidth / kHeight;
    return { kWidth * 0.5f * (1.0f + v.dotProduct(side) / depth / halfWidth),
             kHeight * 0.5f * (1.0f - v.dotProduct(up) / depth / halfHeight), depth > 0.0f };
}

class PlayStateFraming : public PlayStateRide
{
protected:
    // The box of the skater's figure as posed now, in the world.
    static engine::core::aabbox3df figureBox(Skater& skater)
    {
        engine::scene::ISceneNode* node = skater.GetSceneNode();
        engine::scene::ISceneManager* scene = node->getSceneManager();
        engine::scene::ISceneNode* stance = scene->getSceneNodeFromName("skater", node);
        if (!stance->isVisible())
            stance = scene->getSceneNodeFromName("skater_goofy", node);
        EXPECT_EQ(stance->getChildren().getSize(), 1u) << "the figure's mesh";
        return (*stance->getChildren().begin())->getTransformedBoundingBox();
    }

    // Where the figure's corners fall outside the picture, or nothing.
    static std::string outside(const engine::scene::ICameraSceneNode& camera, const engine::core::aabbox3df& box)
    {
        vector3df corners[8];
        box.getEdges(corners);
        std::ostringstream out;
        for (const vector3df& corner : corners) {
            const ScreenPoint p = OnScreen(camera, corner);
            if (!p.inFront || p.x < 0.0f || p.x > kWidth || p.y < kBelowClock || p.y > kHeight)
                out << " (" << corner.X << ", " << corner.Y << ", " << corner.Z << ") at " << p.x << ", " << p.y;
        }
        return out.str();
    }
};

TEST_F(PlayStateFraming, APlainOllieKeepsTheWholeSkaterInThePicture)
{
    // Where the skater's feet are put (he keeps the start's heading, along
    // the start's run, with the camera straight behind him) and the steps
    // he pushes before the ollie.
    const struct
    {
        const char* where;
        vector3df feet;
        int pushSteps;
    } ollies[] = {
        { "standing on flat ground in the open", { 1200, -1300, 0 }, 0 },
        { "rolling on flat ground in the open", { 1200, -1300, 0 }, kPushSteps },
        { "rolling on the funbox's top", { -96, -580, 50 }, kPushSteps },
        { "rolling beside the east wall", { 1900, -800, 0 }, kPushSteps },
    };
    GS3DStuff* play = ride();
    ASSERT_TRUE(play && play->IsReady());
    Skater& skater = dynamic_cast<Skater&>(*WorldManager::GetInstance()->GetSkater());
    const engine::scene::ICameraSceneNode& camera = *skater.GetSceneNode()->getSceneManager()->getActiveCamera();
    for (const auto& ollie : ollies) {
        SCOPED_TRACE(ollie.where);
        skater.SetPosition(ollie.feet + vector3df(0.0f, 0.0f, skater.GetHalfHeight()));
        skater.InitPhysic();
        advance(kSettleSteps);
        ASSERT_TRUE(skater.IsGrounded());
        const float takeOff = skater.GetPosition().Z;
        ASSERT_NEAR(takeOff, ollie.feet.Z, 1.0f);

        down(kStickFinger, kDPadX, kDPadY);
        move(kStickFinger, kDPadX, kDPadY - kPush);
        advance(ollie.pushSteps);
        up(kStickFinger);
        down(kButtonFinger, kButtonA.x + kButtonA.width / 2, kButtonA.y + kButtonA.height / 2);
        advance(1);
        up(kButtonFinger);
        float top = takeOff;
        for (int step = 0; step < kFlightSteps && (step < 2 || !skater.IsGrounded()); ++step) {
            advance(1);
            top = std::max(top, skater.GetPosition().Z);
            EXPECT_EQ(outside(camera, figureBox(skater)), "")
                << "step " << step << " of the ollie, the feet " << skater.GetPosition().Z - takeOff << " up";
        }
        EXPECT_GT(top - takeOff, 60.0f) << "an ollie";
        EXPECT_TRUE(skater.IsGrounded()) << "landed";
    }
}

} // namespace
} // namespace playstate
