/*
 * Logs why a sound file gives no samples, or fewer bytes than it declares; a null name is printed
 * as an empty one.
 */
#include "IO/Audio/ISoundDecoder.h"

#include "Core/Logs.h"

bool ISoundDecoder::Refuse(const char* name, const char* reason)
{
    Logs::errorf("sound \"%s\" gives no samples: %s", name ? name : "", reason);
    return false;
}

void ISoundDecoder::NoteCut(const char* name, uint32_t declared, uint32_t present)
{
    if (present < declared)
        Logs::errorf("sound \"%s\" is cut short: its data chunk declares %u bytes, the file holds %u; those play",
                     name ? name : "", declared, present);
}
