// The menus' 3D carousels: the characters' wheel "carousel_wheel.bdae" of
// seven slots "slot_01" to "slot_07" on an arc, its clips in
// "carousel_wheel_anim.bdae" ("static"; "left2right" and "right2left" move
// the arc one slot in 0.3 s), a camera "carousel_camera.bdae" looking at
// slot 4 (one key); the same three files for each board part
// ("deck_carousel_...", "truck_carousel_...", "wheel_carousel_..."), and
// the four carousels of the main menu over them, whose touch rectangles
// lie over the 3D areas of the menu movies.

#include "CarouselSamples.h"

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/CarouselDescriptorWriter.h"
#include "packkit/SkaterFigure.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

using packkit::AnimatedModelWriter;
using packkit::SkaterFigure;

constexpr int kSlots = 7;
constexpr float kBend = 20; // how far the arc curves back per slot squared

// A board part's slot: a chain of nodes that turns the preview back to the
// part lying along y, top up, then shows it as `look` says, its middle on
// the arc. The game hangs the parts on the last node, named `name`.
void PartSlot(AnimatedModelWriter& model, const std::string& name, const WheelSlots& look)
{
    const std::string base = name + "_";
    model.node(base + "face", base + "base").turn(0, look.partTilt);
    model.node(base + "across", base + "face").turn(2, look.partTurn);
    model.node(base + "untilt", base + "across").turn(1, -SkaterFigure::kPreviewTiltDegrees);
    model.node(base + "unturn", base + "untilt").turn(2, -SkaterFigure::kPreviewTurnDegrees);
    model.node(name, base + "unturn").place(0, 0, -SkaterFigure::kPreviewHeight);
}

} // namespace

// The arc's nodes: slot 4 at the origin, the others along x, bending away.
AnimatedModelWriter CarouselWheel(int slots, const WheelSlots& look)
{
    AnimatedModelWriter model;
    model.node("arc");
    for (int k = 1; k <= slots; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "slot_%02d", k);
        const float offset = float(k - 4);
        const float x = offset * look.spacing * look.scale;
        const float y = offset * offset * kBend * look.scale;
        if (!look.boardPart) {
            model.node(name, "arc").place(x, y, look.slotZ);
            continue;
        }
        model.node(std::string(name) + "_base", "arc").place(x, y, 0).grow(look.partGrow);
        PartSlot(model, name, look);
    }
    return model;
}

// The clips move the arc's x: still, one slot right in 300 ms, one slot left.
AnimatedModelWriter CarouselWheelClips(int slots, const WheelSlots& look)
{
    AnimatedModelWriter model = CarouselWheel(slots, look);
    model.clip("static", 0, 1000).clip("left2right", 1000, 1300).clip("right2left", 2000, 2300);
    const float step = look.spacing * look.scale;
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
    const char* scene; // the wheel's and camera's files' prefix
};

// The character carousel fills the middle of the screen; the board-part
// carousels share the lower band of the board screen.
constexpr Carousel kCarousels[] = {
    { "SkaterCaroussel.array", 120, 360, 40, 250, "carousel" },
    { "SkateboardCaroussel.array", 60, 420, 60, 260, "deck_carousel" },
    { "SkateboardTruckCaroussel.array", 60, 420, 60, 260, "truck_carousel" },
    { "SkateboardWheelCaroussel.array", 60, 420, 60, 260, "wheel_carousel" },
};

// The characters stand close enough for the ones either side to show
// between the statistics and the screen's edge.
constexpr WheelSlots kCharacterSlots = { 1, 100 };

// The parts' previews are sized for the reward banner's close camera: the
// board parts' scene is the characters' at that scale. Each part fills the
// carousel's middle, turned to be recognised; its neighbours show at the
// edges.
struct PartLook
{
    float grow, turn, tilt; // partGrow, partTurn, partTilt
};
// Each lies across the view, its top (what tells it apart) to the camera:
// the deck seen slanting from above, its outline and kicks both showing,
// the truck a little from above, to show its depth.
constexpr PartLook kPartLooks[] = { { 2.4f, 90, 42 }, { 2.4f, 90, 25 }, { 2.6f, 90, 40 } };

WheelSlots PartSlots(const PartLook& part)
{
    WheelSlots look;
    look.scale = SkaterFigure::kPreviewScale;
    look.spacing = 420;
    look.boardPart = true;
    look.partTurn = part.turn;
    look.partTilt = part.tilt;
    look.partGrow = part.grow;
    return look;
}

} // namespace

void WriteCarouselSamples(PackFolder& pack)
{
    pack.add("carousel_wheel.bdae", CarouselWheel(kSlots, kCharacterSlots).bytes());
    pack.add("carousel_wheel_anim.bdae", CarouselWheelClips(kSlots, kCharacterSlots).bytes());
    pack.add("carousel_camera.bdae", CarouselCamera().bytes());
    for (size_t part = 1; part < std::size(kCarousels); ++part) {
        const std::string scene = kCarousels[part].scene;
        const WheelSlots look = PartSlots(kPartLooks[part - 1]);
        pack.add(scene + "_wheel.bdae", CarouselWheel(kSlots, look).bytes());
        pack.add(scene + "_wheel_anim.bdae", CarouselWheelClips(kSlots, look).bytes());
        pack.add(scene + "_camera.bdae", CarouselCamera(look.scale).bytes());
    }
    for (const Carousel& carousel : kCarousels) {
        packkit::CarouselDescriptorWriter descriptor;
        const std::string scene = std::string("./") + carousel.scene;
        descriptor.cameraFile = scene + "_camera.bdae";
        descriptor.animationFile = scene + "_wheel_anim.bdae";
        descriptor.modelFile = scene + "_wheel.bdae";
        descriptor.slotCount = kSlots;
        descriptor.left = carousel.left, descriptor.right = carousel.right;
        descriptor.top = carousel.top, descriptor.bottom = carousel.bottom;
        pack.add(carousel.file, descriptor.build().bytes());
    }
}
