#pragma once
// A description of a ".bdae" scene file for BdaeWriter: plain values, in the
// order the file lists them. Indices name entries of the scene's own lists;
// references are "#" + id.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace packkit {
namespace bdae {

enum InstanceType
{
    CAMERA = 1,
    CONTROLLER = 2,
    GEOMETRY = 3,
    LIGHT = 4,
    VISUAL_SCENE = 6,
    EMITTER = 9,
    FORCE = 10,
    MODULAR_SKIN = 11
};

struct Binding
{
    std::string file; // another scene file, or empty
    std::string url; // the material's reference in that file
    int32_t materialIndex = 0;
};

struct Instance;

// A category of a modular skin: its name, the module chosen at
// construction (a module's reference text) and its modules, controller
// instances named by their reference ("#" + controller id).
struct Category
{
    std::string name;
    std::string chosen;
    std::vector<Instance> modules;
};

struct Instance
{
    int32_t type = GEOMETRY;
    std::string url;
    std::string file; // external geometry file, or empty
    std::vector<Binding> bindings;
    int32_t renderingLayer = 0;
    std::vector<std::string> forces; // emitters only
    // Modular skins only (no url, file or bindings of their own).
    std::vector<Category> categories;
    int32_t additionalSlots = 0;
};

struct Node
{
    std::string id, name, sid;
    float position[3] = { 0, 0, 0 };
    float rotation[4] = { 0, 0, 0, 1 };
    float scale[3] = { 1, 1, 1 };
    int32_t visible = 1;
    bool hasUserProperties = false;
    std::string userProperties;
    bool billboard = false;
    // The billboard record: 2 = axial / along the view direction.
    int32_t billboardRotation = 0, billboardDirection = 0;
    float billboardA[3] = { 0, 0, 1 }, billboardB[3] = { 0, 1, 0 };
    std::vector<Instance> instances;
    std::vector<Node> children;
};

struct VisualScene
{
    std::string id, name;
    std::vector<Node> nodes;
};

struct Camera
{
    explicit Camera(std::string id = "", bool orthographic = false, float fovOrMagnification = 60,
                    float aspectRatio = 1, std::string target = "")
        : id(std::move(id)), orthographic(orthographic), fovOrMagnification(fovOrMagnification),
          aspectRatio(aspectRatio), target(std::move(target))
    {
    }
    std::string id;
    bool orthographic = false;
    float fovOrMagnification = 60;
    float aspectRatio = 1;
    std::string target; // "#" + node id, or empty
};

struct Light
{
    std::string id;
    int32_t type = 1;
    uint8_t color[4] = { 255, 255, 255, 255 };
    float intensity = 1;
    bool hasParameters = true;
    float attenuation[3] = { 1, 0, 0 };
    float outerCone = 45, falloff = 2;
};

struct Image
{
    std::string id, fileName;
    // Non-empty: a flip-book of these files (fileName unused).
    std::vector<std::string> fileList;
};

// A texture of an effect slot: a sampler index and its transform.
struct TextureRef
{
    int32_t sampler = 0;
    float offsetU = 0, offsetV = 0, rotation = 0, scaleU = 1, scaleV = 1;
};

struct Effect
{
    explicit Effect(std::string id = "") : id(std::move(id)) { }
    std::string id;
    uint8_t diffuse[4] = { 255, 255, 255, 255 };
    std::vector<int32_t> surfaces; // image indices
    std::vector<int32_t> samplers; // surface indices
    int32_t diffuseSampler = -1; // a diffuse texture through this sampler
    // Non-empty: the diffuse slot holds these (diffuseSampler unused).
    std::vector<TextureRef> diffuseTextures;
    uint8_t ambient[4] = { 255, 255, 255, 255 };
    int32_t ambientSampler = -1; // a textured ambient (lightmap) through this sampler
    uint8_t specular[4] = { 255, 255, 255, 255 };
    uint8_t emission[4] = { 255, 255, 255, 255 };
    float shininess = 0;
    bool transparentTexture = false; // the transparent slot holds textures
    float transparency = 1;
    int32_t doubleSided = 0;
};

struct Material
{
    explicit Material(std::string id = "", int32_t effect = 0, int32_t overrideImage = -1, int32_t reflectionImage = -1)
        : id(std::move(id)), effect(effect), overrideImage(overrideImage), reflectionImage(reflectionImage)
    {
    }
    std::string id;
    int32_t effect = 0;
    int32_t overrideImage = -1, reflectionImage = -1;
    int32_t additive = 0;
    uint8_t color[4] = { 255, 255, 255, 255 };
    float reflection = 0;
    int32_t transparent = 0;
    int32_t backfaceCulling = 0, frontfaceCulling = 0;
};

// A vertex stream. Separate layout: its own data; interleaved layout: its
// offset into the shared vertex and its dequantisation record.
struct Stream
{
    int32_t type = 6; // component type: 0 byte, 1 unsigned byte, 2 short, 3 unsigned short, 6 float
    int32_t scalarCount = 0;
    std::vector<uint8_t> data;
    int32_t offset = 0;
    bool quantised = false;
    float scale[3] = { 1, 1, 1 }, bias[3] = { 0, 0, 0 };
};

// A separate stream of floats.
inline Stream floatStream(const std::vector<float>& values)
{
    Stream stream;
    stream.scalarCount = int32_t(values.size());
    stream.data.resize(4 * values.size());
    if (!values.empty())
        std::memcpy(stream.data.data(), values.data(), stream.data.size());
    return stream;
}

struct MeshBuffer
{
    int32_t primitive = 0; // 0 triangles, 1 strip, 2 lines, 3 line strip, 4 line loop
    int8_t position = 0, normal = -1, texCoord0 = -1, texCoord1 = -1, color = -1;
    std::vector<uint16_t> indices = { 0, 1, 2 };
    int16_t firstVertex = 0, lastVertex = 2;
    float box[6] = { 0, 0, 0, 0, 0, 0 };
};

// Without buffers: one triangle-list buffer over one float position
// stream (positions, indices). With buffers: those over streams, separate
// or interleaved (stride and vertex count shared, data in vertexData).
struct Geometry
{
    explicit Geometry(std::string id = "", bool morphTargetOnly = false)
        : id(std::move(id)), morphTargetOnly(morphTargetOnly)
    {
    }
    std::string id;
    bool morphTargetOnly = false;
    std::vector<float> positions = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
    std::vector<uint16_t> indices = { 0, 1, 2 };
    std::vector<MeshBuffer> buffers;
    std::vector<Stream> streams;
    bool interleaved = false;
    int32_t stride = 0, vertexCount = 0;
    std::vector<uint8_t> vertexData;
    float box[6] = { 0, 0, 0, 0, 0, 0 };
};

struct Controller
{
    explicit Controller(std::string id = "", int32_t type = 1, std::vector<int32_t> morphTargets = {},
                        std::vector<float> weights = {})
        : id(std::move(id)), type(type), morphTargets(std::move(morphTargets)), weights(std::move(weights))
    {
    }
    std::string id;
    int32_t type = 1; // 0 skin, 1 morph
    // Morphs: the target geometries' indices and initial weights, the base
    // ("#" + geometry or controller id) and the method (0 normalized, else
    // relative).
    std::vector<int32_t> morphTargets;
    std::vector<float> weights;
    std::string base;
    int32_t method = 0;
    // Skins: the source ("#" + geometry or morph id) and bind-shape matrix;
    // per joint its scope id, inverse bind matrix (16 floats in engine
    // order) and, when given, box (min x, y, z, max x, y, z); the weight
    // table; per source vertex its influence count; and the influences,
    // (joint, weight) index pairs in vertex order.
    std::string source;
    float bindShape[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    std::vector<std::string> joints;
    std::vector<float> inverseBindMatrices;
    std::vector<float> jointBoxes;
    std::vector<float> skinWeights;
    std::vector<uint8_t> influenceCounts;
    std::vector<uint16_t> influences;
};

struct Force
{
    std::string id;
    int32_t type = 0;
};

struct Animation
{
    std::string target;
    int32_t channelType = 1;
    uint8_t subIndex = 0;
    int32_t interpolation = 1;
    std::vector<int32_t> times;
    std::vector<float> values;
    // Key values as bytes (colours), written instead of values when given.
    std::vector<uint8_t> valueBytes;
    // The rest value's bytes; none when empty.
    std::vector<uint8_t> rest;
    // Further channels of the record, each with its own sampler and keys
    // (the components of a texture transform); their target, sub-index and
    // rest are not written.
    std::vector<Animation> channels;
};

struct Clip
{
    std::string name;
    int32_t start = 0, end = 0;
};

struct Event
{
    int32_t time = 0;
    std::vector<std::string> names;
};

struct Scene
{
    std::string version = "0,0,0,324";
    int32_t upAxis = 1;
    std::vector<Animation> animations;
    std::vector<Event> events;
    std::vector<Clip> clips;
    std::vector<Camera> cameras;
    std::vector<Light> lights;
    std::vector<Image> images;
    std::vector<Effect> effects;
    std::vector<Material> materials;
    std::vector<Geometry> geometries;
    std::vector<Controller> controllers;
    std::vector<std::string> emitters; // ids
    std::vector<Force> forces;
    std::vector<VisualScene> visualScenes;
    std::vector<std::string> sceneInstances; // references to visual scenes
};

} // namespace bdae
} // namespace packkit
