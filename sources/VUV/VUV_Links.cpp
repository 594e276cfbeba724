// Advertising links, the life-cycle notices and the catalogue's alerts.
#include "VUV/VUV.h"

#include "VUV/CatalogViewController.h"
#include "VUV/GameInformationViewController.h"
#include "VUV/VUVData.h"
#include "VUV/VUVLinkGrabber.h"
#include "VUV/VUVTrace.h"
#include "VUV/VUVcStr.h"
#include "platform/views/AlertView.h"
#include "platform/views/Window.h"

#include <cstring>
#include <string>

namespace {

// Appended in debug mode only, after the length check has been made on the bare address.
const char kNoTracking[] = "&notrack=1";

} // namespace

// Starts a link and leaves the rest to openLink, which polls the grabber on the following frames.
// Clearing m_linkAllowed makes a second call return at once while the first link is under way.
void VUV::openUrl(const char* url, bool showOnly, int failText)
{
    if (!m_linkAllowed || !m_host)
        return;
    // A null url becomes an empty text, because a std::string cannot be built from null.
    const std::string plain = url ? url : "";
    // Longer links would not fit the request with its tracking switch.
    if (plain.size() > kMaxLinkLength) {
        vuv::trace(1, "A link of %zu characters is refused\n", plain.size());
        showAlert("", vuv::VUVcStr::GetNSString(failText).c_str());
        return;
    }
    if (m_debugMode && showOnly) {
        showAlert(vuv::VUVData::s_vuvDataVersion, plain.c_str());
        return;
    }
    m_linkAllowed = false;
    // Must be saved before setState replaces m_state, because linkFailed goes back to it.
    m_previousState = m_state;
    setState(VUV_STATE_OPEN_LINK);
    m_linkFailText = failText;
    window().setUserInteractionEnabled(false);
    m_linkGrabber->getRedirectLink(m_debugMode ? plain + kNoTracking : plain);
}

// The grabber found no link: back to where the catalogue was, the failure
// told, the next link allowed.
void VUV::linkFailed()
{
    setState(m_previousState);
    showAlert("", vuv::VUVcStr::GetNSString(m_linkFailText).c_str());
    m_catalogPage->m_infoViewController->stopLoadingAnimation();
    m_linkAllowed = true;
    setSpinnerAlpha(0.0f);
    window().setUserInteractionEnabled(true);
}

// The alert lives in m_alert, so it outlasts this call, and a later alert replaces an earlier one.
void VUV::showAlert(const char* title, const char* message)
{
    m_alert = std::make_unique<platform::AlertView>(title, message, vuv::VUVcStr::GetNSString(kOkText),
                                                    [this](platform::AlertView&, int) { m_alert.reset(); });
    m_alert->show();
}

void VUV::ShowNotify()
{
    vuv::trace(256, "ShowNotify!\n");
    // Once a link has been opened, touches are left as they are.
    if (m_host && !m_linkOpened)
        window().setUserInteractionEnabled(true);
}

void VUV::HideNotify()
{
    vuv::trace(256, "HideNotify!\n");
    if (!m_host)
        return;
    window().setUserInteractionEnabled(false);
    // The page exists only from the last sub-step of load on, and the notice can come earlier.
    if (m_catalogPage)
        m_catalogPage->unhighlightIcons();
}
