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
};

} // namespace packkit
