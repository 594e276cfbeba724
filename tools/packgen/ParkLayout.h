#pragma once
// The skate park as one table of pieces, from which the level-scene family
// writes both what is drawn (the batch scene) and what is solid (the
// collision scene), and the grind rails of the information scene: a piece
// drawn is a piece ridden, and a rail lies on the bar drawn for it.
//
// Z is up; the park spans +-2000 around the origin. Each piece's shapes and
// rails are in its own frame, which sits at `at`.

#include "packkit/WorldSceneWriter.h"

#include <string>
#include <vector>

namespace park_layout {

using Scene = packkit::WorldSceneWriter;
using Point = Scene::Point;

// What a piece is made of: its colour when drawn.
enum class Finish
{
    Ground,
    Concrete,
    Wood,
    Metal,
    Paint,
    Grass,
    Asphalt,
    Water,
    // A lamp post's bare grey steel, and its lamp's lit glass.
    Steel,
    Lamp,
};

// A grind rail (or a coping, "LIP"): a line through the points, drawn and
// solid as a metal bar whose top runs along it; with posts, a post under
// each point down to the piece's floor.
struct Rail
{
    std::string name;
    std::vector<Point> points;
    std::vector<std::string> properties; // the information scene's lines
    bool posts = false;
};

struct Piece
{
    std::string name;
    Point at;
    std::vector<std::string> surface; // the collision node's lines ("P=" tags)
    Finish finish;
    std::vector<Scene::Buffer> shape;
    std::vector<Rail> rails;
    // Drawn as `shape` near and as its top quad far, switching by distance.
    bool farTop = false;
};

// Where the skater starts, facing +y, and where the HUD map's teleport
// ("SpawnPoint_01_Position") puts him.
constexpr Point kStart = { 0.0f, -1000.0f, 10.0f };
constexpr Point kTeleportSpawn = { -800.0f, 0.0f, 10.0f };

// A square of ground walled all round.
struct Yard
{
    Point middle; // of its ground
    float half; // of its side
};
constexpr Yard kPark = { { 0, 0, 0 }, 2000 };
// Far off the park, the lot the tutorial's end puts the skater in: at its
// middle, on its ground, with the heading he had. Five seconds' pushing
// from there, in any heading, ends short of its walls and of the zone of
// its gate, which faces the park.
constexpr Yard kLot = { { -11400, 2290, -48 }, 1700 };
// How far the ground seen through the lot's gate reaches out from it.
constexpr float kBeyondTheLot = 1000.0f;

// Every piece of the park, in drawing order (the ground first).
const std::vector<Piece>& Pieces();

// The piece of that name; null when the park has none.
const Piece* FindPiece(const std::string& name);

// An opening in a yard's wall, kOpeningWidth wide, and the zone in front
// of it that catches a skater riding in: two mouths of a tunnel behind the
// park's east wall, each bringing the skater out of the other at its speed
// ("donotstop"), a way out through the park's west wall, which puts the
// skater back at the start, and the lot's gate, which brings him out in
// front of that way out, riding into the park at his speed.
struct Opening
{
    std::string wall; // the wall it is cut in
    float at; // its middle along the wall, in the world's frame
    std::string zone; // the zone's name
    std::string warpTo; // the point of the level the zone puts the skater at
    bool keepsSpeed; // "donotstop"
};
constexpr float kOpeningWidth = 300.0f;
const std::vector<Opening>& Openings();
// The point `inside` units into its yard from the middle of the opening,
// on the ground, and the skater's heading that faces into the yard from
// there (degrees h: forward is (sin h, cos h)).
Point InFrontOf(const Opening& opening, float inside);
float HeadingInto(const Opening& opening);

// The bars (and posts) drawn and solid for a piece's rails.
std::vector<Scene::Buffer> RailBars(const Piece& piece);

// The triangles of a buffer, each with vertices of its own, mapped with a
// texture that repeats every `repeat` units on the plane the triangle
// faces most (x-y, x-z or y-z).
Scene::Buffer Textured(const Scene::Buffer& buffer, float repeat);

} // namespace park_layout
