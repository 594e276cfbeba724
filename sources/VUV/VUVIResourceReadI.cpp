/*
 * Supplies the reader's defaults: nothing to skip, fetch or release, and Close calls Release.
 */
#include "VUV/VUVIResourceReadI.h"

namespace vuv {

int VUVIResourceReadI::Skip(int)
{
    return 0;
}

int VUVIResourceReadI::FetchData()
{
    return 0;
}

void VUVIResourceReadI::Release() { }

void VUVIResourceReadI::Close()
{
    Release();
}

} // namespace vuv
