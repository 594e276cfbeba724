/*
 * Prepares an overlay component for sending: three keys of the bundle configuration are stored
 * first, then the request object is made.
 */
#include "Online/TavrixWebComponent.h"

#include "Online/OverlayConfigFile.h"
#include "Online/PN_API.h"
#include "Online/TavrixFlavour.h"

#include <string>

// Matches the header's extern template declaration, so the template's members are instantiated
// here for other sources to link against.
template class TavrixWebComponentOf<orvix::TavrixObserver>;

namespace orvix {

TavrixWebComponent::TavrixWebComponent() : TavrixWebComponentOf(kTavrixFlavour)
{
    LoadConfig();
    CreateRequestObject();
}

int TavrixWebComponent::LoadConfig()
{
    return ReadOverlayConfigFile("TavrixUser", [this](const std::string& key, const std::string& value) {
        if (key == "GGI") {
            m_ggi = PN_API_ATOI(value.c_str());
        } else if (key == "PEntaroURL") {
            m_url = value;
            // A URL that does not split leaves host and path both empty, while m_url keeps the
            // text.
            if (!TavrixHttp::SplitUrl(m_url.c_str(), &m_hostName, &m_path)) {
                m_hostName.clear();
                m_path.clear();
            }
        } else if (key == "PNPHPVerNo") {
            m_version = value;
        }
    });
}

} // namespace orvix
