#pragma once
// ".bdae" models of animated objects in a few lines: named nodes in a tree
// (plain groups, a triangle with a material of its own in the model's
// colour and texture, or a camera), named clips, and one animation that
// tells the clips apart: the first node slides along x, by default one unit
// per millisecond, so that its x is the animation time it was posed at.
// Every node's id is its name, so a model file and an animation file
// written with the same first node animate together.
//
//     packkit::AnimatedModelWriter model;
//     model.node("root").meshNode("body", "root", "mask").clip("idle", 0, 1000).clip("walk", 1000, 2000);
//     model.write(path);

#include "packkit/BdaeScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class AnimatedModelWriter
{
public:
    // A group node under `parent` (at the top when empty; the parent is
    // written before).
    AnimatedModelWriter& node(const std::string& name, const std::string& parent = "");
    // A node holding a triangle of `size` units in the model's material,
    // with the user-property text when one is given.
    AnimatedModelWriter& meshNode(const std::string& name, const std::string& parent = "",
                                  const std::string& userProperties = "", float size = 1);
    // A node holding a perspective camera of that horizontal field of view,
    // looking at the node named target (down its own -z axis without one).
    AnimatedModelWriter& cameraNode(const std::string& name, const std::string& parent, float fovDegrees,
                                    const std::string& target = "");
    // Places the node added last at (x, y, z) in its parent.
    AnimatedModelWriter& place(float x, float y, float z);
    // Turns the node added last about its parent's x, y or z axis (0, 1,
    // 2), as SkaterFigure turns its nodes.
    AnimatedModelWriter& turn(int axis, float degrees);
    // Scales the node added last evenly.
    AnimatedModelWriter& grow(float scale);
    // In place of the slide: the first node's x at each of these times, in
    // straight lines between them (times ascending).
    AnimatedModelWriter& path(std::vector<int32_t> timesMs, std::vector<float> xs);
    // A clip of the animation from startMs to endMs.
    AnimatedModelWriter& clip(const std::string& name, int32_t startMs, int32_t endMs);
    // The colour of the model's material (white unless set).
    AnimatedModelWriter& color(uint8_t red, uint8_t green, uint8_t blue);
    // An image file (beside the model) that the material shows.
    AnimatedModelWriter& texture(const std::string& imageFile);
    // An image file that the mesh node added last shows instead.
    AnimatedModelWriter& meshTexture(const std::string& imageFile);
    // How far the first node slides per millisecond.
    AnimatedModelWriter& slide(float unitsPerMs);

    bdae::Scene scene() const;
    std::vector<uint8_t> bytes() const;
    bool write(const std::string& path) const;

private:
    enum Kind
    {
        GROUP,
        MESH,
        CAMERA
    };
    struct Entry
    {
        std::string name, parent, userProperties;
        Kind kind;
        float size; // the triangle's, or the camera's field of view
        std::string target = ""; // cameras only
        float position[3] = { 0, 0, 0 };
        float rotation[4] = { 0, 0, 0, 1 };
        float scale = 1;
        std::string texture = ""; // meshes only: in place of the model's
    };

    AnimatedModelWriter& add(Entry entry);
    bdae::Node build(const Entry& entry) const;
    // The index of the mesh node's geometry and material.
    int32_t meshIndex(const std::string& name) const;

    std::vector<Entry> m_nodes;
    std::vector<bdae::Clip> m_clips;
    uint8_t m_color[4] = { 255, 255, 255, 255 };
    std::string m_texture;
    float m_slide = 1;
    std::vector<int32_t> m_pathTimes;
    std::vector<float> m_pathXs;
};

} // namespace packkit
