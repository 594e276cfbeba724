/*
 * Gathers shapes into parallel per-vertex arrays (position, normal, texture coordinate, joint) and
 * one index list. Each shape appends its own vertices through vertex() and joins them with
 * triangle() or quad(); indices count over the whole mesh, so shapes start from the index of their
 * first vertex. geometry() and skin() copy out what has been gathered so far, so call both after
 * the last shape, or their vertex counts will differ.
 */
#include "packkit/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace packkit {

namespace {

using Vec = ShapeMesh::Vec;

constexpr float kPi = 3.14159265f;

Vec operator+(Vec a, Vec b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}

Vec operator-(Vec a, Vec b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}

Vec operator*(float k, Vec a)
{
    return { k * a.x, k * a.y, k * a.z };
}

Vec cross(Vec a, Vec b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

// A zero vector comes back unchanged, which avoids a division by zero.
Vec unit(Vec a)
{
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return length > 0 ? (1.0f / length) * a : a;
}

} // namespace

// Adds one entry to each per-vertex array and returns its index. Cells are counted row by row from
// 0: with 4 per row, cell 5 is column 1 of row 1, and s from 0 to 1 gives u from 0.275 to 0.475.
uint16_t ShapeMesh::vertex(int joint, Vec position, Vec normal, int cell, float s, float t)
{
    const float size = 1.0f / float(m_cellsPerRow);
    // A margin keeps filtering inside the cell.
    const float u = (float(cell % m_cellsPerRow) + 0.1f + 0.8f * s) * size;
    const float v = (float(cell / m_cellsPerRow) + 0.1f + 0.8f * t) * size;
    m_positions.insert(m_positions.end(), { position.x, position.y, position.z });
    m_normals.insert(m_normals.end(), { normal.x, normal.y, normal.z });
    m_texCoords.insert(m_texCoords.end(), { u, v });
    m_joints.push_back(uint16_t(joint));
    return uint16_t(m_joints.size() - 1);
}

void ShapeMesh::triangle(uint16_t a, uint16_t b, uint16_t c)
{
    m_indices.insert(m_indices.end(), { a, b, c });
}

Vec ShapeMesh::position(uint16_t v) const
{
    return { m_positions[3 * v], m_positions[3 * v + 1], m_positions[3 * v + 2] };
}

void ShapeMesh::quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    const Vec normal{ m_normals[3 * a], m_normals[3 * a + 1], m_normals[3 * a + 2] };
    // The diagonals' cross product, which holds where one edge is a point
    // (a rounded end's tip).
    const Vec facing = cross(position(c) - position(a), position(d) - position(b));
    // Only the normal of a is consulted. Swapping b and d reverses both triangles but keeps the
    // diagonal a-c, so callers may list the corners in either direction round.
    if (facing.x * normal.x + facing.y * normal.y + facing.z * normal.z < 0)
        std::swap(b, d);
    triangle(a, b, c);
    triangle(a, c, d);
}

ShapeMesh& ShapeMesh::box(int joint, Vec centre, Vec half, int cell)
{
    // Per face: its normal and two edge directions, counter-clockwise seen
    // from outside.
    const Vec faces[6][3] = {
        { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, { { -1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },
        { { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 0 } }, { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
        { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } }, { { 0, 0, -1 }, { 0, 1, 0 }, { 1, 0, 0 } },
    };
    // Each direction has a single non-zero component, so this picks the half size along that axis,
    // giving the offset to the face and its half edges.
    const auto scaled = [&half](Vec d) { return Vec{ d.x * half.x, d.y * half.y, d.z * half.z }; };
    for (const auto& face : faces) {
        const Vec middle = centre + scaled(face[0]);
        const Vec u = scaled(face[1]), w = scaled(face[2]);
        // Every face gets four vertices of its own, 24 for the box, because a shared corner could
        // hold only one normal.
        const uint16_t a = vertex(joint, middle - u - w, face[0], cell, 0, 0);
        const uint16_t b = vertex(joint, middle + u - w, face[0], cell, 1, 0);
        const uint16_t c = vertex(joint, middle + u + w, face[0], cell, 1, 1);
        const uint16_t d = vertex(joint, middle - u + w, face[0], cell, 0, 1);
        triangle(a, b, c);
        triangle(a, c, d);
    }
    return *this;
}

ShapeMesh& ShapeMesh::cylinder(int joint, Vec from, Vec to, float r0, float r1, int cell, float flatten, int sides)
{
    const Vec axis = unit(to - from);
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero. An upright axis (0, 0, 1) takes x as helper, which makes across y and depth
    // -x.
    const Vec helper = std::fabs(axis.x) < 0.9f ? Vec{ 1, 0, 0 } : Vec{ 0, 1, 0 };
    const Vec across = unit(cross(axis, helper));
    const Vec depth = cross(axis, across);
    // Gives the offset of rim point k for a radius of 1. It turns counter-clockwise when seen from
    // the `to` end, on which the winding of the side and the caps relies; flatten shortens the
    // depth part, so the offset need not have length 1.
    const auto rim = [&](int k) {
        const float angle = 2 * kPi * float(k) / float(sides);
        return std::cos(angle) * across + std::sin(angle) * flatten * depth;
    };
    // The side: a ring at each end, smooth normals.
    const uint16_t first = uint16_t(m_joints.size());
    // The last step repeats the first column with s = 1, so that the texture does not run
    // backwards across the final side. Eight sides give 18 vertices here.
    for (int k = 0; k <= sides; ++k) {
        const Vec out = rim(k);
        const Vec normal = unit(out);
        const float s = float(k) / float(sides);
        vertex(joint, from + r0 * out, normal, cell, s, 0);
        vertex(joint, to + r1 * out, normal, cell, s, 1);
    }
    for (int k = 0; k < sides; ++k) {
        // Even offsets lie on the `from` ring and odd ones on the `to` ring, so a + 2 and a + 3
        // are the next column.
        const uint16_t a = uint16_t(first + 2 * k);
        triangle(a, uint16_t(a + 2), uint16_t(a + 3));
        triangle(a, uint16_t(a + 3), uint16_t(a + 1));
    }
    // The caps: fans round their centres.
    for (int end = 0; end < 2; ++end) {
        const Vec centre = end == 0 ? from : to;
        const float radius = end == 0 ? r0 : r1;
        const Vec normal = end == 0 ? -1.0f * axis : axis;
        // The caps have vertices of their own, as their normals point along the axis and not
        // outwards.
        const uint16_t middle = vertex(joint, centre, normal, cell, 0.5f, 0.5f);
        const uint16_t ring = uint16_t(m_joints.size());
        for (int k = 0; k < sides; ++k)
            vertex(joint, centre + radius * rim(k), normal, cell,
                   0.5f + 0.4f * std::cos(2 * kPi * float(k) / float(sides)),
                   0.5f + 0.4f * std::sin(2 * kPi * float(k) / float(sides)));
        for (int k = 0; k < sides; ++k) {
            // The remainder closes the fan: with 8 sides the last triangle joins rim points 7 and
            // 0. No repeated column is needed, since the cap's texture coordinates run in a
            // circle.
            const uint16_t a = uint16_t(ring + k), b = uint16_t(ring + (k + 1) % sides);
            // The `from` cap faces against the axis, so its winding is reversed.
            if (end == 0)
                triangle(middle, b, a);
            else
                triangle(middle, a, b);
        }
    }
    return *this;
}

ShapeMesh& ShapeMesh::deck(int joint, Vec centre, float halfWidth, float halfLength, float thickness, float flatHalf,
                           float kick, int cell, int segments)
{
    // Rows across the deck from tail to nose: its half width at each, the
    // ends sampled round their half discs.
    const float straight = halfLength - halfWidth;
    struct Row
    {
        float y, halfWidth;
    };
    std::vector<Row> rows;
    // Counts down so that y rises from row to row: with those sizes the tail starts at y = -16
    // with width 0 and reaches y = -12 at the full half width of 4.
    for (int k = segments; k >= 0; --k) {
        const float angle = 0.5f * kPi * float(k) / float(segments);
        rows.push_back({ -straight - halfWidth * std::sin(angle), halfWidth * std::cos(angle) });
    }
    // These rows put vertices exactly where the bend begins. When the bend starts inside the
    // rounded ends they are left out, as they would break the rising order of y and have the wrong
    // width.
    if (flatHalf < straight)
        rows.insert(rows.end(), { { -flatHalf, halfWidth }, { flatHalf, halfWidth } });
    for (int k = 0; k <= segments; ++k) {
        const float angle = 0.5f * kPi * float(k) / float(segments);
        rows.push_back({ straight + halfWidth * std::sin(angle), halfWidth * std::cos(angle) });
    }
    // With flatHalf 10 and kick 0.5, a row at y = 14 or y = -14 is raised by 2.
    const auto lift = [&](float y) { return std::max(0.0f, std::fabs(y) - flatHalf) * kick; };
    const float t = 0.5f * thickness;
    // Top and bottom: strips across the rows.
    for (float side : { 1.0f, -1.0f }) {
        const uint16_t first = uint16_t(m_joints.size());
        for (const Row& row : rows) {
            const float slope = std::fabs(row.y) > flatHalf ? (row.y > 0 ? kick : -kick) : 0.0f;
            // A surface that rises by slope per unit of y has the normal (0, -slope, 1); side
            // turns the whole vector over for the underside.
            const Vec normal = unit({ 0, -side * slope, side });
            const float z = centre.z + lift(row.y) + side * t;
            const float along = 0.5f + 0.5f * row.y / halfLength;
            // Dividing by the deck's half width, not the row's, lets the outline cut the picture
            // instead of squeezing it: at the tips both vertices take the middle of the cell.
            for (float x : { -row.halfWidth, row.halfWidth })
                vertex(joint, { centre.x + x, centre.y + row.y, z }, normal, cell, 0.5f + 0.5f * x / halfWidth, along);
        }
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            const uint16_t a = uint16_t(first + 2 * r);
            // Rows hold two vertices each, so the last two are swapped to walk round the outline.
            // The same order serves both sides because quad() turns it to match the normal.
            quad(a, uint16_t(a + 1), uint16_t(a + 3), uint16_t(a + 2));
        }
    }
    // The edge all round: each side's rows, top and bottom, facing out of
    // the outline.
    for (float side : { 1.0f, -1.0f }) {
        const uint16_t first = uint16_t(m_joints.size());
        for (const Row& row : rows) {
            // The signed distance beyond the disc's centre. It is 0 along the straight part, where
            // the normal is plain x, and with row.halfWidth it gives the direction from the disc's
            // centre on the ends.
            const float past = std::max(0.0f, std::fabs(row.y) - straight) * (row.y > 0 ? 1.0f : -1.0f);
            const Vec normal = unit({ side * row.halfWidth, past, 0 });
            const float z = centre.z + lift(row.y);
            const float along = 0.5f + 0.5f * row.y / halfLength;
            // The rim repeats the outline's points because its normals point sideways, unlike
            // those of the top and bottom.
            for (float edge : { t, -t })
                vertex(joint, { centre.x + side * row.halfWidth, centre.y + row.y, z + edge }, normal, cell,
                       side > 0 ? 1.0f : 0.0f, along);
        }
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            const uint16_t a = uint16_t(first + 2 * r);
            quad(a, uint16_t(a + 2), uint16_t(a + 3), uint16_t(a + 1));
        }
    }
    return *this;
}

ShapeMesh& ShapeMesh::ellipsoid(int joint, Vec centre, Vec radii, int cell, int rings, int segments)
{
    const uint16_t first = uint16_t(m_joints.size());
    for (int r = 0; r <= rings; ++r) {
        // Rings go from the +z pole to the -z pole, so r = 0 and r = rings each collapse to a
        // point.
        const float polar = kPi * float(r) / float(rings);
        // As on the cylinder, the first column is repeated at the end for the texture's seam.
        for (int k = 0; k <= segments; ++k) {
            const float azimuth = 2 * kPi * float(k) / float(segments);
            const Vec direction{ std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                                 std::cos(polar) };
            const Vec position{ centre.x + radii.x * direction.x, centre.y + radii.y * direction.y,
                                centre.z + radii.z * direction.z };
            // The normal leans towards the shorter radii: it follows position / radius², which is
            // direction / radius here. No radius may be 0.
            const Vec normal = unit({ direction.x / radii.x, direction.y / radii.y, direction.z / radii.z });
            vertex(joint, position, normal, cell, float(k) / float(segments), float(r) / float(rings));
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int k = 0; k < segments; ++k) {
            const uint16_t a = uint16_t(first + r * row + k), b = uint16_t(a + row);
            // Next to a pole one triangle of each pair would have no area, so it is skipped. The
            // default 6 rings and 8 segments give 80 triangles.
            if (r > 0)
                triangle(a, b, uint16_t(a + 1));
            if (r < rings - 1)
                triangle(uint16_t(a + 1), b, uint16_t(b + 1));
        }
    }
    return *this;
}

bdae::Geometry ShapeMesh::geometry(const std::string& id) const
{
    bdae::Geometry geometry(id);
    // The order matters: normal = 1 and texCoord0 = 2 below are places in this list.
    geometry.streams = { bdae::floatStream(m_positions), bdae::floatStream(m_normals), bdae::floatStream(m_texCoords) };
    bdae::MeshBuffer buffer;
    buffer.normal = 1;
    buffer.texCoord0 = 2;
    buffer.indices = m_indices;
    // The field is an int16, so a mesh may have at most 32768 vertices.
    buffer.lastVertex = int16_t(vertexCount() - 1);
    float box[6] = { 0, 0, 0, 0, 0, 0 };
    for (size_t v = 0; v < vertexCount(); ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            const float value = m_positions[3 * v + size_t(axis)];
            // The first vertex replaces the zeros, or the box would reach to the origin: x values
            // from 5 to 9 must give 5 and 9, not 0 and 9. Minima fill the first three places and
            // maxima the last three.
            box[axis] = v == 0 ? value : std::min(box[axis], value);
            box[axis + 3] = v == 0 ? value : std::max(box[axis + 3], value);
        }
    }
    std::copy(box, box + 6, buffer.box);
    std::copy(box, box + 6, geometry.box);
    geometry.buffers = { buffer };
    return geometry;
}

// Each joint's box around its shapes, in the joint's own frame (a point at
// its origin when it carries none): the skinned mesh's box follows them.
std::vector<float> ShapeMesh::jointBoxes(const std::vector<Joint>& joints) const
{
    std::vector<float> boxes(6 * joints.size(), 0.0f);
    std::vector<bool> started(joints.size(), false);
    for (size_t v = 0; v < vertexCount(); ++v) {
        const size_t joint = m_joints[v];
        // A vertex whose joint is not in the list adds to no box.
        if (joint >= joints.size())
            continue;
        const float bind[3] = { joints[joint].bindPosition.x, joints[joint].bindPosition.y,
                                joints[joint].bindPosition.z };
        float* box = &boxes[6 * joint];
        for (int axis = 0; axis < 3; ++axis) {
            // Subtracting the position is enough, as a bind pose here has no rotation or scale: a
            // vertex at z = 107 on a joint at z = 100 counts as 7.
            const float value = m_positions[3 * v + size_t(axis)] - bind[axis];
            box[axis] = started[joint] ? std::min(box[axis], value) : value;
            box[axis + 3] = started[joint] ? std::max(box[axis + 3], value) : value;
        }
        // Set only after the loop, so that the first vertex starts the range on all three axes.
        started[joint] = true;
    }
    return boxes;
}

bdae::Controller ShapeMesh::skin(const std::string& id, const std::string& source,
                                 const std::vector<Joint>& joints) const
{
    bdae::Controller skin(id, 0);
    skin.source = source;
    // The joint numbers given to the shapes are places in this list, so its order must match them.
    for (const Joint& joint : joints) {
        skin.joints.push_back(joint.scopeId);
        // The inverse of the joint's bind pose: a move back to the origin.
        const Vec p = joint.bindPosition;
        skin.inverseBindMatrices.insert(skin.inverseBindMatrices.end(),
                                        { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1 });
    }
    skin.jointBoxes = jointBoxes(joints);
    skin.skinWeights = { 1 };
    skin.influenceCounts.assign(m_joints.size(), 1);
    // Each vertex has one influence, a pair of joint number and place in skinWeights; all of them
    // share the single weight 1 at place 0.
    for (uint16_t joint : m_joints)
        skin.influences.insert(skin.influences.end(), { joint, 0 });
    return skin;
}

} // namespace packkit
