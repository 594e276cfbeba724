#include "glesext/GlesExtensions.h"

namespace glesext {

bool GlesExtensions::load(ProcLoader loader)
{
    *this = GlesExtensions();
    if (!loader)
        return false;
    bool all = true;
#define GLES_EXTENSION_ENTRY(Type, member, name)                                                                       \
    member = reinterpret_cast<Type>(loader(name));                                                                     \
    all = all && member != nullptr;
#include "glesext/GlesExtensionEntryPoints.h"
#undef GLES_EXTENSION_ENTRY
    if (!all)
        *this = GlesExtensions();
    return all;
}

} // namespace glesext
