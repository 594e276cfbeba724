/*
 * Instantiates the shared component template and copies the loaded configuration into the
 * component.
 */
#include "online/TavrixWebComponent.h"

#include "online/TavrixSereverConfig.h"

template class TavrixWebComponentOf<TavrixObserver>;

int TavrixWebComponent::LoadConfig()
{
    m_url = TavrixSereverConfig::GetPEntaroURL();
    if (!TavrixHttp::SplitUrl(m_url.c_str(), &m_hostName, &m_path)) {
        // A URL that cannot be split leaves both parts empty.
        m_hostName.clear();
        m_path.clear();
    }
    m_version = TavrixSereverConfig::GetPhpVer();
    m_ggi = TavrixSereverConfig::GetGgi();
    return 1;
}
