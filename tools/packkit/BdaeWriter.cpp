/*
 * Turns a Scene into the bytes of a scene file by laying out records in one growing body and
 * linking them by offset. root() reserves the root record and calls a method for each kind of
 * entry; these reserve a contiguous array first and append behind it whatever its entries point
 * at. Pointer fields hold offsets within the body, and m_fields remembers where they are. file()
 * comes last: it puts header and table in front and shifts each remembered pointer. Bytes that
 * nothing sets stay zero, which is also how an absent pointer is stored.
 */
#include "packkit/BdaeWriter.h"

#include "packkit/ByteWriter.h"

#include <cstring>

namespace packkit {

using namespace bdae;

namespace {

// Size of the fixed part that file() writes before the table. All stored pointers are derived from
// it, so a change to the header's fields must change it too.
const uint32_t HEADER_SIZE = 32;
// Place of the root pointer, the last four bytes of the header. It lies outside the body, so
// file() lists it itself instead of finding it in m_fields.
const uint32_t ROOT_FIELD = 28;

} // namespace

// Low-level layout -------------------------------------------------------------

BdaeWriter::Offset BdaeWriter::reserve(size_t bytes)
{
    // Sizes are rounded up to a multiple of four, so each record starts aligned within the body: 5
    // bytes take 8, and 8 take 8. A request for 0 adds nothing and returns the current end, which
    // is where the next record will start.
    const Offset at = Offset(m_body.size());
    // Growing can move the buffer. Records are therefore named by offset, and an address inside
    // m_body must not be kept across a call that reserves.
    m_body.resize(m_body.size() + ((bytes + 3) & ~size_t(3)), 0);
    return at;
}

// Overwrites four bytes in the host's byte order. The place must already be reserved, since
// nothing grows here.
void BdaeWriter::int32(Offset at, int32_t value)
{
    std::memcpy(&m_body[at], &value, 4);
}

void BdaeWriter::float32(Offset at, float value)
{
    std::memcpy(&m_body[at], &value, 4);
}

void BdaeWriter::byte(Offset at, uint8_t value)
{
    m_body[at] = value;
}

// Stores a body offset and remembers the field for file() to shift. Call it once for a field: a
// second entry in m_fields would add the base twice. A field that should stay null must not come
// here, because its zero would be shifted as well.
void BdaeWriter::ptr(Offset at, Offset target)
{
    int32(at, int32_t(target));
    m_fields.push_back(at);
}

BdaeWriter::Offset BdaeWriter::text(const std::string& value)
{
    // The terminator is copied with the text, so an empty text still takes one padded word.
    const Offset at = reserve(value.size() + 1);
    std::memcpy(&m_body[at], value.c_str(), value.size() + 1);
    return at;
}

// An empty value yields a pointer to an empty text, not a null pointer. Callers that need null for
// an absent text skip the call, as instanceRecord() does for its file.
void BdaeWriter::string(Offset at, const std::string& value)
{
    ptr(at, text(value));
}

// Fills eight bytes, the count and then the pointer. With count 0 the pointer stays null and
// unrecorded; `first` is then just the end of the body at that time and may be the start of an
// unrelated record.
void BdaeWriter::list(Offset at, int32_t count, Offset first)
{
    int32(at, count);
    if (count > 0)
        ptr(at + 4, first);
}

// Stored pointers are file offsets: the body starts after header and table.
std::vector<uint8_t> BdaeWriter::file(Offset root) const
{
    // Has to match the number of offsets written after the header, including the two that precede
    // those of m_fields, because the start of the body is computed from it.
    const int32_t entries = int32_t(fixupCount());
    // With 5 entries the body starts at 32 + 20 = 52, so a pointer to body offset 124 is stored as
    // 176.
    const uint32_t base = HEADER_SIZE + 4 * uint32_t(entries);
    // Pointers are shifted in a copy, which leaves m_body relative and this method repeatable.
    std::vector<uint8_t> body = m_body;
    ByteWriter out;
    out.raw(std::string("BRES")).int16(0).int16(0).int32(int32_t(HEADER_SIZE)).int32(0).int32(entries);
    out.int32(int32_t(HEADER_SIZE)).int32(0).int32(int32_t(base + root));
    out.int32(0).int32(int32_t(ROOT_FIELD));
    // The table receives the place of the pointer in the file, while the pointer itself receives
    // the place of its target. Both move by the same base.
    for (Offset field : m_fields) {
        out.int32(int32_t(base + field));
        int32_t target;
        std::memcpy(&target, &body[field], 4);
        target += int32_t(base);
        std::memcpy(&body[field], &target, 4);
    }
    out.raw(body);
    return out.bytes();
}

BdaeWriter::Offset BdaeWriter::texts(const std::vector<std::string>& values)
{
    // The pointer array is reserved before any text, so its entries stay adjacent while the texts
    // pile up behind it.
    const Offset first = reserve(4 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        string(first + Offset(4 * i), values[i]);
    return first;
}

BdaeWriter::Offset BdaeWriter::ints(const std::vector<int32_t>& values)
{
    const Offset first = reserve(4 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        int32(first + Offset(4 * i), values[i]);
    return first;
}

BdaeWriter::Offset BdaeWriter::floats(const std::vector<float>& values)
{
    const Offset first = reserve(4 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        float32(first + Offset(4 * i), values[i]);
    return first;
}

// Scenes ---------------------------------------------------------------------------

std::vector<uint8_t> BdaeWriter::write(const Scene& scene)
{
    // Each call uses a fresh writer, so no offsets carry over between scenes. The argument root()
    // is evaluated before file() runs, which means the body is complete when the pointers are
    // shifted.
    BdaeWriter writer;
    return writer.file(writer.root(scene));
}

BdaeWriter::Offset BdaeWriter::root(const Scene& scene)
{
    // The root record comes first in the body, at offset 0. The calls below may reserve freely, as
    // their results are written back through `at`.
    const Offset at = reserve(124);
    string(at, scene.version);
    int32(at + 4, scene.upAxis);
    list(at + 16, int32_t(scene.animations.size()), animations(scene.animations));
    // The events pointer has no count beside it, so a scene without events is told apart by the
    // null pointer alone.
    if (!scene.events.empty())
        ptr(at + 24, events(scene.events));
    // Clip records take 12 bytes: name, start and end. The whole array is reserved before the
    // first name is appended, or the names would fall between the records.
    const Offset clips = reserve(12 * scene.clips.size());
    for (size_t i = 0; i < scene.clips.size(); ++i) {
        string(clips + Offset(12 * i), scene.clips[i].name);
        int32(clips + Offset(12 * i) + 4, scene.clips[i].start);
        int32(clips + Offset(12 * i) + 8, scene.clips[i].end);
    }
    list(at + 28, int32_t(scene.clips.size()), clips);
    list(at + 36, int32_t(scene.cameras.size()), cameras(scene.cameras));
    list(at + 44, int32_t(scene.lights.size()), lights(scene.lights));
    list(at + 52, int32_t(scene.images.size()), images(scene.images));
    list(at + 60, int32_t(scene.effects.size()), effects(scene.effects));
    list(at + 68, int32_t(scene.materials.size()), materials(scene.materials));
    list(at + 76, int32_t(scene.geometries.size()), geometries(scene.geometries));
    list(at + 84, int32_t(scene.controllers.size()), controllers(scene.controllers));
    // Of the 144 bytes of an emitter record only the id is filled in; the rest stays zero.
    const Offset emitters = reserve(144 * scene.emitters.size());
    for (size_t i = 0; i < scene.emitters.size(); ++i)
        string(emitters + Offset(144 * i), scene.emitters[i]);
    list(at + 92, int32_t(scene.emitters.size()), emitters);
    const Offset forces = reserve(16 * scene.forces.size());
    for (size_t i = 0; i < scene.forces.size(); ++i) {
        string(forces + Offset(16 * i), scene.forces[i].id);
        int32(forces + Offset(16 * i) + 8, scene.forces[i].type);
    }
    list(at + 100, int32_t(scene.forces.size()), forces);
    list(at + 108, int32_t(scene.visualScenes.size()), visualScenes(scene.visualScenes));
    list(at + 116, int32_t(scene.sceneInstances.size()), sceneInstances(scene.sceneInstances));
    return at;
}

BdaeWriter::Offset BdaeWriter::visualScenes(const std::vector<VisualScene>& scenes)
{
    const Offset first = reserve(16 * scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Offset at = first + Offset(16 * i);
        string(at, scenes[i].id);
        string(at + 4, scenes[i].name);
        // The nodes and everything below them are written before list() stores their count and
        // address, since arguments are evaluated first.
        list(at + 8, int32_t(scenes[i].nodes.size()), nodes(scenes[i].nodes));
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::sceneInstances(const std::vector<std::string>& urls)
{
    const Offset first = reserve(8 * urls.size());
    for (size_t i = 0; i < urls.size(); ++i) {
        // A reference to a visual scene has the same form as an instance in a node, so a temporary
        // Instance lets instanceRecord() write it. Its type gives the short record of 8 bytes with
        // a null file.
        Instance instance;
        instance.type = VISUAL_SCENE;
        instance.url = urls[i];
        int32(first + Offset(8 * i), VISUAL_SCENE);
        ptr(first + Offset(8 * i) + 4, instanceRecord(instance));
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::nodes(const std::vector<Node>& list)
{
    // Siblings form one array of 80-byte records. Subtrees go behind it, so a node is reached by
    // its index in the array however deep its neighbours are.
    const Offset first = reserve(80 * list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Offset at = first + Offset(80 * i);
        const Node& n = list[i];
        string(at, n.id);
        string(at + 4, n.name);
        string(at + 8, n.sid);
        for (int k = 0; k < 3; ++k) {
            float32(at + 12 + 4 * k, n.position[k]);
            float32(at + 40 + 4 * k, n.scale[k]);
        }
        for (int k = 0; k < 4; ++k)
            float32(at + 24 + 4 * k, n.rotation[k]);
        int32(at + 52, n.visible);
        // Recurses over the children; a leaf ends the recursion with an empty list. The member
        // needs this-> here because the parameter of the same name hides it.
        this->list(at + 56, int32_t(n.children.size()), nodes(n.children));
        // Each entry is a type and a pointer. The type has to stand here because the record
        // pointed at does not contain it, and its size and layout depend on it.
        const Offset instances = reserve(8 * n.instances.size());
        for (size_t k = 0; k < n.instances.size(); ++k) {
            int32(instances + Offset(8 * k), n.instances[k].type);
            ptr(instances + Offset(8 * k) + 4, instanceRecord(n.instances[k]));
        }
        this->list(at + 64, int32_t(n.instances.size()), instances);
        // The flag, not the text, decides: set with an empty text it gives a record pointing to an
        // empty string, unset it gives a null pointer.
        if (n.hasUserProperties) {
            // The text is reached in two steps, from the node to a one-word record and from there
            // to the characters.
            const Offset property = reserve(4);
            string(property, n.userProperties);
            ptr(at + 72, property);
        }
        if (n.billboard) {
            // Two integers and two vectors of three floats: 4 + 4 + 12 + 12 = 32 bytes.
            const Offset billboard = reserve(32);
            int32(billboard, n.billboardRotation);
            int32(billboard + 4, n.billboardDirection);
            for (int k = 0; k < 3; ++k) {
                float32(billboard + 8 + 4 * k, n.billboardA[k]);
                float32(billboard + 20 + 4 * k, n.billboardB[k]);
            }
            ptr(at + 76, billboard);
        }
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::instanceRecord(const Instance& instance)
{
    // Modular skins have a layout of their own and must branch off before any space is reserved.
    if (instance.type == MODULAR_SKIN)
        return modularSkin(instance);
    const bool bound = instance.type == CONTROLLER || instance.type == GEOMETRY || instance.type == EMITTER;
    // Bound instances extend the 8-byte form of file and url with bindings and a rendering layer,
    // 24 bytes in all. Emitters add a list of forces at 24, hence 32. Writing past the short form
    // would overwrite whatever record follows, so other types return early.
    const Offset at = reserve(instance.type == EMITTER ? 32 : bound ? 24 : 8);
    // An absent file stays a null pointer, whereas the url always gets a text, even an empty one.
    if (!instance.file.empty())
        string(at, instance.file);
    string(at + 4, instance.url);
    if (!bound)
        return at;
    const Offset bindings = reserve(20 * instance.bindings.size());
    for (size_t i = 0; i < instance.bindings.size(); ++i) {
        const Offset binding = bindings + Offset(20 * i);
        if (!instance.bindings[i].file.empty())
            string(binding, instance.bindings[i].file);
        string(binding + 4, instance.bindings[i].url);
        int32(binding + 8, instance.bindings[i].materialIndex);
    }
    list(at + 12, int32_t(instance.bindings.size()), bindings);
    int32(at + 20, instance.renderingLayer);
    if (instance.type == EMITTER)
        list(at + 24, int32_t(instance.forces.size()), texts(instance.forces));
    return at;
}

// Categories of 16 bytes, each with its modules of 8 bytes pointing at
// controller instances.
BdaeWriter::Offset BdaeWriter::modularSkin(const Instance& instance)
{
    // The fields are placed differently from a bound instance: the category list is at 0, the
    // additional slots at 8, and only the rendering layer shares its place at 20.
    const Offset at = reserve(24);
    const Offset categories = reserve(16 * instance.categories.size());
    for (size_t c = 0; c < instance.categories.size(); ++c) {
        const Category& category = instance.categories[c];
        const Offset record = categories + Offset(16 * c);
        string(record, category.name);
        string(record + 4, category.chosen);
        int32(record + 8, int32_t(category.modules.size()));
        // Modules are instances themselves, so instanceRecord() writes each of them; the first
        // word of a module entry stays zero.
        const Offset modules = reserve(8 * category.modules.size());
        for (size_t m = 0; m < category.modules.size(); ++m)
            ptr(modules + Offset(8 * m) + 4, instanceRecord(category.modules[m]));
        if (!category.modules.empty())
            ptr(record + 12, modules);
    }
    int32(at, int32_t(instance.categories.size()));
    if (!instance.categories.empty())
        ptr(at + 4, categories);
    int32(at + 8, instance.additionalSlots);
    int32(at + 20, instance.renderingLayer);
    return at;
}

BdaeWriter::Offset BdaeWriter::cameras(const std::vector<Camera>& cameras)
{
    const Offset first = reserve(28 * cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Offset at = first + Offset(28 * i);
        string(at, cameras[i].id);
        int32(at + 4, cameras[i].orthographic ? 1 : 0);
        float32(at + 8, cameras[i].fovOrMagnification);
        float32(at + 12, cameras[i].aspectRatio);
        // A camera without a target gets a pointer to an empty text, not null.
        string(at + 24, cameras[i].target);
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::lights(const std::vector<Light>& lights)
{
    const Offset first = reserve(24 * lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        const Offset at = first + Offset(24 * i);
        const Light& light = lights[i];
        string(at, light.id);
        int32(at + 8, light.type);
        for (int k = 0; k < 4; ++k)
            byte(at + 12 + k, light.color[k]);
        float32(at + 16, light.intensity);
        // Without parameters the pointer at 20 stays null; otherwise it leads to five floats,
        // three of attenuation, then outer cone and falloff.
        if (!light.hasParameters)
            continue;
        ptr(at + 20,
            floats(
                { light.attenuation[0], light.attenuation[1], light.attenuation[2], light.outerCone, light.falloff }));
    }
    return first;
}

// Materials --------------------------------------------------------------------------

BdaeWriter::Offset BdaeWriter::images(const std::vector<Image>& images)
{
    const Offset first = reserve(20 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const Offset at = first + Offset(20 * i);
        string(at, images[i].id);
        string(at + 8, images[i].fileName);
        // A plain image leaves the word at 12 and the pointer at 16 zero. A flip-book sets both,
        // and still writes its file name.
        if (images[i].fileList.empty())
            continue;
        int32(at + 12, 1);
        ptr(at + 16, imageFileList(images[i].fileList));
    }
    return first;
}

void BdaeWriter::source(Offset at, int32_t count, Offset values)
{
    // Like list(), but one word further in: a source is 12 bytes whose first word stays zero.
    int32(at + 4, count);
    if (count > 0)
        ptr(at + 8, values);
}

// Key times, texture slots and names, as three sources of one animation
// whose first sampler reads times and slots.
BdaeWriter::Offset BdaeWriter::imageFileList(const std::vector<std::string>& files)
{
    const Offset at = reserve(40);
    // The animation sits one word into the record and has the same 36-byte layout that
    // animations() writes, so a change to one layout concerns the other.
    const Offset animation = at + 4;
    const int32_t count = int32_t(files.size());
    std::vector<int32_t> times;
    for (int32_t i = 0; i < count; ++i)
        times.push_back(100 * i);
    const Offset sources = reserve(36);
    source(sources, count, ints(times));
    // All slots are 0, one for each file, so that the three sources have equal counts.
    source(sources + 12, count, ints(std::vector<int32_t>(files.size(), 0)));
    source(sources + 24, count, texts(files));
    ptr(animation + 8, sources);
    // Same order of fields as a sampler in animations(): interpolation 0, times from source 0,
    // values from source 1, and two unused references.
    const Offset sampler = ints({ 0, 0, 1, -1, -1 });
    list(animation + 12, 1, sampler);
    const Offset channel = reserve(16);
    int32(channel + 8, 15);
    string(channel + 4, "");
    list(animation + 20, 1, channel);
    return at;
}

// A colour slot (kind 0) at `at`, its four bytes in a record of their own.
BdaeWriter::Offset BdaeWriter::colorSlot(Offset at, const uint8_t color[4])
{
    // The kind byte is not written: it is 0 already, as reserve() clears new space. The slot must
    // therefore not have held a texture before.
    const Offset data = reserve(4);
    for (int k = 0; k < 4; ++k)
        byte(data + k, color[k]);
    ptr(at + 4, data);
    return data;
}

// A texture slot (kind 1) at `at`: a list of texture references.
void BdaeWriter::textureSlot(Offset at, const std::vector<TextureRef>& refs)
{
    const Offset first = reserve(28 * refs.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        const Offset ref = first + Offset(28 * i);
        int32(ref, refs[i].sampler);
        float32(ref + 8, refs[i].offsetU);
        float32(ref + 12, refs[i].offsetV);
        float32(ref + 16, refs[i].rotation);
        float32(ref + 20, refs[i].scaleU);
        float32(ref + 24, refs[i].scaleV);
    }
    // The slot points to a count and pointer pair, which in turn points to the references. Without
    // references the pair still exists, with count 0 and a null pointer.
    const Offset list = reserve(8);
    this->list(list, int32_t(refs.size()), first);
    byte(at, 1);
    ptr(at + 4, list);
}

BdaeWriter::Offset BdaeWriter::effects(const std::vector<Effect>& effects)
{
    // The colour and texture slots are 8 bytes each, a kind byte and a pointer at 4. Texture
    // references lead from sampler to surface to image: with samplers { 0 } and surfaces { 3 },
    // sampler 0 ends at image 3.
    const Offset first = reserve(92 * effects.size());
    for (size_t i = 0; i < effects.size(); ++i) {
        const Offset at = first + Offset(92 * i);
        const Effect& effect = effects[i];
        string(at, effect.id);
        // Index 0 is a valid sampler, so the test is for negative values. The braces set only the
        // sampler and leave the transform at its defaults, with scale 1.
        if (effect.ambientSampler >= 0)
            textureSlot(at + 8, { TextureRef{ effect.ambientSampler } });
        else
            colorSlot(at + 8, effect.ambient);
        // An explicit list of textures wins over the single sampler, and the plain colour is used
        // only when neither is given.
        if (!effect.diffuseTextures.empty())
            textureSlot(at + 16, effect.diffuseTextures);
        else if (effect.diffuseSampler >= 0)
            textureSlot(at + 16, { TextureRef{ effect.diffuseSampler } });
        else
            colorSlot(at + 16, effect.diffuse);
        colorSlot(at + 24, effect.specular);
        colorSlot(at + 32, effect.emission);
        float32(at + 40, effect.shininess);
        // The slot gets a texture list with no entries, so its kind alone marks the effect as
        // textured. Otherwise it stays zero, with no colour record.
        if (effect.transparentTexture)
            textureSlot(at + 56, {});
        float32(at + 64, effect.transparency);
        int32(at + 72, effect.doubleSided);
        list(at + 76, int32_t(effect.samplers.size()), ints(effect.samplers));
        list(at + 84, int32_t(effect.surfaces.size()), ints(effect.surfaces));
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::materials(const std::vector<Material>& materials)
{
    const Offset first = reserve(64 * materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        const Offset at = first + Offset(64 * i);
        const Material& material = materials[i];
        string(at, material.id);
        int32(at + 24, material.effect);
        int32(at + 28, material.additive);
        for (int k = 0; k < 4; ++k)
            byte(at + 32 + k, material.color[k]);
        // Both image indices are written even when they are -1; leaving the words at zero would
        // name image 0.
        int32(at + 36, material.overrideImage);
        int32(at + 40, material.reflectionImage);
        float32(at + 44, material.reflection);
        int32(at + 48, material.transparent);
        int32(at + 56, material.backfaceCulling);
        int32(at + 60, material.frontfaceCulling);
    }
    return first;
}

// Meshes and animations -----------------------------------------------------------------

BdaeWriter::Offset BdaeWriter::geometries(const std::vector<Geometry>& geometries)
{
    const Offset first = reserve(16 * geometries.size());
    for (size_t i = 0; i < geometries.size(); ++i) {
        const Offset at = first + Offset(16 * i);
        string(at, geometries[i].id);
        int32(at + 8, geometries[i].morphTargetOnly ? 1 : 0);
        ptr(at + 12, mesh(geometries[i]));
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::bytes(const std::vector<uint8_t>& values)
{
    const Offset first = reserve(values.size());
    if (!values.empty())
        std::memcpy(&m_body[first], values.data(), values.size());
    return first;
}

// Without buffers of its own a geometry is one triangle list over one
// separate stream of float positions.
BdaeWriter::Offset BdaeWriter::mesh(const Geometry& geometry)
{
    // Declared outside the branch because `full` may refer to it until the end of the method.
    Geometry simple;
    if (geometry.buffers.empty()) {
        // In this case the geometry's own streams, layout flag and vertex data are ignored, and
        // `simple` keeps the separate layout.
        simple.streams = { floatStream(geometry.positions) };
        MeshBuffer buffer;
        buffer.indices = geometry.indices;
        // The last vertex is inclusive: 9 floats are 3 vertices, so it is 2.
        buffer.lastVertex = int16_t(geometry.positions.size() / 3 - 1);
        simple.buffers = { buffer };
        std::memcpy(simple.box, geometry.box, sizeof simple.box);
    }
    const Geometry& full = geometry.buffers.empty() ? simple : geometry;
    const Offset at = reserve(44);
    int32(at, full.interleaved ? 1 : 0);
    // The pointer at 8 leads to one of two different layouts, and the flag at 0 tells which; the
    // two must agree.
    ptr(at + 8, full.interleaved ? interleavedVertices(full) : separateStreams(full.streams));
    list(at + 12, int32_t(full.buffers.size()), meshBuffers(full.buffers));
    for (int k = 0; k < 6; ++k)
        float32(at + 20 + 4 * k, full.box[k]);
    return at;
}

BdaeWriter::Offset BdaeWriter::separateStreams(const std::vector<Stream>& streams)
{
    // Mesh buffers name streams by their position in this array, so the order has to be kept.
    const Offset first = reserve(12 * streams.size());
    for (size_t i = 0; i < streams.size(); ++i) {
        const Offset at = first + Offset(12 * i);
        int32(at, streams[i].type);
        // Counts components, not vertices: three float positions give 9.
        int32(at + 4, streams[i].scalarCount);
        if (!streams[i].data.empty())
            ptr(at + 8, bytes(streams[i].data));
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::interleavedVertices(const Geometry& geometry)
{
    const Offset at = reserve(32);
    int32(at, geometry.stride);
    int32(at + 4, geometry.vertexCount);
    // Offsets, types and dequantisation records become three parallel arrays, where entry i
    // belongs to stream i. Stride and vertex count are written as given and are not checked
    // against the vertex data.
    std::vector<int32_t> offsets, types;
    for (const Stream& stream : geometry.streams) {
        offsets.push_back(stream.offset);
        types.push_back(stream.type);
    }
    ptr(at + 8, ints(offsets));
    ptr(at + 16, ints(types));
    const Offset records = reserve(4 * geometry.streams.size());
    for (size_t i = 0; i < geometry.streams.size(); ++i) {
        const Stream& stream = geometry.streams[i];
        // A stream that is not quantised keeps a null entry, which holds its place in the array. A
        // quantised one points to six floats, the scale and then the bias.
        if (stream.quantised)
            ptr(records + Offset(4 * i),
                floats({ stream.scale[0], stream.scale[1], stream.scale[2], stream.bias[0], stream.bias[1],
                         stream.bias[2] }));
    }
    ptr(at + 24, records);
    if (!geometry.vertexData.empty())
        ptr(at + 28, bytes(geometry.vertexData));
    return at;
}

BdaeWriter::Offset BdaeWriter::meshBuffers(const std::vector<MeshBuffer>& buffers)
{
    const Offset first = reserve(60 * buffers.size());
    for (size_t i = 0; i < buffers.size(); ++i) {
        const Offset at = first + Offset(60 * i);
        const MeshBuffer& buffer = buffers[i];
        int32(at, buffer.primitive);
        // Stream indices are single bytes; the -1 of an absent stream is stored as 255. The bytes
        // between those set here stay zero.
        byte(at + 12, uint8_t(buffer.position));
        byte(at + 13, uint8_t(buffer.normal));
        byte(at + 16, uint8_t(buffer.texCoord0));
        byte(at + 19, uint8_t(buffer.texCoord1));
        byte(at + 22, uint8_t(buffer.color));
        int32(at + 24, int32_t(buffer.indices.size()));
        if (!buffer.indices.empty()) {
            // Indices are 16 bits wide, so three of them need 6 bytes and take 8. The count above
            // is that of the indices, without the padding.
            const Offset indices = reserve(2 * buffer.indices.size());
            std::memcpy(&m_body[indices], buffer.indices.data(), 2 * buffer.indices.size());
            ptr(at + 28, indices);
        }
        std::memcpy(&m_body[at + 32], &buffer.firstVertex, 2);
        std::memcpy(&m_body[at + 34], &buffer.lastVertex, 2);
        for (int k = 0; k < 6; ++k)
            float32(at + 36 + 4 * k, buffer.box[k]);
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::controllers(const std::vector<Controller>& controllers)
{
    const Offset first = reserve(12 * controllers.size());
    for (size_t i = 0; i < controllers.size(); ++i) {
        const Offset at = first + Offset(12 * i);
        const Controller& controller = controllers[i];
        int32(at, controller.type);
        string(at + 4, controller.id);
        // Skins and morphs have separate records behind the same pointer. For other types it stays
        // null.
        if (controller.type == 0)
            ptr(at + 8, skin(controller));
        if (controller.type != 1)
            continue;
        const Offset morph = reserve(32);
        string(morph, controller.base);
        int32(morph + 4, controller.method);
        list(morph + 16, int32_t(controller.morphTargets.size()), ints(controller.morphTargets));
        // The record holds no count for the weights, only for the targets, so a weight list is
        // expected to match the target list in length.
        if (!controller.weights.empty())
            ptr(morph + 28, floats(controller.weights));
        ptr(at + 8, morph);
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::skin(const Controller& controller)
{
    const Offset at = reserve(116);
    string(at, controller.source);
    // The matrix is stored inside the record and its elements keep the order they are given in.
    for (int k = 0; k < 16; ++k)
        float32(at + 4 + 4 * k, controller.bindShape[k]);
    list(at + 68, int32_t(controller.joints.size()), texts(controller.joints));
    // Counts here are of whole items, not of floats: 32 floats are 2 matrices. Floats left over
    // after the division are written but not counted.
    list(at + 76, int32_t(controller.inverseBindMatrices.size() / 16), floats(controller.inverseBindMatrices));
    list(at + 84, int32_t(controller.skinWeights.size()), floats(controller.skinWeights));
    list(at + 92, int32_t(controller.influenceCounts.size()), bytes(controller.influenceCounts));
    const Offset influences = reserve(2 * controller.influences.size());
    if (!controller.influences.empty())
        std::memcpy(&m_body[influences], controller.influences.data(), 2 * controller.influences.size());
    // Counts pairs, so six indices are 3 influences; the sum of the influence counts should come
    // to the same number.
    list(at + 100, int32_t(controller.influences.size() / 2), influences);
    list(at + 108, int32_t(controller.jointBoxes.size() / 6), floats(controller.jointBoxes));
    return at;
}

// Channel i reads sampler i, whose key times and values are sources 2i
// and 2i + 1.
BdaeWriter::Offset BdaeWriter::animations(const std::vector<Animation>& animations)
{
    const Offset first = reserve(36 * animations.size());
    for (size_t i = 0; i < animations.size(); ++i) {
        const Offset at = first + Offset(36 * i);
        const Animation& animation = animations[i];
        // The animation itself is channel 0 and its further channels follow. Only one level is
        // read: channels nested inside those are not written.
        std::vector<const Animation*> channels{ &animation };
        for (const Animation& further : animation.channels)
            channels.push_back(&further);
        // Three arrays are reserved before any keys, so that their entries can be found by index:
        // two 12-byte sources, one 20-byte sampler and one 16-byte record for each channel.
        const Offset sources = reserve(24 * channels.size());
        const Offset samplers = reserve(20 * channels.size());
        const Offset channelRecords = reserve(16 * channels.size());
        for (size_t c = 0; c < channels.size(); ++c) {
            const Animation& channel = *channels[c];
            const Offset times = sources + Offset(24 * c);
            source(times, int32_t(channel.times.size()), ints(channel.times));
            // Byte values replace the floats, and their count is in bytes, so two four-byte
            // colours give 8.
            if (channel.valueBytes.empty())
                source(times + 12, int32_t(channel.values.size()), floats(channel.values));
            else
                source(times + 12, int32_t(channel.valueBytes.size()), bytes(channel.valueBytes));
            const Offset sampler = samplers + Offset(20 * c);
            int32(sampler, channel.interpolation);
            // Channel 1, for example, takes its times from source 2 and its values from source 3.
            int32(sampler + 4, int32_t(2 * c));
            int32(sampler + 8, int32_t(2 * c + 1));
            int32(sampler + 12, -1);
            int32(sampler + 16, -1);
            const Offset record = channelRecords + Offset(16 * c);
            // Further channels get an empty text here, so the pointer is set for them as well.
            string(record + 4, c == 0 ? animation.target : "");
            int32(record + 8, channel.channelType);
            byte(record + 12, c == 0 ? animation.subIndex : 0);
        }
        ptr(at + 8, sources);
        list(at + 12, int32_t(channels.size()), samplers);
        list(at + 20, int32_t(channels.size()), channelRecords);
        if (!animation.rest.empty())
            ptr(at + 32, bytes(animation.rest));
    }
    return first;
}

BdaeWriter::Offset BdaeWriter::events(const std::vector<Event>& events)
{
    const Offset at = reserve(20);
    std::vector<int32_t> times;
    // Times and name lists are parallel arrays under one count. An event without names keeps its
    // entry with count 0, which holds its place beside its time.
    const Offset entries = reserve(8 * events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        times.push_back(events[i].time);
        list(entries + Offset(8 * i), int32_t(events[i].names.size()), texts(events[i].names));
    }
    int32(at + 4, int32_t(events.size()));
    ptr(at + 8, ints(times));
    ptr(at + 16, entries);
    return at;
}

} // namespace packkit
