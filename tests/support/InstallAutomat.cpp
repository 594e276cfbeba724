/*
 * Assembles the automat into bytes, hands them to the cache and returns the pointer the cache
 * gives back.
 */
#include "support/InstallAutomat.h"

#include "Game/automat/Automat.h"

namespace testsupport {

AutomatData* InstallAutomat(engine::s32 id, const packkit::AutomatAssembler& automat)
{
    const std::vector<engine::u8> bytes = automat.Build();
    return Automat::AddData(id, bytes.data(), static_cast<int>(bytes.size()), "installed automat");
}

} // namespace testsupport
