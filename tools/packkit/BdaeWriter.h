#pragma once
// Writes ".bdae" scene files: a 32-byte header, the fix-up table right after
// it (a dummy entry 0, then the header's root field at 28, then every pointer
// field in the order written) and the records, 4-byte aligned. Records are
// laid out in a body whose offsets the writer turns into file offsets once
// the table's size is known. The low-level calls build hostile blocks; write
// builds a whole scene from its description.

#include "packkit/BdaeScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class BdaeWriter
{
public:
    using Offset = uint32_t; // an offset into the body

    // Zeroed, 4-byte aligned room for a record.
    Offset reserve(size_t bytes);
    void int32(Offset at, int32_t value);
    void float32(Offset at, float value);
    void byte(Offset at, uint8_t value);
    // A pointer field at `at` leading to target, listed in the table.
    void ptr(Offset at, Offset target);
    // A NUL-terminated text; its offset.
    Offset text(const std::string& value);
    // A text field: a pointer to a new text.
    void string(Offset at, const std::string& value);
    // A list field: count, then a pointer to first (none when empty).
    void list(Offset at, int32_t count, Offset first);

    // The file with root as its root record.
    std::vector<uint8_t> file(Offset root) const;
    size_t fixupCount() const { return m_fields.size() + 2; }

    static std::vector<uint8_t> write(const bdae::Scene& scene);

private:
    Offset root(const bdae::Scene& scene);
    Offset node(const bdae::Node& node);
    Offset nodes(const std::vector<bdae::Node>& list);
    Offset instanceRecord(const bdae::Instance& instance);
    Offset modularSkin(const bdae::Instance& instance);
    Offset visualScenes(const std::vector<bdae::VisualScene>& scenes);
    Offset sceneInstances(const std::vector<std::string>& urls);
    Offset cameras(const std::vector<bdae::Camera>& cameras);
    Offset lights(const std::vector<bdae::Light>& lights);
    Offset images(const std::vector<bdae::Image>& images);
    Offset imageFileList(const std::vector<std::string>& files);
    Offset effects(const std::vector<bdae::Effect>& effects);
    Offset materials(const std::vector<bdae::Material>& materials);
    Offset geometries(const std::vector<bdae::Geometry>& geometries);
    Offset mesh(const bdae::Geometry& geometry);
    Offset meshBuffers(const std::vector<bdae::MeshBuffer>& buffers);
    Offset separateStreams(const std::vector<bdae::Stream>& streams);
    Offset interleavedVertices(const bdae::Geometry& geometry);
    Offset bytes(const std::vector<uint8_t>& values);
    Offset colorSlot(Offset at, const uint8_t color[4]);
    void textureSlot(Offset at, const std::vector<bdae::TextureRef>& refs);
    Offset controllers(const std::vector<bdae::Controller>& controllers);
    Offset skin(const bdae::Controller& controller);
    Offset animations(const std::vector<bdae::Animation>& animations);
    Offset events(const std::vector<bdae::Event>& events);
    Offset texts(const std::vector<std::string>& values);
    Offset ints(const std::vector<int32_t>& values);
    Offset floats(const std::vector<float>& values);
    void source(Offset at, int32_t count, Offset values);

    std::vector<uint8_t> m_body;
    std::vector<Offset> m_fields;
};

} // namespace packkit
