// The game's process-wide state, reset after every test: the bundle and
// Documents folders, and the player service's configuration.
#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/TavrixSereverConfig.h"
#include "support/ProcessReset.h"

namespace {

const testsupport::ProcessReset s_gameReset([] {
    FileSystemIPhone::setBundlePath(nullptr);
    FileSystemIPhone::setDocumentsPath(nullptr);
    TavrixSereverConfig::ForgetConfiguration();
});

} // namespace
