#pragma once
// The skater's and the board's clips as keyframes: each clip name is
// matched to a motion (idle, push, roll, carve, ollie, air with a grab,
// landing, grind, slide, manual, lip, wall ride, stumble, bail, phone,
// board in hand, cheer) by the words it contains, and every motion is a few
// poses of the figure's joints (rotations), its pelvis (position), its
// chest (scale, breathing) and the board (position and rotation) over the
// clip's length. The clips lie one after another 10 ms apart; a name ending
// in "_man" whose stem is listed before it shares the stem's keys.
//
//     bdae::Scene skater = SkaterMotion::Skater(names, lengthOf);
//     bdae::Scene board = SkaterMotion::Board(names, lengthOf);

#include "packkit/BdaeScene.h"
#include "packkit/SkaterFigure.h"

#include <functional>
#include <string>
#include <vector>

namespace packkit {

class SkaterMotion
{
public:
    using Length = std::function<int(const std::string&)>;
    // The figure's joints' tracks and the clips.
    static bdae::Scene Skater(const std::vector<std::string>& names, const Length& lengthMs);
    // The board nodes' tracks ("skateboard" and "skateboard_goofy") and the
    // same clips; the board stays under the figure's feet where the
    // placement puts the figure (scaled with it).
    static bdae::Scene Board(const std::vector<std::string>& names, const Length& lengthMs,
                             const FigurePlacement& placement = FigurePlacement());

    // A thing held in a joint: its place and its turn (degrees about x, y
    // and z, in that order) in the joint's frame.
    struct Grip
    {
        float offset[3];
        float turn[3];
    };
    // The held thing at one key of a clip's motion: the key's fraction of
    // the clip (0 to 1), its place and its turn (the scene file's
    // quaternion) where `placement` puts the figure.
    struct HeldKey
    {
        float at;
        float position[3];
        float rotation[4];
    };
    // Where a thing held in `joint` is at each key of the clip's motion, so
    // that a prop's tracks follow the hand that holds it.
    static std::vector<HeldKey> Held(const std::string& clip, int joint, const Grip& grip,
                                     const FigurePlacement& placement);
};

} // namespace packkit
