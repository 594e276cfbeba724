// The menus' 3D carousels: one wheel "carousel_wheel.bdae" of seven slots
// "slot_01" to "slot_07" on an arc, its clips in "carousel_wheel_anim.bdae"
// ("static"; "left2right" and "right2left" move the arc one slot in
// 0.3 s), a camera "carousel_camera.bdae" looking at slot 4 (one key), and
// the four carousels of the main menu over them, whose touch rectangles
// lie over the 3D areas of the menu movies.

#include "CarouselSamples.h"

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/CarouselDescriptorWriter.h"
#include "packkit/SkaterFigure.h"

#include <cmath>
#include <cstdio>

namespace {

using packkit::AnimatedModelWriter;

constexpr int kSlots = 7;
constexpr float kSpacing = 150; // units between slots along x
constexpr float kBend = 20; // how far the arc curves back per slot squared

} // namespace

// The arc's nodes: slot 4 at the origin, the others along x, bending away.
AnimatedModelWriter CarouselWheel(int slots, float scale, float slotZ)
{
    AnimatedModelWriter model;
    model.node("arc");
    for (int k = 1; k <= slots; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "slot_%02d", k);
        const float offset = float(k - 4);
        model.node(name, "arc").place(offset * kSpacing * scale, offset * offset * kBend * scale, slotZ);
    }
    return model;
}

// The clips move the arc's x: still, one slot right in 300 ms, one slot left.
AnimatedModelWriter CarouselWheelClips(int slots, float scale, float slotZ)
{
    AnimatedModelWriter model = CarouselWheel(slots, scale, slotZ);
    model.clip("static", 0, 1000).clip("left2right", 1000, 1300).clip("right2left", 2000, 2300);
    const float step = kSpacing * scale;
    return model.path({ 0, 1000, 1300, 2000, 2300 }, { 0, 0, step, 0, -step });
}

// Behind and above slot 4, looking at it; one key, so it never moves. A
// smaller scene is seen from as far (the game's carousel camera clips
// nearer than 200 units) through a narrower view.
AnimatedModelWriter CarouselCamera(float scale)
{
    constexpr float kFovDegrees = 60;
    constexpr float kDegrees = 180 / 3.14159265f;
    const float fov = 2 * kDegrees * std::atan(scale * std::tan(kFovDegrees / 2 / kDegrees));
    AnimatedModelWriter model;
    model.node("pivot").cameraNode("camera", "pivot", fov, "look").place(0, -300, 300);
    return model.node("look", "pivot").clip("idle", 0, 1000).path({ 0 }, { 0 });
}

namespace {

struct Carousel
{
    const char* file;
    int left, right, top, bottom;
    bool boardParts;
};

// The character carousel fills the middle of the screen; the board-part
// carousels share the lower band of the board screen.
constexpr Carousel kCarousels[] = {
    { "SkaterCaroussel.array", 120, 360, 40, 250, false },
    { "SkateboardCaroussel.array", 60, 420, 150, 290, true },
    { "SkateboardTruckCaroussel.array", 60, 420, 150, 290, true },
    { "SkateboardWheelCaroussel.array", 60, 420, 150, 290, true },
};

// The parts' previews are sized for the reward banner's close camera: the
// board parts' scene is the characters' at this scale, its slots lowered
// by the preview's height so that each part's middle sits on the arc.
constexpr float kBoardPartsScale = packkit::SkaterFigure::kPreviewScale;
constexpr float kBoardSlotZ = -packkit::SkaterFigure::kPreviewHeight;

} // namespace

void WriteCarouselSamples(PackFolder& pack)
{
    pack.add("carousel_wheel.bdae", CarouselWheel(kSlots).bytes());
    pack.add("carousel_wheel_anim.bdae", CarouselWheelClips(kSlots).bytes());
    pack.add("carousel_camera.bdae", CarouselCamera().bytes());
    pack.add("board_carousel_wheel.bdae", CarouselWheel(kSlots, kBoardPartsScale, kBoardSlotZ).bytes());
    pack.add("board_carousel_wheel_anim.bdae", CarouselWheelClips(kSlots, kBoardPartsScale, kBoardSlotZ).bytes());
    pack.add("board_carousel_camera.bdae", CarouselCamera(kBoardPartsScale).bytes());
    for (const Carousel& carousel : kCarousels) {
        packkit::CarouselDescriptorWriter descriptor;
        if (carousel.boardParts) {
            descriptor.cameraFile = "./board_carousel_camera.bdae";
            descriptor.animationFile = "./board_carousel_wheel_anim.bdae";
            descriptor.modelFile = "./board_carousel_wheel.bdae";
        }
        descriptor.slotCount = kSlots;
        descriptor.left = carousel.left, descriptor.right = carousel.right;
        descriptor.top = carousel.top, descriptor.bottom = carousel.bottom;
        pack.add(carousel.file, descriptor.build().bytes());
    }
}
