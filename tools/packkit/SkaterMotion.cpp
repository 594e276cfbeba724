#include "packkit/SkaterMotion.h"

#include <cmath>
#include <cstring>
#include <map>

namespace packkit {

namespace {

using F = SkaterFigure;

constexpr float kMotionPi = 3.14159265f;
constexpr int32_t kGapMs = 10;
constexpr float kThigh = 42; // hip to knee
constexpr float kCalf = 39; // knee to ankle

// Degrees about x, y and z, turned in that order in the parent's frame.
struct Turn
{
    float x = 0, y = 0, z = 0;
};

struct Pose
{
    Turn joint[F::kJointCount];
    float pelvis[3] = { 0, 0, 0 }; // from its bind place
    float chest = 1; // the spine's scale
    float board[3] = { 0, 0, 0 };
    Turn boardTurn;
};

struct Key
{
    float at; // 0 to 1 of the clip
    Pose pose;
};
using Motion = std::vector<Key>;

float radians(float degrees)
{
    return degrees * kMotionPi / 180.0f;
}

// A leg's thigh swung forward (towards +x) and its knee bent, the foot kept
// flat; where the foot went from its rest place (x, z).
void bendLeg(Pose& pose, F::JointIndex thigh, float swing, float knee, float* moved = nullptr)
{
    pose.joint[thigh].y = -swing;
    pose.joint[thigh + 1].y = knee;
    pose.joint[thigh + 2].y = swing - knee;
    if (moved) {
        moved[0] = kThigh * std::sin(radians(swing)) + kCalf * std::sin(radians(swing - knee));
        moved[1] = kThigh + kCalf - kThigh * std::cos(radians(swing)) - kCalf * std::cos(radians(swing - knee));
    }
}

// Both knees bent by `depth` degrees, the feet staying on the deck.
Pose Crouch(float depth, float lean = 0.4f)
{
    Pose pose;
    float moved[2];
    bendLeg(pose, F::kLThigh, depth, 2 * depth, moved);
    bendLeg(pose, F::kRThigh, depth, 2 * depth);
    pose.pelvis[0] = -moved[0];
    pose.pelvis[2] = -moved[1];
    pose.joint[F::kSpine].y = lean * depth;
    pose.joint[F::kHead].y = -0.3f * lean * depth;
    return pose;
}

// Knees pulled up in the air: the board comes up with the feet.
Pose Tuck(float swing, float knee)
{
    Pose pose;
    float moved[2];
    bendLeg(pose, F::kLThigh, swing, knee, moved);
    bendLeg(pose, F::kRThigh, swing, knee);
    pose.board[0] = moved[0];
    pose.board[2] = moved[1];
    pose.joint[F::kSpine].y = 0.3f * swing;
    return pose;
}

Pose& ArmsOut(Pose& pose, float degrees, float elbow = 20)
{
    pose.joint[F::kLUpperArm].x = degrees;
    pose.joint[F::kRUpperArm].x = -degrees;
    pose.joint[F::kLForearm].y = -elbow;
    pose.joint[F::kRForearm].y = -elbow;
    return pose;
}

Pose& Lean(Pose& pose, float towardsToes, float sideways = 0)
{
    pose.joint[F::kSpine].y += towardsToes;
    pose.joint[F::kSpine].x += sideways;
    return pose;
}

Pose Riding(float depth, float arms)
{
    Pose pose = Crouch(depth);
    return ArmsOut(pose, arms);
}

// A skater rides on bent knees (52 degrees), never straight-legged.
constexpr float kStanceDepth = 26;

Pose Stance()
{
    return Riding(kStanceDepth, 15);
}

Motion Idle()
{
    Pose breathe = Riding(kStanceDepth - 2, 12);
    breathe.chest = 1.04f;
    breathe.joint[F::kHead].z = 6;
    return { { 0, Stance() }, { 0.5f, breathe }, { 1, Stance() } };
}

Motion RollMotion()
{
    Pose low = Riding(kStanceDepth + 6, 18);
    Lean(low, 6);
    return { { 0, Stance() }, { 0.5f, low }, { 1, Stance() } };
}

Motion RollFast()
{
    Pose tucked = Riding(kStanceDepth + 10, 25);
    Lean(tucked, 10);
    Pose lower = tucked;
    lower.joint[F::kLUpperArm].x += 6;
    return { { 0, tucked }, { 0.5f, lower }, { 1, tucked } };
}

// The back foot steps off the deck to the ground and kicks back.
Motion Push()
{
    const auto step = [](float kick, float drop) {
        Pose pose = Crouch(22);
        ArmsOut(pose, 15, 30);
        bendLeg(pose, F::kRThigh, 0, 0);
        pose.joint[F::kRThigh].x = -kick;
        pose.pelvis[2] -= drop;
        pose.joint[F::kLUpperArm].y = kick;
        pose.joint[F::kRUpperArm].y = -kick;
        return pose;
    };
    return { { 0, Stance() }, { 0.25f, step(5, 4) }, { 0.55f, step(30, 6) }, { 1, Stance() } };
}

Motion Carve(float side)
{
    Pose leaning = Riding(18, 25);
    Lean(leaning, 0, 14 * side);
    leaning.boardTurn.y = 8 * side;
    return { { 0, Stance() }, { 0.4f, leaning }, { 0.7f, leaning }, { 1, Stance() } };
}

Motion CarveLeft()
{
    return Carve(1);
}

Motion CarveRight()
{
    return Carve(-1);
}

Motion TurnOnTheSpot()
{
    Pose twisted = Riding(20, 30);
    twisted.joint[F::kSpine].z = 35;
    twisted.boardTurn.z = 25;
    return { { 0, Stance() }, { 0.5f, twisted }, { 1, Stance() } };
}

// Crouch, snap the tail (board nose up), knees up into the air.
Motion Ollie()
{
    Pose pop = Tuck(35, 60);
    ArmsOut(pop, 35);
    pop.boardTurn.x = 22;
    Pose level = Tuck(55, 100);
    ArmsOut(level, 45);
    return { { 0, Stance() }, { 0.3f, Riding(50, 20) }, { 0.55f, pop }, { 1, level } };
}

// In the air: knees tucked, the back hand grabbing the deck's toe edge.
Motion Air()
{
    Pose grab = Tuck(65, 115);
    ArmsOut(grab, 40);
    grab.joint[F::kRUpperArm].y = -55;
    grab.joint[F::kRUpperArm].x = -10;
    grab.joint[F::kRForearm].y = -30;
    grab.joint[F::kSpine].y += 20;
    Pose hold = grab;
    hold.boardTurn.y = 10;
    return { { 0, grab }, { 0.5f, hold }, { 1, grab } };
}

// Legs stretch down to meet the ground.
Motion Descend()
{
    Pose reach = Tuck(25, 40);
    ArmsOut(reach, 35);
    Pose tucked = Tuck(55, 100);
    ArmsOut(tucked, 45);
    return { { 0, tucked }, { 1, reach } };
}

// The knees take the landing, then the skater stands up again.
Motion Land()
{
    Pose absorb = Riding(50, 30);
    Lean(absorb, 10);
    return { { 0, Riding(kStanceDepth + 8, 30) }, { 0.3f, absorb }, { 1, Stance() } };
}

Pose OnRail(float boardYaw, float pitch)
{
    Pose pose = Riding(28, 45);
    pose.boardTurn.z = boardYaw;
    pose.boardTurn.x = pitch;
    pose.joint[F::kPelvis].z = boardYaw * 0.5f;
    pose.joint[F::kSpine].z = -boardYaw * 0.3f;
    return pose;
}

Motion Balance(float boardYaw, float pitch)
{
    Pose left = OnRail(boardYaw, pitch), right = OnRail(boardYaw, pitch);
    Lean(left, 0, 8);
    left.joint[F::kLUpperArm].x += 15;
    Lean(right, 0, -8);
    right.joint[F::kRUpperArm].x -= 15;
    return { { 0, OnRail(boardYaw, pitch) }, { 0.3f, left }, { 0.7f, right }, { 1, OnRail(boardYaw, pitch) } };
}

Motion Grind()
{
    return Balance(0, 0);
}

Motion Slide()
{
    return Balance(80, 0);
}

Motion NoseGrind()
{
    return Balance(0, -14);
}

Motion TailGrind()
{
    return Balance(0, 14);
}

// From the air onto the rail: the knees take the lock-on.
Motion LockOn()
{
    Pose tucked = Tuck(45, 80);
    ArmsOut(tucked, 40);
    Pose locked = OnRail(0, 0);
    Lean(locked, 8);
    return { { 0, tucked }, { 0.4f, locked }, { 1, OnRail(0, 0) } };
}

// Off the rail: crouch and pop.
Motion PopOff()
{
    Pose pop = Tuck(40, 70);
    ArmsOut(pop, 40);
    pop.boardTurn.x = 18;
    return { { 0, OnRail(0, 0) }, { 0.4f, Riding(40, 35) }, { 1, pop } };
}

Motion Prepare()
{
    return { { 0, Riding(kStanceDepth + 4, 30) }, { 1, Riding(50, 35) } };
}

Motion Manual(float pitch)
{
    Pose back = Riding(14, 55);
    back.boardTurn.x = pitch;
    back.board[2] = 6;
    Lean(back, pitch > 0 ? -12 : 12);
    Pose sway = back;
    Lean(sway, 0, 6);
    return { { 0, back }, { 0.5f, sway }, { 1, back } };
}

Motion TailManual()
{
    return Manual(14);
}

Motion NoseManual()
{
    return Manual(-14);
}

// On the coping: the board's tail on the lip, the body leaning over it.
Motion Lip()
{
    Pose stall = Riding(30, 50);
    stall.boardTurn.x = 60;
    stall.board[2] = 12;
    Lean(stall, 20);
    Pose sway = stall;
    Lean(sway, 0, 8);
    return { { 0, Riding(20, 30) }, { 0.3f, stall }, { 0.7f, sway }, { 1, stall } };
}

Motion WallRide()
{
    Pose ride = Riding(25, 50);
    ride.boardTurn.y = -70;
    ride.board[0] = -15;
    ride.board[2] = 20;
    Lean(ride, -25);
    Pose sway = ride;
    Lean(sway, 0, 6);
    return { { 0, ride }, { 0.5f, sway }, { 1, ride } };
}

// Knocked: the body jolts back, arms up, and finds its feet again.
Motion Stumble()
{
    Pose jolt = Riding(30, 70);
    Lean(jolt, -25, 10);
    jolt.joint[F::kHead].y = -20;
    return { { 0, Stance() }, { 0.2f, jolt }, { 1, Stance() } };
}

// Arms wheel to catch the balance.
Motion Recover()
{
    Pose windmill = Riding(25, 80);
    windmill.joint[F::kLUpperArm].y = 60;
    windmill.joint[F::kRUpperArm].y = -60;
    Lean(windmill, 12, 10);
    Pose back = Riding(25, 60);
    Lean(back, -10, -10);
    return { { 0, Riding(15, 20) }, { 0.35f, windmill }, { 0.7f, back }, { 1, Stance() } };
}

// The bail: off the board, the body falls flat to the ground while the
// board shoots away.
Motion Bail()
{
    Pose stumble = Riding(35, 70);
    Lean(stumble, 30, 15);
    stumble.board[0] = 30;
    stumble.board[1] = 40;
    stumble.boardTurn.x = 40;
    Pose down = Crouch(60);
    ArmsOut(down, 100, 40);
    down.joint[F::kPelvis].x = -75;
    down.pelvis[1] = -20;
    down.pelvis[2] -= 55;
    down.board[0] = 90;
    down.board[1] = 150;
    down.boardTurn.x = 180;
    down.boardTurn.z = 60;
    Pose flat = down;
    flat.joint[F::kPelvis].x = -85;
    flat.pelvis[2] -= 10;
    flat.joint[F::kHead].x = 15;
    return { { 0, Stance() }, { 0.25f, stumble }, { 0.6f, down }, { 1, flat } };
}

// The phone in the right hand at the ear, the head leaning to it.
Pose OnThePhone()
{
    Pose call = Riding(4, 8);
    call.joint[F::kRUpperArm] = { -47, -30, 50 };
    call.joint[F::kRForearm] = { 0, -164, 67 };
    call.joint[F::kRHand] = { -57, 57, 60 };
    call.joint[F::kHead].x = -10;
    return call;
}

// The phone held before the chest, its face up to the eyes, looked at.
Pose LookingAtThePhone()
{
    Pose look = Riding(6, 8);
    look.joint[F::kRUpperArm] = { 30, -21, -75 };
    look.joint[F::kRForearm] = { 0, 119, -89 };
    look.joint[F::kRHand] = { 29, 5, 27 };
    look.joint[F::kHead].y = 30;
    return look;
}

// The phone taken out, looked at and put to the ear.
Motion PhoneGrab()
{
    return { { 0, Riding(8, 10) }, { 0.3f, LookingAtThePhone() }, { 0.6f, LookingAtThePhone() }, { 1, OnThePhone() } };
}

// Talking, with a nod.
Motion PhoneCall()
{
    Pose nod = OnThePhone();
    nod.joint[F::kHead].y = 8;
    return { { 0, OnThePhone() }, { 0.5f, nod }, { 1, OnThePhone() } };
}

// The phone taken down from the ear, shut and put away.
Motion PhoneDrop()
{
    return { { 0, OnThePhone() }, { 0.4f, LookingAtThePhone() }, { 0.7f, LookingAtThePhone() }, { 1, Riding(8, 10) } };
}

// The board up in the back hand.
Motion Carry()
{
    Pose carry = Riding(4, 8);
    carry.joint[F::kRUpperArm].x = -15;
    carry.joint[F::kRForearm].y = -20;
    carry.board[0] = -10;
    carry.board[1] = -35;
    carry.board[2] = 70;
    carry.boardTurn.y = 90;
    return { { 0, Stance() }, { 0.4f, carry }, { 1, carry } };
}

// One foot off the board, stretched down to the ground.
Motion Boneless()
{
    Pose reach = Riding(30, 40);
    bendLeg(reach, F::kLThigh, -10, 0);
    reach.joint[F::kLThigh].x = 15;
    return { { 0, Riding(15, 20) }, { 0.5f, reach }, { 1, Riding(15, 20) } };
}

Motion Powerslide()
{
    Pose slide = Riding(35, 45);
    Lean(slide, -20);
    slide.boardTurn.z = 75;
    slide.joint[F::kPelvis].z = 40;
    slide.joint[F::kSpine].z = -25;
    return { { 0, Stance() }, { 0.3f, slide }, { 1, slide } };
}

// Arms up in the menus' select clip.
Motion Cheer()
{
    Pose up = Crouch(6);
    ArmsOut(up, 160, 10);
    Pose jump = up;
    jump.pelvis[2] += 6;
    return { { 0, Riding(6, 10) }, { 0.3f, up }, { 0.6f, jump }, { 1, up } };
}

struct Rule
{
    const char* word;
    Motion (*motion)();
};

// First match wins, so the narrower words come first.
constexpr Rule kRules[] = {
    { "fall", Bail },
    { "impact", Stumble },
    { "fence_hit", Stumble },
    { "grab_skate_to_cell", PhoneGrab },
    { "drop_skate_to_idle", PhoneDrop },
    { "cell_", PhoneCall },
    { "skate_on_hand", Carry },
    { "recovery", Recover },
    { "wallride", WallRide },
    { "lips", Lip },
    { "nose_manual", NoseManual },
    { "manual", TailManual },
    { "jump_up_to_ollie", PopOff },
    { "jump_up_to_nollie", PopOff },
    { "jump_prepare", Prepare },
    { "ollie_jump_landing_to_idle", Land },
    { "jump_landing_to_", LockOn },
    { "landing_to_five_o", LockOn },
    { "nose_grind", NoseGrind },
    { "five_o", TailGrind },
    { "slide", Slide },
    { "blunt", Slide },
    { "grind", Grind },
    { "50-50", Grind },
    { "jump_down", Descend },
    { "ollie_max", Air },
    { "jump_up_idle", Air },
    { "instable", Air },
    { "ollie", Ollie },
    { "jump", Ollie },
    { "powerslide", Powerslide },
    { "braking", Powerslide },
    { "stem_left", CarveLeft },
    { "stem_man_left", CarveLeft },
    { "stem", CarveRight },
    { "turn_static", TurnOnTheSpot },
    { "skating_idle_ground_start", Push },
    { "skate_speed_02", RollFast },
    { "skate_speed", RollMotion },
    { "extended", Boneless },
    { "bent", RollFast },
    { "_select", Cheer },
};

// The idle when no word matches.
Motion MotionFor(const std::string& clip)
{
    for (const Rule& rule : kRules)
        if (clip.find(rule.word) != std::string::npos)
            return rule.motion();
    return Idle();
}

// The Hamilton product a b (b turns first).
void multiply(const float a[4], const float b[4], float out[4])
{
    out[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    out[1] = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
    out[2] = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
    out[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
}

// The turn as the scene file's quaternion (x, y, z, w): the conjugate of
// the usual one.
void appendRotation(const Turn& turn, std::vector<float>& values)
{
    const float angles[3] = { turn.x, turn.y, turn.z };
    float q[4] = { 0, 0, 0, 1 };
    for (int axis = 0; axis < 3; ++axis) {
        const float half = radians(angles[axis]) / 2;
        float step[4] = { 0, 0, 0, std::cos(half) };
        step[axis] = std::sin(half);
        float next[4];
        multiply(step, q, next);
        std::memcpy(q, next, sizeof q);
    }
    values.insert(values.end(), { -q[0], -q[1], -q[2], q[3] });
}

// A place and a turn (times a scale alike on every axis): what a node of
// the skeleton does to points of its own frame, m[row][column].
struct Frame
{
    float m[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    float t[3] = { 0, 0, 0 };
};

// b inside a: a point of b's frame, in a's parent's.
Frame operator*(const Frame& a, const Frame& b)
{
    Frame out;
    for (int r = 0; r < 3; ++r) {
        out.t[r] = a.t[r];
        for (int c = 0; c < 3; ++c) {
            out.m[r][c] = 0;
            for (int k = 0; k < 3; ++k)
                out.m[r][c] += a.m[r][k] * b.m[k][c];
            out.t[r] += a.m[r][c] * b.t[c];
        }
    }
    return out;
}

Frame Moved(float x, float y, float z)
{
    Frame frame;
    frame.t[0] = x, frame.t[1] = y, frame.t[2] = z;
    return frame;
}

// About x, then y, then z, as appendRotation turns; then scaled.
Frame Turned(const Turn& turn, float scale = 1)
{
    const float angles[3] = { turn.x, turn.y, turn.z };
    Frame frame;
    for (int axis = 0; axis < 3; ++axis) {
        const float c = std::cos(radians(angles[axis])), s = std::sin(radians(angles[axis]));
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        Frame step;
        step.m[u][u] = step.m[v][v] = c;
        step.m[u][v] = -s;
        step.m[v][u] = s;
        frame = step * frame;
    }
    for (auto& row : frame.m)
        for (float& value : row)
            value *= scale;
    return frame;
}

// The joint's frame in the skeleton's top at a pose: each joint sits at
// its bind place in its parent (the pelvis moved by the pose), turned by
// the pose, the spine scaled by the chest's breathing.
Frame JointFrame(const Pose& pose, int joint)
{
    const F::Joint& j = F::kJoints[joint];
    if (j.parent < 0)
        return Frame();
    const float* parent = F::kJoints[j.parent].bind;
    float place[3];
    for (int axis = 0; axis < 3; ++axis)
        place[axis] = j.bind[axis] - parent[axis] + (joint == F::kPelvis ? pose.pelvis[axis] : 0);
    const float scale = joint == F::kSpine ? pose.chest : 1;
    return JointFrame(pose, j.parent) * Moved(place[0], place[1], place[2]) * Turned(pose.joint[joint], scale);
}

// The usual quaternion (x, y, z, w) of a turn scaled alike on every axis.
void quaternionOf(const Frame& frame, float q[4])
{
    float m[3][3];
    const float scale =
        std::sqrt(frame.m[0][0] * frame.m[0][0] + frame.m[1][0] * frame.m[1][0] + frame.m[2][0] * frame.m[2][0]);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = frame.m[r][c] / scale;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        const float s = 2 * std::sqrt(1 + trace);
        q[0] = (m[2][1] - m[1][2]) / s, q[1] = (m[0][2] - m[2][0]) / s, q[2] = (m[1][0] - m[0][1]) / s;
        q[3] = s / 4;
        return;
    }
    // The largest diagonal entry picks the component to start from.
    int i = 0;
    if (m[1][1] > m[i][i])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    const float s = 2 * std::sqrt(1 + m[i][i] - m[j][j] - m[k][k]);
    q[i] = s / 4;
    q[j] = (m[j][i] + m[i][j]) / s;
    q[k] = (m[k][i] + m[i][k]) / s;
    q[3] = (m[k][j] - m[j][k]) / s;
}

bdae::Animation track(const std::string& target, int32_t channelType)
{
    bdae::Animation animation;
    animation.target = target;
    animation.channelType = channelType;
    return animation;
}

constexpr int32_t kPosition = 1, kRotation = 5, kScale = 10;

// Every key of every clip, in time order, and the clips over them.
struct Timeline
{
    std::vector<int32_t> times;
    std::vector<Pose> poses;
    std::vector<bdae::Clip> clips;
};

Timeline Lay(const std::vector<std::string>& names, const SkaterMotion::Length& lengthMs)
{
    Timeline timeline;
    std::map<std::string, bdae::Clip> laid;
    int32_t start = 0;
    for (const std::string& name : names) {
        const size_t stem = name.size() > 4 ? name.size() - 4 : 0;
        const auto shared = name.compare(stem, 4, "_man") == 0 ? laid.find(name.substr(0, stem)) : laid.end();
        if (shared != laid.end()) {
            timeline.clips.push_back({ name, shared->second.start, shared->second.end });
            continue;
        }
        const int32_t length = lengthMs(name);
        for (const Key& key : MotionFor(name)) {
            timeline.times.push_back(start + int32_t(std::lround(key.at * float(length))));
            timeline.poses.push_back(key.pose);
        }
        const bdae::Clip clip{ name, start, start + length };
        timeline.clips.push_back(clip);
        laid[name] = clip;
        start += length + kGapMs;
    }
    return timeline;
}

} // namespace

bdae::Scene SkaterMotion::Skater(const std::vector<std::string>& names, const Length& lengthMs)
{
    const Timeline timeline = Lay(names, lengthMs);
    bdae::Scene scene;
    scene.clips = timeline.clips;
    const float* pelvisBind = F::kJoints[F::kPelvis].bind;
    bdae::Animation pelvis = track(F::kJoints[F::kPelvis].name, kPosition);
    bdae::Animation chest = track(F::kJoints[F::kSpine].name, kScale);
    for (size_t k = 0; k < timeline.poses.size(); ++k) {
        const Pose& pose = timeline.poses[k];
        for (int axis = 0; axis < 3; ++axis)
            pelvis.values.push_back(pelvisBind[axis] + pose.pelvis[axis]);
        chest.values.insert(chest.values.end(), { pose.chest, pose.chest, pose.chest });
    }
    pelvis.times = chest.times = timeline.times;
    // The skeleton's top stays where the model puts it.
    for (int joint = F::kPelvis; joint < F::kJointCount; ++joint) {
        bdae::Animation rotation = track(F::kJoints[joint].name, kRotation);
        rotation.times = timeline.times;
        for (const Pose& pose : timeline.poses)
            appendRotation(pose.joint[joint], rotation.values);
        scene.animations.push_back(rotation);
    }
    scene.animations.push_back(pelvis);
    scene.animations.push_back(chest);
    return scene;
}

bdae::Scene SkaterMotion::Board(const std::vector<std::string>& names, const Length& lengthMs,
                                const FigurePlacement& placement)
{
    const Timeline timeline = Lay(names, lengthMs);
    bdae::Scene scene;
    scene.clips = timeline.clips;
    const float turn = radians(placement.turnDegrees), k = placement.scale;
    for (const char* node : { "skateboard", "skateboard_goofy" }) {
        bdae::Animation position = track(node, kPosition), rotation = track(node, kRotation);
        position.times = rotation.times = timeline.times;
        for (const Pose& pose : timeline.poses) {
            const float* b = pose.board;
            const float* at = placement.position;
            position.values.insert(position.values.end(),
                                   { at[0] + k * (b[0] * std::cos(turn) - b[1] * std::sin(turn)),
                                     at[1] + k * (b[0] * std::sin(turn) + b[1] * std::cos(turn)), at[2] + k * b[2] });
            Turn turned = pose.boardTurn;
            turned.z += placement.turnDegrees;
            appendRotation(turned, rotation.values);
        }
        scene.animations.push_back(position);
        scene.animations.push_back(rotation);
        if (k != 1) {
            bdae::Animation scale = track(node, kScale);
            scale.times = { 0 };
            scale.values = { k, k, k };
            scene.animations.push_back(scale);
        }
    }
    return scene;
}

std::vector<SkaterMotion::HeldKey> SkaterMotion::Held(const std::string& clip, int joint, const Grip& grip,
                                                      const FigurePlacement& placement)
{
    const Frame figure = Moved(placement.position[0], placement.position[1], placement.position[2]) *
        Turned({ 0, 0, placement.turnDegrees }, placement.scale);
    const Frame held =
        Moved(grip.offset[0], grip.offset[1], grip.offset[2]) * Turned({ grip.turn[0], grip.turn[1], grip.turn[2] });
    std::vector<HeldKey> keys;
    for (const Key& key : MotionFor(clip)) {
        const Frame at = figure * JointFrame(key.pose, joint) * held;
        HeldKey out{ key.at, { at.t[0], at.t[1], at.t[2] }, {} };
        float q[4];
        quaternionOf(at, q);
        // The scene file's convention: the conjugate.
        out.rotation[0] = -q[0], out.rotation[1] = -q[1], out.rotation[2] = -q[2], out.rotation[3] = q[3];
        keys.push_back(out);
    }
    return keys;
}

} // namespace packkit
