/*
 * Turns level objects into records of a GmapWriter, which adds the count and sizes. The order of
 * the calls on each writer is the file's field order, so it must not change.
 */
#include "packkit/LevelFileWriter.h"

#include <cmath>

namespace packkit {

int32_t LevelFileWriter::fixed(float value)
{
    // Multiplies in double and rounds to nearest: 1.5 gives 98304 and -0.5 gives -32768. The value
    // must lie within about -32768 to 32768 to fit.
    return static_cast<int32_t>(std::lround(value * 65536.0));
}

ByteWriter& LevelFileWriter::record(int32_t kind)
{
    return m_file.record().int32(kind);
}

ByteWriter& LevelFileWriter::placedObject(const PlacedObject& object)
{
    ByteWriter& w = record(0).string(object.name);
    for (const float* values : { object.position, object.angles, object.unused }) {
        for (int i = 0; i < 3; ++i)
            w.int32(fixed(values[i]));
    }
    return w;
}

ByteWriter& LevelFileWriter::triggerObject(const TriggerObject& trigger)
{
    // Bypasses record(kind) because triggerBody already starts with the kind, 6.
    return m_file.record().append(triggerBody(trigger));
}

ByteWriter LevelFileWriter::triggerBody(const TriggerObject& t)
{
    ByteWriter w(ByteWriter::BIG);
    w.int32(6).string(t.name).string(t.animationFile).int32(0).string(t.modelFile);
    for (const int32_t* values : { t.position, t.rotation })
        for (int i = 0; i < 3; ++i)
            w.int32(values[i]);
    w.int32(0).int32(0).int32(0);
    w.string(t.enterAnimation).string(t.insideAnimation).string(t.exitAnimation).string(t.idleAnimation);
    for (const float* corner : { t.cornerA, t.cornerB })
        for (int i = 0; i < 3; ++i)
            w.int32(fixed(corner[i]));
    w.string(t.enterSound).string(t.insideSound).string(t.exitSound);
    return w;
}

} // namespace packkit
