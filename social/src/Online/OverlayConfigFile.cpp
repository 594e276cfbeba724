#include "Online/OverlayConfigFile.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "online/TavrixSereverConfig.h"

#include <string>

namespace orvix {

namespace {
constexpr int kPathSize = 1024;
}

int ReadOverlayConfigFile(const char* tracer, const KeyValueLines::Visitor& visit)
{
    char path[kPathSize];
    std::string contents;
    if (OVQGetConfigFilePath(path, sizeof path, ::TavrixSereverConfig::kBundleFileName) < 0 ||
        !KeyValueLines::ReadFile(path, &contents, PN_API_FILES(), PN_DEBUG_OUT)) {
        PN_DEBUG_OUT("[%s] load config - %s not found \n", tracer, path);
        return 0;
    }
    KeyValueLines::Read(contents.data(), contents.size(), visit);
    return 1;
}

} // namespace orvix
