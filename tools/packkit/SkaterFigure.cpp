#include "packkit/SkaterFigure.h"

#include "packkit/ShapeMesh.h"
#include "packkit/SkaterMotion.h"
#include "packkit/TgaImageFile.h"

#include <algorithm>
#include <cmath>

namespace packkit {

namespace {

using Vec = ShapeMesh::Vec;

constexpr float kPi = 3.14159265f;

// The figure's texture: 4 x 4 cells of 8 x 8 pixels, one colour a cell.
constexpr int kCells = 4;
constexpr int kCellPixels = 8;
enum Cell
{
    kSkinCell,
    kShirtCell,
    kPantsCell,
    kShoesCell,
    kHairCell,
    kSleeveCell
};

Vec at(SkaterFigure::JointIndex joint)
{
    const float* p = SkaterFigure::kJoints[joint].bind;
    return { p[0], p[1], p[2] };
}

Vec offset(Vec a, float x, float y, float z)
{
    return { a.x + x, a.y + y, a.z + z };
}

// An arm from shoulder to hand: sleeve, forearm and hand.
void arm(ShapeMesh& mesh, SkaterFigure::JointIndex upper, SkaterFigure::JointIndex fore, SkaterFigure::JointIndex hand)
{
    mesh.cylinder(upper, at(upper), at(fore), 5.5f, 4.5f, kSleeveCell);
    mesh.cylinder(fore, at(fore), at(hand), 4.0f, 3.2f, kSkinCell);
    mesh.box(hand, offset(at(hand), 0, 0, -4), { 2.5f, 2, 4 }, kSkinCell);
}

// A leg from hip to foot: thigh, calf and shoe (pointing +x, across the board).
void leg(ShapeMesh& mesh, SkaterFigure::JointIndex thigh, SkaterFigure::JointIndex calf, SkaterFigure::JointIndex foot)
{
    mesh.cylinder(thigh, at(thigh), at(calf), 7.5f, 6.0f, kPantsCell);
    mesh.cylinder(calf, at(calf), offset(at(foot), 0, 0, 2), 5.8f, 4.5f, kPantsCell);
    mesh.box(foot, offset(at(foot), 3, 0, -2), { 9, 4.5f, 3 }, kShoesCell);
}

ShapeMesh FigureMesh()
{
    using F = SkaterFigure;
    ShapeMesh mesh(kCells);
    mesh.box(F::kPelvis, offset(at(F::kPelvis), 0, 0, -1), { 8, 12.5f, 7 }, kPantsCell);
    mesh.cylinder(F::kSpine, at(F::kSpine), offset(at(F::kNeck), 0, 0, -2), 12.5f, 16.5f, kShirtCell, 0.6f);
    mesh.cylinder(F::kNeck, offset(at(F::kNeck), 0, 0, -4), offset(at(F::kHead), 0, 0, 2), 4.5f, 4.5f, kSkinCell);
    mesh.ellipsoid(F::kHead, offset(at(F::kHead), 1, 0, 11), { 9, 8.5f, 11 }, kSkinCell);
    // The hair: a cap over the back and top of the head.
    mesh.ellipsoid(F::kHead, offset(at(F::kHead), -1.5f, 0, 14), { 9.2f, 9.2f, 9 }, kHairCell, 4, 8);
    arm(mesh, F::kLUpperArm, F::kLForearm, F::kLHand);
    arm(mesh, F::kRUpperArm, F::kRForearm, F::kRHand);
    leg(mesh, F::kLThigh, F::kLCalf, F::kLFoot);
    leg(mesh, F::kRThigh, F::kRCalf, F::kRFoot);
    return mesh;
}

// A node's rotation of `degrees` about the axis (0 x, 1 y, 2 z), in the
// scene file's convention (the conjugate of the usual quaternion).
void turnAbout(bdae::Node& node, int axis, float degrees)
{
    const float half = degrees * kPi / 360.0f;
    node.rotation[0] = node.rotation[1] = node.rotation[2] = 0;
    node.rotation[axis] = -std::sin(half);
    node.rotation[3] = std::cos(half);
}

void turnAboutZ(bdae::Node& node, float degrees)
{
    turnAbout(node, 2, degrees);
}

// The joint and its children, each placed relative to its parent.
bdae::Node jointNode(int index)
{
    const SkaterFigure::Joint& joint = SkaterFigure::kJoints[index];
    bdae::Node node;
    node.id = node.name = node.sid = joint.name;
    const float* parent = joint.parent < 0 ? nullptr : SkaterFigure::kJoints[joint.parent].bind;
    for (int axis = 0; axis < 3; ++axis)
        node.position[axis] = joint.bind[axis] - (parent ? parent[axis] : 0);
    for (int child = 0; child < SkaterFigure::kJointCount; ++child)
        if (SkaterFigure::kJoints[child].parent == index)
            node.children.push_back(jointNode(child));
    return node;
}

bdae::Node meshNode(const std::string& name, int type, const std::string& url, int32_t material)
{
    bdae::Node node;
    node.id = node.name = name;
    bdae::Instance instance;
    instance.type = type;
    instance.url = url;
    instance.bindings = { bdae::Binding{ "", "", material } };
    node.instances = { instance };
    return node;
}

// A textured effect whose own colour shows without lights.
bdae::Effect texturedEffect(const std::string& id)
{
    bdae::Effect effect(id);
    effect.surfaces = { 0 };
    effect.samplers = { 0 };
    effect.diffuseSampler = 0;
    return effect;
}

uint8_t shade(uint8_t value, float factor)
{
    const float shaded = float(value) * factor;
    return uint8_t(shaded > 255 ? 255 : shaded);
}

void put(std::vector<uint8_t>& rgba, int width, int x, int y, const uint8_t colour[3], float factor)
{
    uint8_t* pixel = &rgba[size_t(4 * (y * width + x))];
    for (int c = 0; c < 3; ++c)
        pixel[c] = shade(colour[c], factor);
    pixel[3] = 255;
}

// How far a pixel lies from the texture's middle, in pixels.
float fromMiddle(int x, int y)
{
    return std::hypot(float(x) - 7.5f, float(y) - 7.5f);
}

// Pixels of parts: deck (maple with grain, darker rails along its sides
// and a light stripe edged dark down its middle: x runs across it, y
// along, so the stripe runs on along the board's three pieces too),
// trucks (brushed metal), wheels (urethane with a darker round core).
float partShade(int part, int x, int y)
{
    switch (part) {
    case 0:
        if (x == 0 || x == 15 || x == 5 || x == 10)
            return 0.6f;
        if (x > 5 && x < 10)
            return 1.45f;
        return 0.85f + 0.1f * float((x * 7 + y) % 5 == 0) - 0.08f * float(x % 4 == 0);
    case 1:
        return 0.8f + 0.04f * float((x * 3 + y * 5) % 7);
    default:
        return fromMiddle(x, y) < 3.3f ? 0.65f : 1.0f;
    }
}

} // namespace

const SkaterFigure::Joint SkaterFigure::kJoints[kJointCount] = {
    { "Bip01", -1, { 0, 0, 0 } },
    { "Bip01_Pelvis", kBip01, { 0, 0, 100 } },
    { "Bip01_Spine", kPelvis, { 0, 0, 108 } },
    { "Bip01_Neck", kSpine, { 0, 0, 146 } },
    { "Bip01_Head", kNeck, { 0, 0, 152 } },
    { "Bip01_L_UpperArm", kSpine, { 0, 19, 142 } },
    { "Bip01_L_Forearm", kLUpperArm, { 0, 21, 116 } },
    { "Bip01_L_Hand", kLForearm, { 0, 23, 93 } },
    { "Bip01_R_UpperArm", kSpine, { 0, -19, 142 } },
    { "Bip01_R_Forearm", kRUpperArm, { 0, -21, 116 } },
    { "Bip01_R_Hand", kRForearm, { 0, -23, 93 } },
    { "Bip01_L_Thigh", kPelvis, { 0, 9, 97 } },
    { "Bip01_L_Calf", kLThigh, { 0, 16, 55 } },
    { "Bip01_L_Foot", kLCalf, { 0, 22, 16 } },
    { "Bip01_R_Thigh", kPelvis, { 0, -9, 97 } },
    { "Bip01_R_Calf", kRThigh, { 0, -16, 55 } },
    { "Bip01_R_Foot", kRCalf, { 0, -22, 16 } },
};

std::vector<uint8_t> SkaterFigure::Texture(const Look& look)
{
    constexpr int kSize = kCells * kCellPixels;
    std::vector<uint8_t> rgba(size_t(4 * kSize * kSize), 255);
    const uint8_t* colours[] = { look.skin, look.shirt, look.pants, look.shoes, look.hair, look.shirt };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cell = (y / kCellPixels) * kCells + x / kCellPixels;
            const int u = x % kCellPixels, v = y % kCellPixels;
            // Round shapes are lit from one side: lighter at a quarter
            // turn, darker opposite.
            float factor = 0.8f + 0.2f * std::cos(2 * kPi * (float(u) / kCellPixels - 0.25f));
            if (cell == kShirtCell && v % 4 == 1)
                factor *= 0.75f; // stripes
            if (cell == kPantsCell && (u + v) % 5 == 0)
                factor *= 0.9f; // denim weave
            if (cell == kShoesCell && v == kCellPixels - 2)
                factor = 1.6f; // white soles
            const uint8_t* colour = cell < int(std::size(colours)) ? colours[cell] : look.skin;
            put(rgba, kSize, x, y, colour, factor);
        }
    }
    return TgaImageFile::encode(kSize, kSize, rgba);
}

FigurePlacement SkaterFigure::GamePlacement()
{
    constexpr float kScale = 0.4f, kSoles = 11;
    FigurePlacement placement;
    placement.turnDegrees = 180;
    placement.scale = kScale;
    placement.position[2] = kSoles * (1 - kScale);
    return placement;
}

bdae::Scene SkaterFigure::Model(const std::string& texture, const FigurePlacement& placement)
{
    const ShapeMesh mesh = FigureMesh();
    std::vector<ShapeMesh::Joint> joints;
    for (const Joint& joint : kJoints)
        joints.push_back({ joint.name, { joint.bind[0], joint.bind[1], joint.bind[2] } });

    bdae::Scene scene;
    scene.images = { bdae::Image{ "figure_image", texture, {} } };
    scene.effects = { texturedEffect("figure_effect") };
    scene.materials = { bdae::Material("figure_material", 0) };
    scene.geometries = { mesh.geometry("figure_shape") };
    scene.controllers = { mesh.skin("figure_skin", "#figure_shape", joints),
                          mesh.skin("figure_goofy_skin", "#figure_shape", joints) };

    bdae::Node skeleton = jointNode(kBip01);
    std::copy(placement.position, placement.position + 3, skeleton.position);
    turnAboutZ(skeleton, placement.turnDegrees);
    skeleton.scale[0] = skeleton.scale[1] = skeleton.scale[2] = placement.scale;
    bdae::Node root;
    root.id = root.name = "root";
    root.children = { skeleton, meshNode("skater", bdae::CONTROLLER, "#figure_skin", 0),
                      meshNode("skater_goofy", bdae::CONTROLLER, "#figure_goofy_skin", 0) };
    scene.visualScenes = { bdae::VisualScene{ "model", "model", { root } } };
    scene.sceneInstances = { "#model" };
    return scene;
}

const std::vector<std::string>& SkaterFigure::DefaultPartTextures()
{
    static const std::vector<std::string> names = { "skateboard_qav_deck.tga", "skateboard_qav_trucks.tga",
                                                    "skateboard_qav_wheels.tga" };
    return names;
}

std::vector<uint8_t> SkaterFigure::PartTexture(int part, const uint8_t colour[3])
{
    constexpr int kSize = 16;
    std::vector<uint8_t> rgba(size_t(4 * kSize * kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            put(rgba, kSize, x, y, colour, partShade(part, x, y));
    return TgaImageFile::encode(kSize, kSize, rgba);
}

namespace {

// The board's parts: deck (raised nose and tail), two trucks, four wheels.
ShapeMesh PartMesh(int part)
{
    ShapeMesh mesh;
    if (part == 0) {
        mesh.box(0, { 0, 0, 9.5f }, { 10, 34, 1 }, 0);
        return mesh.box(0, { 0, 38, 11 }, { 9, 5, 1 }, 0).box(0, { 0, -38, 11 }, { 9, 5, 1 }, 0);
    }
    for (float y : { 26.0f, -26.0f }) {
        if (part == 1)
            mesh.box(0, { 0, y, 7.5f }, { 3.5f, 3.5f, 1 }, 0).box(0, { 0, y, 4.5f }, { 8, 1.5f, 1.5f }, 0);
        for (float x : { 8.0f, -8.0f })
            if (part == 2)
                mesh.cylinder(0, { x - 2.5f, y, 3.5f }, { x + 2.5f, y, 3.5f }, 3.5f, 3.5f, 0);
    }
    return mesh;
}

// The shop's and the reward banner's view of a part, made for showing (the
// board's own are too small and flat to tell apart up close). Each lies
// along y, its middle at the origin, and shows what tells it apart on its
// top (+z), which both views turn towards their cameras: a deck with a
// rounded, kicked nose and tail and its picture on top; a truck seen from
// the front, its baseplate towards +x over the hanger and the axle; four
// wheels in a row, faces up, each tipped to show some tread.
ShapeMesh PreviewMesh(int part)
{
    ShapeMesh mesh;
    if (part == 0)
        return mesh.deck(0, { 0, 0, -2.5f }, 10, 43, 1.6f, 26, 0.3f, 0);
    if (part == 1) {
        constexpr float x = -2.6f; // the axle, so the truck's middle is at 0
        mesh.cylinder(0, { x, -9.5f, 0 }, { x, 9.5f, 0 }, 0.55f, 0.55f, 0, 1, 12);
        // The hanger: wide across at the axle, narrowing up to the bushing,
        // thin front to back.
        mesh.cylinder(0, { x - 0.8f, 0, 0 }, { x + 3.2f, 0, 0 }, 2.0f, 0.45f, 0, 3.25f, 16);
        mesh.cylinder(0, { x + 3.2f, 0, 0 }, { x + 4.6f, 0, 0 }, 1.3f, 1.3f, 0, 1, 12);
        return mesh.box(0, { x + 5.2f, 0, 0 }, { 0.6f, 3.4f, 4.2f }, 0);
    }
    constexpr float kTip = 30 * kPi / 180;
    const Vec axle{ -1.9f * std::sin(kTip), 0, 1.9f * std::cos(kTip) };
    for (float y : { -12.3f, -4.1f, 4.1f, 12.3f })
        mesh.cylinder(0, { -axle.x, y, -axle.z }, { axle.x, y, axle.z }, 3.5f, 3.5f, 0, 1, 24);
    return mesh;
}

const char* const kPartShapes[3] = { "deck_shape", "trucks_shape", "wheels_shape" };

bdae::Scene withRoot(bdae::Scene scene, std::vector<bdae::Node> children)
{
    bdae::Node root;
    root.id = root.name = "root";
    root.children = std::move(children);
    scene.visualScenes = { bdae::VisualScene{ "model", "model", { root } } };
    scene.sceneInstances = { "#model" };
    return scene;
}

} // namespace

bdae::Scene SkaterFigure::Board()
{
    const std::vector<std::string>& textures = DefaultPartTextures();
    bdae::Scene scene;
    scene.effects = { texturedEffect("board_effect") };
    for (int part = 0; part < 3; ++part) {
        scene.geometries.push_back(PartMesh(part).geometry(kPartShapes[part]));
        scene.images.push_back(bdae::Image{ "board_image_" + std::to_string(part), textures[size_t(part)], {} });
        scene.materials.push_back(bdae::Material("board_material_" + std::to_string(part), 0, part == 0 ? -1 : part));
    }
    const auto board = [](const std::string& name) {
        bdae::Node node = meshNode(name, bdae::GEOMETRY, "#deck_shape", 0);
        node.children = { meshNode(name + "_trucks", bdae::GEOMETRY, "#trucks_shape", 1),
                          meshNode(name + "_wheels", bdae::GEOMETRY, "#wheels_shape", 2) };
        return node;
    };
    return withRoot(scene, { board("skateboard"), board("skateboard_goofy") });
}

bdae::Scene SkaterFigure::PartPreview(int part, const std::string& texture)
{
    bdae::Scene scene;
    scene.effects = { texturedEffect("part_effect") };
    scene.images = { bdae::Image{ "part_image", texture, {} } };
    scene.materials = { bdae::Material("part_material", 0) };
    scene.geometries = { PreviewMesh(part).geometry(kPartShapes[part]) };
    // Each part kPreviewLength long, whatever its own size.
    const float* box = scene.geometries[0].box;
    const float longest = std::max({ box[3] - box[0], box[4] - box[1], box[5] - box[2] });
    bdae::Node shown = meshNode("part", bdae::GEOMETRY, std::string("#") + kPartShapes[part], 0);
    shown.scale[0] = shown.scale[1] = shown.scale[2] = kPreviewLength / longest;
    // Its top tilted up to both views, its length turned half way between
    // the banner's (across its camera) and the shop's (across the arc).
    bdae::Node tilt;
    tilt.id = tilt.name = "tilt";
    turnAbout(tilt, 1, kPreviewTiltDegrees);
    tilt.children = { shown };
    bdae::Node turn;
    turn.id = turn.name = "turn";
    turnAbout(turn, 2, kPreviewTurnDegrees);
    turn.position[2] = kPreviewHeight;
    turn.children = { tilt };
    bdae::Node lock;
    lock.id = lock.name = "lock";
    return withRoot(scene, { turn, lock });
}

namespace {

// The phone's texture: 2 x 2 cells of 16 x 16 pixels, each framed by the
// silver casing: the keypad's face (light keys in a dark grid) and the
// screen (lit green, two lines of dark text).
constexpr int kPhoneCells = 2;
constexpr int kPhoneCellPixels = 16;
enum PhoneCell
{
    kKeypadCell,
    kScreenCell
};

// The phone's body (the keypad) and its lid (the screen), folded onto the
// body or opened above it; the hinge at the origin, the body below it and
// its face towards +x.
bdae::Geometry PhoneShape(const std::string& id, bool open)
{
    ShapeMesh mesh(kPhoneCells);
    mesh.box(0, { 0, 0, -4 }, { 0.8f, 2.6f, 4.5f }, kKeypadCell);
    mesh.box(0, open ? Vec{ 0.3f, 0, 4.8f } : Vec{ 1.2f, 0, -4 }, { 0.4f, 2.5f, 4.4f }, kScreenCell);
    bdae::Geometry geometry = mesh.geometry(id);
    geometry.morphTargetOnly = open;
    return geometry;
}

bdae::Animation phoneTrack(const std::string& target, int32_t channelType)
{
    bdae::Animation animation;
    animation.target = target;
    animation.channelType = channelType;
    return animation;
}

// The phone in the right hand: its face to the palm, its lid towards the
// fingers, the hinge at their tips.
constexpr SkaterMotion::Grip kPhoneGrip = { { 0, 2.8f, -9 }, { 180, 0, 90 } };

// A phone clip and its lid: open (1) or shut (0) at fractions of the clip.
struct PhoneClip
{
    const char* name;
    std::vector<std::pair<float, float>> lid;
};

} // namespace

std::vector<uint8_t> SkaterFigure::PhoneTexture()
{
    constexpr int kSize = kPhoneCells * kPhoneCellPixels;
    constexpr uint8_t kCasing[3] = { 175, 185, 200 }, kKeys[3] = { 235, 235, 225 }, kGaps[3] = { 45, 50, 60 },
                      kLit[3] = { 110, 235, 150 };
    std::vector<uint8_t> rgba(size_t(4 * kSize * kSize), 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int cell = (y / kPhoneCellPixels) * kPhoneCells + x / kPhoneCellPixels;
            const int u = x % kPhoneCellPixels, v = y % kPhoneCellPixels;
            const bool rim = u < 2 || v < 2 || u >= kPhoneCellPixels - 2 || v >= kPhoneCellPixels - 2;
            if (rim) {
                put(rgba, kSize, x, y, kCasing, 1.0f);
            } else if (cell == kScreenCell) {
                const bool text = (v == 5 || v == 9) && u > 3 && u < 12 - v % 3;
                put(rgba, kSize, x, y, text ? kGaps : kLit, 1.0f);
            } else {
                // Three keys across, four down, dark between them.
                const bool key = (u - 2) % 4 != 3 && (v - 2) % 3 != 2;
                put(rgba, kSize, x, y, key ? kKeys : kGaps, 1.0f);
            }
        }
    }
    return TgaImageFile::encode(kSize, kSize, rgba);
}

bdae::Scene SkaterFigure::Phone(const std::string& texture)
{
    constexpr int32_t kPosition = 1, kRotation = 5, kMorphWeight = 14;
    constexpr int32_t kClipMs = 1000, kGapMs = 10;
    bdae::Scene scene;
    scene.geometries = { PhoneShape("phone_closed", false), PhoneShape("phone_open", true) };
    bdae::Controller morph("phone_morph", 1, { 1 }, { 0 });
    morph.base = "#phone_closed";
    scene.controllers = { morph };
    scene.images = { bdae::Image{ "phone_image", texture, {} } };
    scene.effects = { texturedEffect("phone_effect") };
    scene.materials = { bdae::Material("phone_material", 0) };

    // Grab: out of the pocket, looked at while the lid opens, up to the
    // ear; idle: at the ear; drop: down again, the lid shutting.
    const PhoneClip clips[] = {
        { "cell_standing_idle_grab_skate_to_cell_idle", { { 0, 0 }, { 0.3f, 0 }, { 0.6f, 1 }, { 1, 1 } } },
        { "cell_idle", { { 0, 1 }, { 1, 1 } } },
        { "cell_idle_drop_skate_to_idle_ground", { { 0, 1 }, { 0.4f, 1 }, { 0.7f, 0 }, { 1, 0 } } },
    };
    bdae::Animation place = phoneTrack("phone", kPosition), turn = phoneTrack("phone", kRotation),
                    lid = phoneTrack("phone_morph", kMorphWeight);
    const auto time = [](int32_t start, float at) { return start + int32_t(std::lround(at * kClipMs)); };
    int32_t start = 0;
    for (const PhoneClip& clip : clips) {
        scene.clips.push_back({ clip.name, start, start + kClipMs });
        for (const SkaterMotion::HeldKey& key : SkaterMotion::Held(clip.name, kRHand, kPhoneGrip, GamePlacement())) {
            place.times.push_back(time(start, key.at));
            place.values.insert(place.values.end(), key.position, key.position + 3);
            turn.values.insert(turn.values.end(), key.rotation, key.rotation + 4);
        }
        for (const auto& [at, open] : clip.lid) {
            lid.times.push_back(time(start, at));
            lid.values.push_back(open);
        }
        start += kClipMs + kGapMs;
    }
    turn.times = place.times;
    scene.animations = { lid, place, turn };
    // The shape is drawn for a figure at 85 %: it keeps to the figure's size.
    bdae::Node phone = meshNode("phone", bdae::CONTROLLER, "#phone_morph", 0);
    phone.scale[0] = phone.scale[1] = phone.scale[2] = GamePlacement().scale / 0.85f;
    return withRoot(scene, { phone });
}

} // namespace packkit
