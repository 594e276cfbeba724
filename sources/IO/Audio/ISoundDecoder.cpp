#include "IO/Audio/ISoundDecoder.h"

#include "Core/Logs.h"

bool ISoundDecoder::Refuse(const char* name, const char* reason)
{
    Logs::errorf("sound \"%s\" gives no samples: %s", name ? name : "", reason);
    return false;
}
