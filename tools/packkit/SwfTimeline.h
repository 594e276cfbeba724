#pragma once
// The timeline tags of a SWF movie, written into a SwfWriter: PlaceObject,
// PlaceObject2 and PlaceObject3 with their optional parts and clip actions,
// RemoveObject and RemoveObject2, DefineSprite around a body of tags,
// FrameLabel and DoAction.

#include "packkit/SwfWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace packkit {
namespace swftags {

// One clip-action record: the event flags, the action block (End included)
// and, with the key-press flag (1 << 17), its key code. The declared length
// is the block's (plus the key byte) plus lengthError.
struct ClipEvent
{
    uint32_t flags = 0;
    std::vector<uint8_t> actions;
    uint8_t keyCode = 0;
    int lengthError = 0;
};

// What a PlaceObject2 or PlaceObject3 carries; a part is written when set.
struct Placement
{
    uint16_t depth = 1;
    int characterId = -1; // -1: none
    bool move = false;
    bool hasMatrix = false;
    int x = 0; // twips
    int y = 0;
    double scaleX = 1;
    double scaleY = 1;
    bool hasCxform = false;
    std::array<int, 4> cxMult = { 256, 256, 256, 256 }; // 8.8
    std::array<int, 4> cxAdd = { 0, 0, 0, 0 };
    int ratio = -1; // -1: none
    bool hasName = false;
    std::string name;
    int clipDepth = -1; // -1: none
    std::vector<ClipEvent> events; // clip actions when not empty
    // PlaceObject3 only.
    int blendMode = -1; // -1: none
    int filterCount = -1; // -1: no filter list
    std::vector<uint8_t> filterBytes; // the filters after the count byte (SwfFilters.h)
    bool classNameFlag = false;
};

// The common forms: a character placed at a depth (named unless the name is
// empty), a move to a translation, and a character replacing what stands at
// a depth.
Placement place(int characterId, uint16_t depth, const std::string& name = "");
Placement moveTo(uint16_t depth, int x, int y = 0);
Placement replace(int characterId, uint16_t depth);

// PlaceObject2 (26) or PlaceObject3 (70); movieVersion chooses 16-bit (5 and
// below) or 32-bit event flags.
void placeObject2(SwfWriter& w, const Placement& p, int movieVersion, int tagCode = 26);
// PlaceObject (4): id, depth, a translation and, when given, a colour
// transform without alpha.
void placeObject(SwfWriter& w, uint16_t characterId, uint16_t depth, int x, int y, bool withCxform = false,
                 std::array<int, 3> cxAdd = { 0, 0, 0 });
void removeObject(SwfWriter& w, uint16_t characterId, uint16_t depth);
void removeObject2(SwfWriter& w, uint16_t depth);
// DefineSprite (39): id and frame count, then the body's tags (which should
// end with an End tag).
void defineSprite(SwfWriter& w, uint16_t id, uint16_t frameCount, const SwfWriter& body);
void frameLabel(SwfWriter& w, const std::string& label);
void doAction(SwfWriter& w, const std::vector<uint8_t>& block);

} // namespace swftags
} // namespace packkit
