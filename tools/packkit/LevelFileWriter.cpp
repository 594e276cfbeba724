#include "packkit/LevelFileWriter.h"

#include <cmath>

namespace packkit {

int32_t LevelFileWriter::fixed(float value)
{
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

} // namespace packkit
