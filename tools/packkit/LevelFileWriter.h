#pragma once
// Writes a level file (".gmap"): a record count, then records of a size, a
// kind and a body. Placed objects (kind 0) hold a name and nine 16.16
// fixed-point values: the position, the angles about y, z and x (degrees),
// and three values the game does not use. Trigger objects (kind 6) hold
// their files, a placement in whole numbers, four clip names, a box in
// 16.16 fixed point and three sound names.

#include "packkit/GmapWriter.h"

#include <string>

namespace packkit {

class LevelFileWriter
{
public:
    struct PlacedObject
    {
        std::string name;
        float position[3] = {};
        // About y, z and x, in the file's order.
        float angles[3] = {};
        float unused[3] = {};
    };

    struct TriggerObject
    {
        std::string name, animationFile, modelFile;
        int32_t position[3] = {}; // whole units
        int32_t rotation[3] = {}; // degrees about x, y and z
        std::string enterAnimation, insideAnimation, exitAnimation, idleAnimation;
        // Two opposite corners of the box.
        float cornerA[3] = {}, cornerB[3] = {};
        std::string enterSound, insideSound, exitSound;
    };

    // A kind-0 record; the returned writer may append bytes to its body.
    ByteWriter& placedObject(const PlacedObject& object);
    // A kind-6 record.
    ByteWriter& triggerObject(const TriggerObject& trigger);
    // A trigger record from its kind field on, as the trigger reads it.
    static ByteWriter triggerBody(const TriggerObject& trigger);
    // A record of another kind, its body left to the caller.
    ByteWriter& record(int32_t kind);

    ByteWriter build() const { return m_file.build(); }
    std::vector<uint8_t> bytes() const { return m_file.bytes(); }

    // The 16.16 fixed-point form of a value.
    static int32_t fixed(float value);

private:
    GmapWriter m_file;
};

} // namespace packkit
