#include "Online/TavrixWebComponent.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/PN_API.h"
#include "Online/TavrixFlavour.h"
#include "online/KeyValueLines.h"
#include "online/TavrixSereverConfig.h"

#include <string>

template class TavrixWebComponentOf<orvix::TavrixObserver>;

namespace orvix {

namespace {
constexpr int kPathSize = 1024;
}

TavrixWebComponent::TavrixWebComponent() : TavrixWebComponentOf(kTavrixFlavour)
{
    LoadConfig();
    CreateRequestObject();
}

int TavrixWebComponent::LoadConfig()
{
    char path[kPathSize];
    std::string contents;
    if (OVQGetConfigFilePath(path, sizeof path, ::TavrixSereverConfig::kBundleFileName) < 0 ||
        !KeyValueLines::ReadFile(path, &contents, PN_API_FILES(), PN_DEBUG_OUT)) {
        PN_DEBUG_OUT("[TavrixUser] load config - %s not found \n", path);
        return 0;
    }
    KeyValueLines::Read(contents.data(), contents.size(), [this](const std::string& key, const std::string& value) {
        if (key == "GGI") {
            m_ggi = PN_API_ATOI(value.c_str());
        } else if (key == "PEntaroURL") {
            m_url = value;
            if (!TavrixHttp::SplitUrl(m_url.c_str(), &m_hostName, &m_path)) {
                m_hostName.clear();
                m_path.clear();
            }
        } else if (key == "PNPHPVerNo") {
            m_version = value;
        }
    });
    return 1;
}

} // namespace orvix
