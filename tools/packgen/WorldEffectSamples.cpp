// The world's rendering effects: the sky "park_sky.bdae" (a textured box
// under "SKY_skybox", seen from inside, and a "sun" node), the sun's glow
// "add_glow.tga" (a soft white disc), the skater's shadow
// "PlayerShadow.bdae" (a dark translucent quad, node "Player_Shadow") and
// the challenge arrow "playerArrow.bdae" (a flat yellow arrow, node
// "arrow").

#include "PackFolder.h"
#include "RideLayout.h"
#include "SampleFamilies.h"
#include "packkit/BdaeWriter.h"
#include "packkit/TgaImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace packkit::bdae;

constexpr float kSkyHalfSize = 1000; // corners stay within the camera's far plane (3000)
// The world draws the sun's glow 40,960 units across at this fixed place:
// about 37,700 units off, high in the sky and within the chase camera's far
// plane (50,000) wherever the skater rides. Nearer, the glow whitens the
// whole view. So wide a quad spans more than the view's height, so its
// picture keeps its light to a core a quarter as wide: a camera looking up
// a ramp sees a sun, not a white screen.
const float kSunPosition[3] = { 12000, 16000, 32000 };
constexpr float kGlowCore = 0.25f; // of the glow picture's width
constexpr int kSkyTextureSize = 32;
constexpr int kDiscSize = 64;
const uint8_t kWhite[4] = { 255, 255, 255, 255 };

// A square image whose alpha (and, for a glow, brightness) falls from the
// centre to nothing at `rim` (of the image's half width), smoothly.
std::vector<uint8_t> SoftDisc(uint8_t red, uint8_t green, uint8_t blue, uint8_t peak, bool fadeColor, float rim = 1.0f)
{
    std::vector<uint8_t> rgba(size_t(kDiscSize) * kDiscSize * 4);
    const float centre = (kDiscSize - 1) / 2.0f;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            const float distance = std::hypot(x - centre, y - centre) / (rim * kDiscSize / 2.0f);
            const float weight = std::max(0.0f, 1.0f - distance * distance);
            const float scale = fadeColor ? weight : 1.0f;
            uint8_t* pixel = &rgba[(size_t(y) * kDiscSize + x) * 4];
            pixel[0] = uint8_t(red * scale);
            pixel[1] = uint8_t(green * scale);
            pixel[2] = uint8_t(blue * scale);
            pixel[3] = uint8_t(peak * weight);
        }
    return rgba;
}

// Deep blue at the top fading to a pale horizon at the bottom.
std::vector<uint8_t> SkyGradient()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSkyTextureSize; ++y) {
        const ride_layout::Fill sky = ride_layout::SkyAt(y * 255 / (kSkyTextureSize - 1));
        for (int x = 0; x < kSkyTextureSize; ++x)
            rgba.insert(rgba.end(), { sky.red, sky.green, sky.blue, 255 });
    }
    return rgba;
}

// A material "<id>" of one effect; textured through image 0 when asked.
void AddMaterial(Scene& scene, const std::string& id, const uint8_t diffuse[4], bool textured, float transparency)
{
    Effect effect(id + "_effect");
    std::copy(diffuse, diffuse + 4, effect.diffuse);
    std::copy(diffuse, diffuse + 4, effect.emission); // shows without lights
    if (textured) {
        effect.surfaces = { 0 };
        effect.samplers = { 0 };
        effect.diffuseSampler = 0;
    }
    effect.transparency = transparency;
    effect.doubleSided = 1; // the sky is seen from inside
    scene.effects.push_back(effect);
    scene.materials.push_back(Material(id, int32_t(scene.effects.size() - 1)));
}

// One buffer of triangles over float positions and texture coordinates.
Geometry Mesh(const std::string& id, const std::vector<float>& positions, const std::vector<float>& coords,
              const std::vector<uint16_t>& indices)
{
    Geometry geometry(id);
    geometry.streams = { floatStream(positions), floatStream(coords) };
    MeshBuffer buffer;
    buffer.texCoord0 = 1;
    buffer.indices = indices;
    buffer.lastVertex = int16_t(positions.size() / 3 - 1);
    geometry.buffers = { buffer };
    float box[6] = { 1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f };
    for (size_t i = 0; i < positions.size(); ++i) {
        box[i % 3] = std::min(box[i % 3], positions[i]);
        box[3 + i % 3] = std::max(box[3 + i % 3], positions[i]);
    }
    std::copy(box, box + 6, geometry.box);
    return geometry;
}

// A node `name` showing the geometry with the scene's material 0.
Node MeshNode(const std::string& name, const std::string& geometry)
{
    Instance instance;
    instance.url = "#" + geometry;
    instance.bindings = { Binding{ "", "", 0 } };
    Node node;
    node.id = node.name = name;
    node.instances = { instance };
    return node;
}

Scene OneVisualScene(std::vector<Node> nodes)
{
    Scene scene;
    scene.visualScenes = { VisualScene{ "scene", "scene", std::move(nodes) } };
    scene.sceneInstances = { "#scene" };
    return scene;
}

// Six faces of a cube (its materials draw both sides); each face maps the
// whole gradient with its top edge up (+z).
Geometry SkyBox()
{
    const float h = kSkyHalfSize;
    // Each face: four corners, bottom-left, bottom-right, top-right, top-left.
    const float faces[6][4][3] = {
        { { -h, h, -h }, { h, h, -h }, { h, h, h }, { -h, h, h } }, // +y
        { { h, -h, -h }, { -h, -h, -h }, { -h, -h, h }, { h, -h, h } }, // -y
        { { h, h, -h }, { h, -h, -h }, { h, -h, h }, { h, h, h } }, // +x
        { { -h, -h, -h }, { -h, h, -h }, { -h, h, h }, { -h, -h, h } }, // -x
        { { -h, -h, h }, { -h, h, h }, { h, h, h }, { h, -h, h } }, // top
        { { -h, h, -h }, { -h, -h, -h }, { h, -h, -h }, { h, h, -h } }, // bottom
    };
    std::vector<float> positions, coords;
    std::vector<uint16_t> indices;
    for (const auto& face : faces) {
        const uint16_t base = uint16_t(positions.size() / 3);
        for (const auto& corner : face)
            positions.insert(positions.end(), corner, corner + 3);
        coords.insert(coords.end(), { 0, 1, 1, 1, 1, 0, 0, 0 });
        indices.insert(indices.end(),
                       { base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3) });
    }
    return Mesh("sky_box", positions, coords, indices);
}

std::vector<uint8_t> ParkSky()
{
    Node sun;
    sun.id = sun.name = "sun";
    std::copy(kSunPosition, kSunPosition + 3, sun.position);
    Scene scene = OneVisualScene({ MeshNode("SKY_skybox", "sky_box"), sun });
    scene.images = { Image{ "sky_image", "park_sky.tga", {} } };
    AddMaterial(scene, "sky", kWhite, true, 1.0f);
    scene.geometries = { SkyBox() };
    return packkit::BdaeWriter::write(scene);
}

// A 60 x 60 quad on the ground (z = 0), textured with a dark soft disc.
std::vector<uint8_t> PlayerShadow()
{
    Scene scene = OneVisualScene({ MeshNode("Player_Shadow", "shadow_quad") });
    scene.images = { Image{ "shadow_image", "player_shadow.tga", {} } };
    AddMaterial(scene, "shadow", kWhite, true, 0.99f); // below 1: alpha-blended
    scene.geometries = { Mesh("shadow_quad", { -30, -30, 0, 30, -30, 0, 30, 30, 0, -30, 30, 0 },
                              { 0, 1, 1, 1, 1, 0, 0, 0 }, { 0, 1, 2, 0, 2, 3 }) };
    return packkit::BdaeWriter::write(scene);
}

// A flat arrow 10 units long pointing along +y: a head triangle and a stem.
std::vector<uint8_t> PlayerArrow()
{
    Scene scene = OneVisualScene({ MeshNode("arrow", "arrow_shape") });
    const uint8_t yellow[4] = { 255, 220, 0, 255 };
    AddMaterial(scene, "arrow", yellow, false, 1.0f);
    scene.geometries = { Mesh("arrow_shape", { -3, 2, 0, 3, 2, 0, 0, 5, 0, -1, -5, 0, 1, -5, 0, 1, 2, 0, -1, 2, 0 },
                              { 0, 0, 1, 0, 0.5f, 1, 0, 0, 1, 0, 1, 1, 0, 1 }, { 0, 1, 2, 3, 4, 5, 3, 5, 6 }) };
    return packkit::BdaeWriter::write(scene);
}

} // namespace

void WriteWorldEffectSamples(PackFolder& pack)
{
    pack.add("park_sky.bdae", ParkSky());
    pack.add("park_sky.tga", packkit::TgaImageFile::encode(kSkyTextureSize, kSkyTextureSize, SkyGradient()));
    pack.add("add_glow.tga",
             packkit::TgaImageFile::encode(kDiscSize, kDiscSize, SoftDisc(255, 255, 255, 255, true, kGlowCore)));
    pack.add("PlayerShadow.bdae", PlayerShadow());
    pack.add("player_shadow.tga", packkit::TgaImageFile::encode(kDiscSize, kDiscSize, SoftDisc(0, 0, 0, 160, false)));
    pack.add("playerArrow.bdae", PlayerArrow());
}
