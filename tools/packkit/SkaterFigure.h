#pragma once
// The skater's figure and board as scene files. The figure is a low-poly
// person skinned to a biped skeleton (joints "Bip01" to "Bip01_R_Foot",
// each joint's node id and scope id its name) standing on the board,
// facing +x with the left foot forward (+y, the way the skater rides) and
// its feet on the deck 11 units up; nodes "skater" and "skater_goofy"
// under "root" show the same skin, the goofy one mirrored by the game.
// The board: "skateboard" (the deck, its "skateboard_trucks" and
// "skateboard_wheels") and "skateboard_goofy" (the same three) under
// "root", wearing the default part textures, whose names the game swaps
// for the shop's parts.

#include "packkit/BdaeScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

// Where the figure's skeleton stands in "root": its place, its turn about
// z and its scale.
struct FigurePlacement
{
    float position[3] = { 0, 0, 0 };
    float turnDegrees = 0;
    float scale = 1;
};

class SkaterFigure
{
public:
    enum JointIndex
    {
        kBip01,
        kPelvis,
        kSpine,
        kNeck,
        kHead,
        kLUpperArm,
        kLForearm,
        kLHand,
        kRUpperArm,
        kRForearm,
        kRHand,
        kLThigh,
        kLCalf,
        kLFoot,
        kRThigh,
        kRCalf,
        kRFoot,
        kJointCount
    };
    struct Joint
    {
        const char* name;
        int parent; // -1 for the skeleton's top
        float bind[3]; // its place in the bind pose, in the figure's frame
    };
    static const Joint kJoints[kJointCount];

    // A character's colours; its texture holds them with some detail.
    struct Look
    {
        uint8_t shirt[3], pants[3], hair[3], skin[3], shoes[3];
    };
    static std::vector<uint8_t> Texture(const Look& look);

    // Where the game's skater models put the figure: turned about, as the
    // game turns its models (their front is -y), and at 40 % (77 units
    // tall from the ground, 73 riding on bent knees), the soles still on
    // the deck. The chase camera, 75 units above the skater's feet and 230
    // behind, then looks over his head and shows him whole, a third of the
    // picture's height.
    static FigurePlacement GamePlacement();
    // The figure wearing `texture`, under "root".
    static bdae::Scene Model(const std::string& texture, const FigurePlacement& placement = FigurePlacement());
    // The board wearing its default part textures.
    static bdae::Scene Board();
    static const std::vector<std::string>& DefaultPartTextures();
    // A part's texture (0 deck: wood grain, 1 trucks: brushed metal,
    // 2 wheels: a darker core) in that colour.
    static std::vector<uint8_t> PartTexture(int part, const uint8_t colour[3]);
    // The phone prop of the "cell_" clips, wearing `texture`: a flip phone
    // (a morph of the closed phone into the open one) in the right hand of
    // the figure where GamePlacement puts it, following the hand (position
    // and rotation tracks): "cell_standing_idle_grab_skate_to_cell_idle"
    // takes it out, looks at it while its lid opens and puts it to the ear,
    // "cell_idle" holds it there and "cell_idle_drop_skate_to_idle_ground"
    // takes it down, shutting it.
    static bdae::Scene Phone(const std::string& texture);
    // Its texture: the keypad's and the screen's cells.
    static std::vector<uint8_t> PhoneTexture();
    // The preview of one part (0 deck, 1 trucks, 2 wheels) wearing
    // `texture`, which the shop's carousels and the reward banner show:
    // node "part" under "turn" and "tilt", beside "lock" under "root". Made
    // for showing, not the board's own: a deck with rounded, kicked ends
    // and its picture on top, a truck seen from the front (axle, hanger and
    // baseplate), four wheels in a row, their faces up; each lying along y,
    // what tells it apart on top. The banner's camera looks across at
    // kPreviewHeight from 30 units off, so the part's middle stands there;
    // each is kPreviewLength long, about a third of the banner's view.
    static bdae::Scene PartPreview(int part, const std::string& texture);
    static constexpr float kPreviewHeight = 15.0f;
    static constexpr float kPreviewLength = 16.0f;
    // The board's scale in the previews' scenes (the carousels').
    static constexpr float kPreviewScale = 1.0f / 8.0f;
    // "turn" turns the part about z, "tilt" then about y (turned as
    // AnimatedModelWriter::turn turns), for the banner's view: a shop
    // turns them back. The parts lie along y, their tops up (+z).
    static constexpr float kPreviewTurnDegrees = 45.0f;
    static constexpr float kPreviewTiltDegrees = 60.0f;
};

} // namespace packkit
