#pragma once
// The records of a ".bdae" scene file, read in place from the loaded block:
// the layout of the file for a 32-bit machine, every pointer, text and list
// field a 4-byte res::Ptr. Fields marked unused are kept for the layout.
// Index fields (a zero-based index into a list) are turned into pointers by
// the post-load pass of the resource cache; until then their raw() holds the
// index. A reference is "#" followed by the id of the record it names.

#include "res/Ptr.h"
#include "res/vector.h"

#include <cstddef>

namespace engine {
namespace collada {

using res::Ptr;
using res::String;

// The id a reference names: its first character ("#") is skipped unchecked.
inline const c8* referencedId(const String& reference)
{
    const c8* text = reference.c_str();
    return *text ? text + 1 : text;
}

struct SAnimation;
struct SBillboard;
struct SMesh;

struct SSource
{
    s32 unused0;
    s32 count;
    Ptr<u8> values;
};

struct SSampler
{
    s32 interpolation;
    // Index fields counted from the animation's first source.
    Ptr<SSource> input;
    Ptr<SSource> output;
    Ptr<SSource> inTangent;
    Ptr<SSource> outTangent;
};

struct SChannel
{
    enum Type : s32
    {
        NODE_POSITION = 1,
        NODE_POSITION_X = 2,
        NODE_POSITION_Y = 3,
        NODE_POSITION_Z = 4,
        NODE_ROTATION = 5,
        NODE_ROTATION_FROM_ANGLE = 9,
        NODE_SCALE = 10,
        NODE_SCALE_X = 11,
        NODE_SCALE_Y = 12,
        NODE_SCALE_Z = 13,
        MORPH_WEIGHT = 14,
        IMAGE_FILE_LIST = 15,
        LIGHT_COLOR = 16,
        NODE_VISIBILITY = 20,
        MATERIAL_DIFFUSE = 21,
        MATERIAL_DIFFUSE_R = 22,
        MATERIAL_DIFFUSE_G = 23,
        MATERIAL_DIFFUSE_B = 24,
        MATERIAL_DIFFUSE_A = 25,
        MATERIAL_TRANSPARENCY = 26,
        MATERIAL_AMBIENT = 47,
        MATERIAL_SPECULAR = 52,
        MATERIAL_EMISSIVE = 57,
        TEXTURE_TRANSFORM = 0x100,
        TEXTURE_OFFSET_U = 257,
        TEXTURE_OFFSET_V = 258,
        TEXTURE_ROTATION = 259,
        TEXTURE_SCALE_U = 260,
        TEXTURE_SCALE_V = 261
    };
    s32 unused0;
    String target;
    s32 type;
    u8 subIndex;
    u8 padding[3];
};

struct SAnimation
{
    s32 unused0[2];
    Ptr<SSource> sources;
    res::vector<SSampler> samplers;
    res::vector<SChannel> channels;
    s32 track;
    Ptr<u8> restValue;
};

struct SAnimationClip
{
    String name;
    s32 start;
    s32 end;
};

struct SLibraryAnimationClips
{
    res::vector<SAnimationClip> clips;
};

struct SEventTable
{
    s32 unused0;
    s32 keyCount;
    Ptr<s32> keyTimes;
    s32 unused12;
    Ptr<res::vector<String>> events;
};

struct SCamera
{
    String id;
    s32 orthographic;
    // Horizontal field of view in degrees, or the horizontal magnification.
    f32 fovOrMagnification;
    f32 aspectRatio;
    s32 unused16[2];
    String target;
};

struct SLightParameters
{
    f32 attenuation[3];
    f32 outerCone;
    f32 falloff;
};

struct SLight
{
    enum Type : s32
    {
        AMBIENT = 0,
        POINT = 1,
        SPOT = 2,
        DIRECTIONAL = 3
    };
    String id;
    s32 unused4;
    s32 type;
    u8 color[4];
    f32 intensity;
    Ptr<SLightParameters> parameters;
};

// A flip-book of images: key times, texture slots and file names are the
// first three sources of its animation.
struct SImageFileList
{
    s32 unused0;
    SAnimation animation;
};

struct SImage
{
    String id;
    s32 unused4;
    String fileName;
    s32 isFileList;
    // A single image: the slot of its texture in the resource's texture
    // table (written at load). A file list: the list record.
    Ptr<SImageFileList> fileList;

    s32& textureSlot() { return fileList.raw(); }
    s32 textureSlot() const { return fileList.raw(); }
};

struct STextureRef
{
    // Points at the effect's sampler entry, which points at a surface entry,
    // which points at the image.
    Ptr<Ptr<Ptr<SImage>>> sampler;
    s32 unused4;
    f32 offsetU;
    f32 offsetV;
    f32 rotation;
    f32 scaleU;
    f32 scaleV;
};

struct SEffectSlot
{
    enum Kind : u8
    {
        COLOR = 0,
        TEXTURE = 1
    };
    u8 kind;
    u8 padding[3];
    Ptr<u8> data;

    const u8* color() const { return data.get(); }
    res::vector<STextureRef>* textures() const { return reinterpret_cast<res::vector<STextureRef>*>(data.get()); }
};

struct SEffect
{
    String id;
    s32 unused4;
    SEffectSlot ambient;
    SEffectSlot diffuse;
    SEffectSlot specular;
    SEffectSlot emission;
    f32 shininess;
    SEffectSlot reflective;
    s32 unused52;
    SEffectSlot transparent;
    f32 transparency;
    s32 unused68;
    s32 doubleSided;
    res::vector<Ptr<Ptr<SImage>>> samplers;
    res::vector<Ptr<SImage>> surfaces;
};

struct SMaterial
{
    String id;
    s32 unused4[5];
    Ptr<SEffect> effect;
    s32 additive;
    u8 color[4];
    Ptr<SImage> overrideImage;
    Ptr<SImage> reflectionImage;
    f32 reflection;
    s32 transparent;
    s32 unused52;
    s32 backfaceCulling;
    s32 frontfaceCulling;
};

// Vertex streams, separate layout: one entry per stream number.
struct SMeshStream
{
    s32 type; // video::E_VERTEX_COMPONENT_TYPE
    s32 scalarCount;
    Ptr<u8> data;
};

// Stored value x of a quantised component stands for offset + scale x.
struct SDequantisation
{
    f32 scale[3];
    f32 offset[3];
};

// Vertex streams, interleaved layout: per stream number an offset into the
// shared data, a component type and a dequantisation record.
struct SInterleavedVertices
{
    s32 stride;
    s32 vertexCount;
    Ptr<s32> offsets;
    s32 unused12;
    Ptr<s32> types;
    s32 unused20;
    Ptr<Ptr<SDequantisation>> dequantisations;
    Ptr<u8> data;
};

struct SMeshBuffer
{
    enum
    {
        STREAM_ABSENT = -1
    };
    s32 primitive; // 0 to 4: triangles, strip, lines, line strip, line loop
    s32 unused4[2];
    s8 positionStream;
    s8 normalStream;
    u8 unused14[2];
    s8 texCoord0Stream;
    u8 unused17[2];
    s8 texCoord1Stream;
    u8 unused20[2];
    s8 colorStream;
    u8 unused23;
    s32 indexCount;
    Ptr<u16> indices;
    s16 firstVertex;
    s16 lastVertex; // inclusive
    f32 box[6];
};

struct SMesh
{
    enum Layout : s32
    {
        SEPARATE_STREAMS = 0
    };
    s32 layout; // any other value: interleaved
    s32 unused4;
    // SMeshStream entries or one SInterleavedVertices, by layout.
    Ptr<u8> vertices;
    res::vector<SMeshBuffer> buffers;
    f32 box[6];

    bool isInterleaved() const { return layout != SEPARATE_STREAMS; }
    SMeshStream* streams() const { return reinterpret_cast<SMeshStream*>(vertices.get()); }
    SInterleavedVertices* interleaved() const { return reinterpret_cast<SInterleavedVertices*>(vertices.get()); }
};

// Turns node-space axis A towards the camera, about axis B when axial.
struct SBillboard
{
    enum
    {
        AXIAL = 2,
        VIEW_DIRECTION = 2
    };
    s32 rotationMode;
    s32 directionMode;
    f32 axisA[3];
    f32 axisB[3];
};

struct SGeometry
{
    String id;
    s32 unused4;
    // Non-zero: built only as a morph target.
    s32 morphTargetOnly;
    Ptr<SMesh> mesh;
};

struct SMorphData
{
    enum Method : s32
    {
        NORMALIZED = 0 // the base weighs 1 minus the targets' weights
    };
    String base; // reference to a geometry or a controller
    s32 method; // any other value: relative, the targets add to the base
    s32 unused8[2];
    res::vector<Ptr<SGeometry>> targets;
    s32 unused24;
    // One initial weight per target, or null.
    Ptr<f32> weights;
};

// Sixteen floats in the engine matrix's element order.
struct SSkinMatrix
{
    f32 m[16];
};

// A joint's box in the joint's own space.
struct SSkinJointBox
{
    f32 min[3];
    f32 max[3];
};

// One influence on a vertex: indices into the joints and the weights.
struct SSkinInfluence
{
    u16 joint;
    u16 weight;
};

struct SSkinData
{
    String source; // reference to a geometry or a (morph) controller
    f32 bindShape[16];
    res::vector<String> joints; // the joint nodes' scope ids
    res::vector<SSkinMatrix> inverseBindMatrices; // one per joint
    res::vector<f32> weights;
    res::vector<u8> influenceCounts; // one per vertex of the source
    res::vector<SSkinInfluence> influences; // those of vertex 0 first, and so on
    res::vector<SSkinJointBox> jointBoxes; // one per joint, or none
};

struct SController
{
    enum Type : s32
    {
        SKIN = 0,
        MORPH = 1
    };
    s32 type;
    String id;
    Ptr<u8> data;

    SMorphData* morph() const { return reinterpret_cast<SMorphData*>(data.get()); }
    SSkinData* skin() const { return reinterpret_cast<SSkinData*>(data.get()); }
};

struct SEmitter
{
    String id;
    u8 rest[140];
};

struct SForce
{
    enum Type : s32
    {
        GRAVITY = 0,
        WIND = 1,
        DEFLECTOR = 2
    };
    String id;
    s32 unused4;
    s32 type;
    s32 unused12;
};

struct SMaterialBinding
{
    // An external file (geometry instances only) and the material's
    // reference in it; otherwise the index into this file's materials.
    String file;
    String url;
    s32 materialIndex;
    s32 unused12[2];
};

struct SInstanceUrl
{
    String file;
    String url;
};

struct SInstanceGeometry
{
    String file;
    String url;
    s32 unused8;
    res::vector<SMaterialBinding> materialBindings;
    s32 renderingLayer;
};

struct SInstanceController : SInstanceGeometry
{
};

struct SInstanceEmitter
{
    String file;
    String url;
    s32 unused8;
    res::vector<SMaterialBinding> materialBindings;
    s32 renderingLayer;
    res::vector<String> forces;
};

// A module: a skin controller instance, named by its reference text.
struct SModularSkinModule
{
    s32 unused0;
    Ptr<SInstanceController> instance;
};

struct SModularSkinCategory
{
    String name;
    String defaultModule; // the module name chosen at construction
    s32 moduleCount;
    Ptr<SModularSkinModule> modules;
};

// Categories of exchangeable modules on one skeleton; the mesh has one slot
// per category and the additional slots besides.
struct SInstanceModularSkin
{
    s32 categoryCount;
    Ptr<SModularSkinCategory> categories;
    s32 additionalSlots;
    s32 unused12[2];
    s32 renderingLayer;
};

struct SInstance
{
    enum Type : s32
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
    s32 type;
    Ptr<SInstanceUrl> record;

    template <class Record>
    Record* as() const
    {
        return reinterpret_cast<Record*>(record.get());
    }
};

struct SUserProperty
{
    String text;
};

struct SNode
{
    String id;
    String name;
    String sid;
    f32 position[3];
    f32 rotation[4];
    f32 scale[3];
    s32 visible;
    res::vector<SNode> children;
    res::vector<SInstance> instances;
    Ptr<SUserProperty> userProperty;
    Ptr<SBillboard> billboard;
};

struct SVisualScene
{
    String id;
    String name;
    res::vector<SNode> nodes;
};

struct SCollada
{
    enum Axis : s32
    {
        X_UP = 0,
        Y_UP = 1,
        Z_UP = 2
    };
    String version;
    s32 upAxis;
    s32 postLoaded;
    s32 sharedKeyTimes;
    res::vector<SAnimation> animations;
    Ptr<SEventTable> events;
    SLibraryAnimationClips clipLibrary;
    res::vector<SCamera> cameras;
    res::vector<SLight> lights;
    res::vector<SImage> images;
    res::vector<SEffect> effects;
    res::vector<SMaterial> materials;
    res::vector<SGeometry> geometries;
    res::vector<SController> controllers;
    res::vector<SEmitter> emitters;
    res::vector<SForce> forces;
    res::vector<SVisualScene> visualScenes;
    res::vector<SInstance> sceneInstances;
};

static_assert(sizeof(SCollada) == 124, "SCollada layout");
static_assert(offsetof(SCollada, clipLibrary) == 28 && offsetof(SCollada, sceneInstances) == 116, "SCollada");
static_assert(sizeof(SNode) == 80 && offsetof(SNode, children) == 56, "SNode layout");
static_assert(sizeof(SVisualScene) == 16 && sizeof(SInstance) == 8, "scene layouts");
static_assert(sizeof(SInstanceGeometry) == 24 && sizeof(SInstanceEmitter) == 32, "instance layouts");
static_assert(sizeof(SInstanceModularSkin) == 24 && sizeof(SMaterialBinding) == 20, "instance layouts");
static_assert(sizeof(SCamera) == 28 && sizeof(SLight) == 24 && sizeof(SLightParameters) == 20, "camera, light");
static_assert(sizeof(SImage) == 20 && sizeof(SImageFileList) == 40, "image layouts");
static_assert(sizeof(SEffect) == 92 && offsetof(SEffect, transparent) == 56, "SEffect layout");
static_assert(sizeof(SEffectSlot) == 8 && sizeof(STextureRef) == 28, "effect parts");
static_assert(sizeof(SMaterial) == 64 && offsetof(SMaterial, effect) == 24, "SMaterial layout");
static_assert(sizeof(SMesh) == 44 && sizeof(SMeshBuffer) == 60 && offsetof(SMeshBuffer, indexCount) == 24,
              "mesh layouts");
static_assert(sizeof(SMeshStream) == 12 && sizeof(SInterleavedVertices) == 32 && sizeof(SDequantisation) == 24,
              "vertex layouts");
static_assert(sizeof(SBillboard) == 32, "billboard layout");
static_assert(sizeof(SGeometry) == 16 && sizeof(SController) == 12 && sizeof(SMorphData) == 32, "meshes");
static_assert(sizeof(SSkinData) == 116 && offsetof(SSkinData, joints) == 68 && sizeof(SSkinInfluence) == 4 &&
                  sizeof(SSkinJointBox) == 24 && sizeof(SSkinMatrix) == 64,
              "skin layouts");
static_assert(sizeof(SModularSkinCategory) == 16 && sizeof(SModularSkinModule) == 8, "modular skin layouts");
static_assert(sizeof(SEmitter) == 144 && sizeof(SForce) == 16, "particle layouts");
static_assert(sizeof(SAnimation) == 36 && sizeof(SSource) == 12 && sizeof(SSampler) == 20, "animation");
static_assert(sizeof(SChannel) == 16 && sizeof(SAnimationClip) == 12 && sizeof(SEventTable) == 20, "animation");

} // namespace collada
} // namespace engine
