#pragma once
// A low-poly mesh built from simple shapes (boxes, tapered cylinders,
// ellipsoids) with normals, each shape mapped onto one cell of a texture
// cut into square cells and bound whole to one joint, so that the mesh can
// be written plain or as the source of a skin that moves each shape with
// its joint.
//
//     packkit::ShapeMesh mesh(4); // a texture of 4 x 4 cells
//     mesh.box(kPelvis, { 0, 0, 100 }, { 8, 12, 7 }, kPants);
//     scene.geometries.push_back(mesh.geometry("body"));
//     scene.controllers.push_back(mesh.skin("body_skin", "#body", joints));

#include "packkit/BdaeScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class ShapeMesh
{
public:
    struct Vec
    {
        float x, y, z;
    };
    // A joint of a skin: its scope id and its place in the bind pose.
    struct Joint
    {
        std::string scopeId;
        Vec bindPosition;
    };

    explicit ShapeMesh(int cellsPerRow = 1) : m_cellsPerRow(cellsPerRow) { }

    // An axis-aligned box around centre.
    ShapeMesh& box(int joint, Vec centre, Vec half, int cell);
    // A closed cylinder from one end to the other, its radius going from
    // r0 to r1; flatten scales its depth (the radius across the axis that
    // is horizontal and at right angles to y for an upright cylinder).
    ShapeMesh& cylinder(int joint, Vec from, Vec to, float r0, float r1, int cell, float flatten = 1, int sides = 8);
    // A skateboard deck along y around centre: a slab `thickness` thick
    // whose outline is a long rounded rectangle (its ends half discs of
    // radius halfWidth), lifted by `kick` per unit past |y| = flatHalf
    // (nose and tail). Its top and bottom each show the whole cell, across
    // it x and along it y, so a picture on the texture shows once on top.
    ShapeMesh& deck(int joint, Vec centre, float halfWidth, float halfLength, float thickness, float flatHalf,
                    float kick, int cell, int segments = 6);
    // An ellipsoid of these radii, in rings and segments.
    ShapeMesh& ellipsoid(int joint, Vec centre, Vec radii, int cell, int rings = 6, int segments = 8);

    size_t triangleCount() const { return m_indices.size() / 3; }
    size_t vertexCount() const { return m_positions.size() / 3; }
    // One triangle-list buffer over positions, normals and texture
    // coordinates, with its box.
    bdae::Geometry geometry(const std::string& id) const;
    // A skin over the geometry `source` ("#" + id): each vertex wholly on
    // its shape's joint, each joint bound where the list puts it.
    bdae::Controller skin(const std::string& id, const std::string& source, const std::vector<Joint>& joints) const;

private:
    // A vertex; its texture coordinates (s, t in 0..1) fall inside the cell.
    uint16_t vertex(int joint, Vec position, Vec normal, int cell, float s, float t);
    void triangle(uint16_t a, uint16_t b, uint16_t c);
    // Two triangles over a, b, c, d in turn, facing the way of their normal.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    std::vector<float> jointBoxes(const std::vector<Joint>& joints) const;
    Vec position(uint16_t vertex) const;

    int m_cellsPerRow;
    std::vector<float> m_positions, m_normals, m_texCoords;
    std::vector<uint16_t> m_indices;
    std::vector<uint16_t> m_joints; // per vertex
};

} // namespace packkit
