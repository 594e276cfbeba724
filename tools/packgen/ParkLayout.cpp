#include "ParkLayout.h"

#include "CareerLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace park_layout {

namespace {

using Buffer = Scene::Buffer;

Point Plus(const Point& a, const Point& b)
{
    return { a[0] + b[0], a[1] + b[1], a[2] + b[2] };
}

Point Minus(const Point& a, const Point& b)
{
    return { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
}

Point Times(const Point& a, float k)
{
    return { a[0] * k, a[1] * k, a[2] * k };
}

Point Cross(const Point& a, const Point& b)
{
    return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
}

float Length(const Point& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

Point Unit(const Point& a)
{
    return Times(a, 1.0f / Length(a));
}

// Adds the triangle of the buffer's vertices a, b, c unless it has no area.
void AddTriangle(Buffer& buffer, uint16_t a, uint16_t b, uint16_t c)
{
    const auto vertex = [&buffer](uint16_t i) {
        const float* p = &buffer.positions[3 * i];
        return Point{ p[0], p[1], p[2] };
    };
    if (Length(Cross(Minus(vertex(b), vertex(a)), Minus(vertex(c), vertex(a)))) < 1e-3f)
        return;
    buffer.indices.insert(buffer.indices.end(), { a, b, c });
}

uint16_t AddVertex(Buffer& buffer, const Point& p)
{
    buffer.positions.insert(buffer.positions.end(), p.begin(), p.end());
    return uint16_t(buffer.positions.size() / 3 - 1);
}

// Six faces over eight corners numbered as a box's (bit 0 the far x, bit 1
// the far y, bit 2 the top), wound outwards while the corners keep the
// box's handedness; where corners meet, the triangles of no area are left
// out (a wedge).
Buffer Hexahedron(const Point (&corners)[8])
{
    static const uint16_t kFaces[6][4] = { { 1, 3, 7, 5 }, { 0, 4, 6, 2 }, { 2, 6, 7, 3 },
                                           { 0, 1, 5, 4 }, { 4, 5, 7, 6 }, { 0, 2, 3, 1 } };
    Buffer solid;
    for (const auto& face : kFaces) {
        uint16_t v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = AddVertex(solid, corners[face[k]]);
        AddTriangle(solid, v[0], v[1], v[2]);
        AddTriangle(solid, v[0], v[2], v[3]);
    }
    return solid;
}

// A wedge over the rectangle (x0, y0) to (x1, y1), rising from 0 at x0 to
// `height` at x1 (falling when x1 < x0).
Buffer Wedge(float x0, float y0, float x1, float y1, float height)
{
    const float low = std::min(x0, x1), high = std::max(x0, x1);
    const float zLow = x0 < x1 ? 0.0f : height, zHigh = x0 < x1 ? height : 0.0f;
    return Hexahedron({ { low, y0, 0 },
                        { high, y0, 0 },
                        { low, y1, 0 },
                        { high, y1, 0 },
                        { low, y0, zLow },
                        { high, y0, zHigh },
                        { low, y1, zLow },
                        { high, y1, zHigh } });
}

// A square bar of `width` from a to b whose top runs along the line.
Buffer Beam(const Point& a, const Point& b, float width)
{
    const Point along = Unit(Minus(b, a));
    const bool upright = std::fabs(along[2]) > 0.99f;
    const Point side = Unit(Cross(upright ? Point{ 1, 0, 0 } : Point{ 0, 0, 1 }, along));
    const Point up = Cross(along, side);
    Point corners[8];
    for (int i = 0; i < 8; ++i) {
        const Point end = (i & 1) ? b : a;
        const Point across = Times(side, (i & 2) ? width / 2 : -width / 2);
        const Point down = Times(up, (i & 4) ? 0.0f : -width);
        corners[i] = Plus(Plus(end, across), down);
    }
    return Hexahedron(corners);
}

// A quarter pipe of `radius` across y from -half to half, rising towards +x
// in eight strips from the floor at x = 0 to the vertical at x = radius;
// behind it a deck of `deck` at the top, and its two sides filled.
std::vector<Buffer> QuarterPipe(float radius, float half, float deck)
{
    constexpr int kStrips = 8;
    Buffer curve, sides;
    const uint16_t nearCorner = AddVertex(sides, { radius, -half, 0 });
    const uint16_t farCorner = AddVertex(sides, { radius, half, 0 });
    for (int i = 0; i <= kStrips; ++i) {
        const float angle = float(M_PI / 2) * float(i) / float(kStrips);
        const float x = radius * std::sin(angle);
        const float z = radius * (1.0f - std::cos(angle));
        const uint16_t a = AddVertex(curve, { x, -half, z });
        AddVertex(curve, { x, half, z });
        const uint16_t nearSide = AddVertex(sides, { x, -half, z });
        AddVertex(sides, { x, half, z });
        if (i == 0)
            continue;
        AddTriangle(curve, uint16_t(a - 2), a, uint16_t(a + 1));
        AddTriangle(curve, uint16_t(a - 2), uint16_t(a + 1), uint16_t(a - 1));
        AddTriangle(sides, nearCorner, nearSide, uint16_t(nearSide - 2));
        AddTriangle(sides, farCorner, uint16_t(nearSide - 1), uint16_t(nearSide + 1));
    }
    return { curve, sides, Scene::Box({ radius, -half, 0 }, { radius + deck, half, radius }) };
}

// The buffer turned by `quarters` quarter turns about z, then moved by `by`.
Buffer Placed(Buffer buffer, int quarters, const Point& by)
{
    for (size_t i = 0; i + 2 < buffer.positions.size(); i += 3) {
        float& x = buffer.positions[i];
        float& y = buffer.positions[i + 1];
        for (int q = 0; q < quarters; ++q) {
            const float turned = -y;
            y = x;
            x = turned;
        }
        x += by[0], y += by[1], buffer.positions[i + 2] += by[2];
    }
    return buffer;
}

// The buffers turned a quarter turn about z: what rose towards +x rises
// towards +y.
std::vector<Buffer> Turned(const std::vector<Buffer>& buffers)
{
    std::vector<Buffer> turned;
    for (const Buffer& buffer : buffers)
        turned.push_back(Placed(buffer, 1, {}));
    return turned;
}

// A point turned about z so that +y points along (x, y) = (s, c), a unit
// vector.
Point Yawed(const Point& p, float s, float c)
{
    return { c * p[0] + s * p[1], c * p[1] - s * p[0], p[2] };
}

// The buffers turned about z as `Yawed` turns a point.
std::vector<Buffer> Yawed(std::vector<Buffer> buffers, float s, float c)
{
    for (Buffer& buffer : buffers)
        for (size_t i = 0; i + 2 < buffer.positions.size(); i += 3) {
            const Point turned = Yawed({ buffer.positions[i], buffer.positions[i + 1], buffer.positions[i + 2] }, s, c);
            std::copy(turned.begin(), turned.end(), buffer.positions.begin() + long(i));
        }
    return buffers;
}

// A square bowl, its floor `floor` across, walled by four quarter pipes
// facing in from the floor's edges.
std::vector<Buffer> Bowl(float floor, float radius)
{
    std::vector<Buffer> bowl;
    for (int quarters = 0; quarters < 4; ++quarters)
        for (const Buffer& wall : QuarterPipe(radius, floor / 2, 40))
            bowl.push_back(Placed(Placed(wall, 0, { floor / 2, 0, 0 }), quarters, {}));
    return bowl;
}

// Steps of `depth` and `rise` climbing towards +x across y from -half to
// half, each reaching back under the landing of `landing` at the top.
std::vector<Buffer> Stairs(int steps, float depth, float rise, float half, float landing)
{
    std::vector<Buffer> stairs;
    const float end = float(steps) * depth + landing;
    for (int i = 0; i < steps; ++i)
        stairs.push_back(Scene::Box({ float(i) * depth, -half, 0 }, { end, half, float(i + 1) * rise }));
    return stairs;
}

const std::vector<std::string> kMetalRail = { "GRIND", "METAL" };

constexpr float kWallThickness = 40;

// A low wooden box on the line from the start to the career's NPC, a flat
// bar along the middle of its top: ridden up from the start with B held it
// is a grind on the way to the NPC (which a met NPC waits for before it is
// met again), and rolling off its end leads into the NPC's zone.
Piece GrindBox()
{
    // Its wedges fall gently enough (under 15 degrees) that rolling off
    // it gains no speed level on the way into the NPC's zone.
    constexpr float kWedge = 120, kTop = 140, kHalfWidth = 50, kHeight = 30;
    // The bar's top stands a little above the box's, as the funbox's does:
    // in sight, and low enough that a skater riding over it rolls on.
    constexpr float kBarRise = 4;
    // Flat ground between the box's end and the NPC's zone.
    constexpr float kBeforeZone = 40;
    const float dx = career_layout::kNpcX - kStart[0], dy = career_layout::kNpcY - kStart[1];
    const float toNpc = std::hypot(dx, dy);
    const float s = dx / toNpc, c = dy / toNpc;
    // The line meets the edge of the square zone around the NPC here.
    const float toZone = toNpc - career_layout::kNpcReach / std::max(std::fabs(s), std::fabs(c));
    const float middle = toZone - kBeforeZone - kWedge - kTop / 2;
    const Point at = { kStart[0] + s * middle, kStart[1] + c * middle, 0 };
    const float top = kTop / 2, end = top + kWedge;
    const std::vector<Buffer> shape = Turned({ Wedge(-end, -kHalfWidth, -top, kHalfWidth, kHeight),
                                               Scene::Box({ -top, -kHalfWidth, 0 }, { top, kHalfWidth, kHeight }),
                                               Wedge(end, -kHalfWidth, top, kHalfWidth, kHeight) });
    const Rail rail = { "grindbox_rail",
                        { Yawed({ 0, -top, kHeight + kBarRise }, s, c), Yawed({ 0, top, kHeight + kBarRise }, s, c) },
                        kMetalRail };
    return { "grindbox", at, { "P=10" }, Finish::Wood, Yawed(shape, s, c), { rail } };
}

// The yard a point lies in: the one whose square holds it.
const Yard& YardOf(const Point& p)
{
    const auto holds = [&p](const Yard& yard) {
        return std::fabs(p[0] - yard.middle[0]) <= yard.half && std::fabs(p[1] - yard.middle[1]) <= yard.half;
    };
    return holds(kLot) ? kLot : kPark;
}

// How far a wall's place sits out from the middle of its yard.
Point OutOfYard(const Point& wallAt)
{
    return Minus(wallAt, YardOf(wallAt).middle);
}

// Which axis a wall runs along: the one its place does not sit out on.
int AlongAxis(const Point& wallAt)
{
    const Point out = OutOfYard(wallAt);
    return std::fabs(out[0]) > std::fabs(out[1]) ? 1 : 0;
}

// A wall's box, `half` its half extents, with its openings cut out: the
// pieces between them.
std::vector<Buffer> WallBoxes(const std::string& name, const Point& at, const Point& half)
{
    const int along = AlongAxis(at);
    Point low = { -half[0], -half[1], 0 };
    std::vector<Buffer> boxes;
    for (const Opening& opening : Openings()) {
        if (opening.wall != name)
            continue;
        Point end = half;
        end[along] = opening.at - at[along] - kOpeningWidth / 2;
        boxes.push_back(Scene::Box(low, end));
        low[along] = end[along] + kOpeningWidth;
    }
    boxes.push_back(Scene::Box(low, half));
    return boxes;
}

using Surface = std::vector<std::string>;

// The four walls round a yard, 40 thick and 190 high, each named `prefix`
// and its side: the east and west ones along the yard's whole side, the
// north and south ones between them. The east one's surface is `east`,
// the others' `others`.
void AddWalls(std::vector<Piece>& pieces, const Yard& yard, const std::string& prefix, const Surface& east,
              const Surface& others)
{
    constexpr float kHeight = 190;
    const float out = yard.half - kWallThickness / 2;
    const struct
    {
        const char* side;
        Point offset;
        Point half;
    } walls[] = {
        { "east", { out, 0, 0 }, { kWallThickness / 2, yard.half, kHeight } },
        { "west", { -out, 0, 0 }, { kWallThickness / 2, yard.half, kHeight } },
        { "north", { 0, out, 0 }, { yard.half - kWallThickness, kWallThickness / 2, kHeight } },
        { "south", { 0, -out, 0 }, { yard.half - kWallThickness, kWallThickness / 2, kHeight } },
    };
    for (const auto& wall : walls) {
        const std::string name = prefix + wall.side;
        const Point at = Plus(yard.middle, wall.offset);
        pieces.push_back(
            { name, at, wall.offset[0] > 0 ? east : others, Finish::Paint, WallBoxes(name, at, wall.half), {} });
    }
}

// Rails along the park's walls, in the ground's frame: whichever way a
// skater rides, he comes to one, and with B held he grinds it before he
// meets the wall. They stand far enough out that a skater the wall has
// turned rides along between the two, clear of the rail, so that a manual
// by a wall stays a manual. Each side's run stops short of its openings
// and is cut into rails short enough that a grind rides off one's end
// while its balance is still easy; ridden on, the next takes over.
std::vector<Rail> WallRails()
{
    // The bar stands as high above the ground as the funbox's above its top.
    constexpr float kOut = 160, kHeight = 4, kLongest = 400, kClear = 50;
    const float line = kPark.half - kWallThickness - kOut;
    const struct
    {
        const char* wall;
        int along; // the axis the wall runs along
        float across; // where the rail stands on the other
    } sides[] = {
        { "wall_east", 1, line }, { "wall_west", 1, -line }, { "wall_north", 0, line }, { "wall_south", 0, -line }
    };
    std::vector<Rail> rails;
    for (const auto& side : sides) {
        std::vector<std::pair<float, float>> runs = { { -line, line } };
        for (const Opening& opening : Openings()) {
            if (opening.wall != side.wall)
                continue;
            const float half = kOpeningWidth / 2 + kClear;
            runs.back().second = opening.at - half;
            runs.push_back({ opening.at + half, line });
        }
        int number = 0;
        for (const auto& run : runs) {
            const int count = int(std::ceil((run.second - run.first) / kLongest));
            const float length = (run.second - run.first) / float(count);
            for (int i = 0; i < count; ++i) {
                Point a = { 0, 0, kHeight }, b = a;
                a[side.along] = run.first + length * float(i);
                b[side.along] = a[side.along] + length;
                a[1 - side.along] = b[1 - side.along] = side.across;
                rails.push_back({ std::string(side.wall) + "_rail_" + std::to_string(++number), { a, b }, kMetalRail });
            }
        }
    }
    return rails;
}

// Arrows painted along the lot's road, `perSide` to each side of its
// middle, each pointing east to the gate: one every 400 units, the nearest
// 200 off the middle, so that none lies under the skater's feet there.
Buffer GateArrows(int perSide)
{
    constexpr float kSpacing = 400, kTail = 100, kTip = 140, kHalfWidth = 90;
    Buffer arrows;
    for (int i = -perSide; i < perSide; ++i) {
        const float x = kSpacing * (float(i) + 0.5f);
        const uint16_t tail = AddVertex(arrows, { x - kTail, -kHalfWidth, 0 });
        const uint16_t tip = AddVertex(arrows, { x + kTip, 0, 0 });
        AddTriangle(arrows, tail, tip, AddVertex(arrows, { x - kTail, kHalfWidth, 0 }));
    }
    return arrows;
}

// The lot: concrete, walled all round, crossed by an asphalt road through
// its middle from its west wall to its gate, beyond which the road runs on
// between grass, so that the gate shows ground beyond it. Wherever the
// skater faces at the middle, the road crosses his view, and its arrows
// say which way the gate lies.
void AddLot(std::vector<Piece>& pieces)
{
    const float half = kLot.half, road = kOpeningWidth / 2, beyond = half + kBeyondTheLot;
    const Surface ground = { "P=0" };
    pieces.push_back({ "lot",
                       kLot.middle,
                       ground,
                       Finish::Concrete,
                       { Scene::Quad(-half, -half, half, -road, 0), Scene::Quad(-half, road, half, half, 0) },
                       {} });
    pieces.push_back(
        { "lot_road", kLot.middle, ground, Finish::Asphalt, { Scene::Quad(-half, -road, beyond, road, 0) }, {} });
    // Painted on the road as the park's grass lies on its ground.
    pieces.push_back({ "lot_arrows", Plus(kLot.middle, { 0, 0, 1 }), ground, Finish::Paint, { GateArrows(4) }, {} });
    pieces.push_back({ "lot_verge",
                       kLot.middle,
                       ground,
                       Finish::Grass,
                       { Scene::Quad(half, -half, beyond, -road, 0), Scene::Quad(half, road, beyond, half, 0) },
                       {} });
    // Turned off like the park's east wall, on the ground as in the air.
    AddWalls(pieces, kLot, "lot_wall_", Surface{ "P=20" }, Surface{ "P=20" });
}

std::vector<Piece> Layout()
{
    using S = Surface;
    std::vector<Piece> pieces;
    pieces.push_back(
        { "ground", {}, S{ "P=0" }, Finish::Ground, { Scene::Quad(-2000, -2000, 2000, 2000, 0) }, WallRails() });
    // Walls all round: a skater turns off them on the ground and falls off
    // them in the air, but rides along the east one.
    AddWalls(pieces, kPark, "wall_", S{ "P=20" }, S{ "P=20", "NOT_RIDEABLE" });
    // The start's run goes along +y from (0, -1000): over a funbox whose
    // rail runs along the run, then up a quarter pipe, its coping a lip.
    pieces.push_back({ "funbox",
                       { -96, -400, 0 },
                       S{ "P=10" },
                       Finish::Concrete,
                       Turned({ Wedge(-350, -100, -200, 100, 50), Scene::Box({ -200, -100, 0 }, { 200, 100, 50 }),
                                Wedge(350, -100, 200, 100, 50) }),
                       { { "funbox_rail", { { 96, -200, 54 }, { 96, 200, 54 } }, kMetalRail } } });
    pieces.push_back({ "quarterpipe",
                       { 0, 600, 0 },
                       S{ "P=1" },
                       Finish::Concrete,
                       Turned(QuarterPipe(300, 300, 100)),
                       { { "pipe_coping", { { -300, 300, 304 }, { 300, 300, 304 } }, { "LIP", "METAL" } } } });
    pieces.push_back(GrindBox());
    pieces.push_back({ "ledge",
                       { -600, -400, 0 },
                       S{ "P=18" },
                       Finish::Concrete,
                       { Scene::Box({ -300, -20, 0 }, { 300, 20, 40 }) },
                       { { "ledge_rail", { { -300, 0, 44 }, { 300, 0, 44 } }, { "GRIND", "METAL", "grind=1" } } } });
    for (const auto& bench :
         { std::make_pair("bench_a", Point{ -300, -1300, 0 }), std::make_pair("bench_b", Point{ 300, 1200, 0 }) })
        pieces.push_back(
            { bench.first,
              bench.second,
              S{ "P=0" },
              Finish::Wood,
              { Scene::Box({ -100, -25, 0 }, { 100, 25, 45 }) },
              { { std::string(bench.first) + "_rail", { { -100, 21, 49 }, { 100, 21, 49 } }, kMetalRail } },
              true });
    pieces.push_back({ "stairs",
                       { -1400, 300, 0 },
                       S{ "P=0" },
                       Finish::Concrete,
                       Stairs(4, 60, 25, 150, 200),
                       { { "stairs_handrail", { { -40, 170, 60 }, { 240, 170, 160 } }, kMetalRail, true } } });
    pieces.push_back({ "bowl", { 900, 900, 0 }, S{ "P=0" }, Finish::Concrete, Bowl(400, 150), {} });
    // Grass, respawn ground, a street beside a raised sidewalk, and water
    // inside the spawn zone: a fall into it respawns the skater.
    pieces.push_back(
        { "grass", { -1200, 900, 1 }, S{ "P=23" }, Finish::Grass, { Scene::Quad(-300, -300, 300, 300, 0) }, {} });
    pieces.push_back({ "safeground",
                       { -1200, -1300, 1 },
                       S{ "P=17" },
                       Finish::Asphalt,
                       { Scene::Quad(-400, -400, 400, 400, 0) },
                       {} });
    pieces.push_back(
        { "street", { 500, -1750, 1 }, S{ "P=18" }, Finish::Asphalt, { Scene::Quad(-500, -200, 500, 200, 0) }, {} });
    pieces.push_back({ "sidewalk",
                       { 500, -1450, 0 },
                       S{ "P=0", "P=19" },
                       Finish::Concrete,
                       { Scene::Box({ -500, -100, 0 }, { 500, 100, 12 }) },
                       {} });
    pieces.push_back(
        { "pool", { -1500, 1500, 2 }, S{ "P=22" }, Finish::Water, { Scene::Quad(-200, -200, 200, 200, 0) }, {} });
    AddLot(pieces);
    return pieces;
}

} // namespace

const std::vector<Piece>& Pieces()
{
    static const std::vector<Piece> pieces = Layout();
    return pieces;
}

const Piece* FindPiece(const std::string& name)
{
    for (const Piece& piece : Pieces())
        if (piece.name == name)
            return &piece;
    return nullptr;
}

const std::vector<Opening>& Openings()
{
    // In order along each wall.
    static const std::vector<Opening> openings = {
        { "wall_east", -1000, "tunnel_south", "tunnel_north_exit", true },
        { "wall_east", 1500, "tunnel_north", "tunnel_south_exit", true },
        { "wall_west", -1000, "warp_start", "start_01", false },
        { "lot_wall_east", kLot.middle[1], "lot_gate", "warp_start_exit", true },
    };
    return openings;
}

Point InFrontOf(const Opening& opening, float inside)
{
    // The walls are made before their openings are asked for.
    const Point& wall = FindPiece(opening.wall)->at;
    const int along = AlongAxis(wall), across = 1 - along;
    Point point = { 0, 0, wall[2] };
    point[along] = opening.at;
    point[across] = wall[across] - std::copysign(inside, OutOfYard(wall)[across]);
    return point;
}

float HeadingInto(const Opening& opening)
{
    const Point out = OutOfYard(FindPiece(opening.wall)->at);
    return std::atan2(-out[0], -out[1]) * 180.0f / 3.14159265f;
}

std::vector<Scene::Buffer> RailBars(const Piece& piece)
{
    constexpr float kBarWidth = 8.0f;
    std::vector<Scene::Buffer> bars;
    for (const Rail& rail : piece.rails) {
        for (size_t i = 0; i + 1 < rail.points.size(); ++i)
            bars.push_back(Beam(rail.points[i], rail.points[i + 1], kBarWidth));
        if (!rail.posts)
            continue;
        for (const Point& top : rail.points)
            bars.push_back(Scene::Box({ top[0] - kBarWidth / 2, top[1] - kBarWidth / 2, 0 },
                                      { top[0] + kBarWidth / 2, top[1] + kBarWidth / 2, top[2] - kBarWidth }));
    }
    return bars;
}

Scene::Buffer Textured(const Scene::Buffer& buffer, float repeat)
{
    Buffer textured;
    const auto vertex = [&buffer](uint16_t i) {
        const float* p = &buffer.positions[3 * i];
        return Point{ p[0], p[1], p[2] };
    };
    for (size_t t = 0; t + 2 < buffer.indices.size(); t += 3) {
        const Point corners[3] = { vertex(buffer.indices[t]), vertex(buffer.indices[t + 1]),
                                   vertex(buffer.indices[t + 2]) };
        const Point normal = Cross(Minus(corners[1], corners[0]), Minus(corners[2], corners[0]));
        // The axis the triangle faces most is left out of its mapping.
        int facing = 2;
        for (int k = 0; k < 2; ++k)
            if (std::fabs(normal[k]) > std::fabs(normal[facing]))
                facing = k;
        const int u = facing == 0 ? 1 : 0, v = facing == 2 ? 1 : 2;
        for (const Point& corner : corners) {
            textured.indices.push_back(AddVertex(textured, corner));
            textured.texCoords.insert(textured.texCoords.end(), { corner[u] / repeat, corner[v] / repeat });
        }
    }
    return textured;
}

} // namespace park_layout
