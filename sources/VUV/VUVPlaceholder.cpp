/*
 * Traces each distinct call once per object, and wraps a background picture in a page-sized view.
 */
#include "VUV/VUVPlaceholder.h"

#include "VUV/VUVTrace.h"
#include "platform/ImageView.h"

namespace vuv {

void VUVPlaceholderCalls::heard(const char* call)
{
    // insert reports true just for a new string, which keeps repeated calls out of the trace.
    if (m_heard.insert(call).second)
        trace(128, "%s: %s is not built yet; the call is ignored\n", m_page, call);
}

std::unique_ptr<platform::View> backgroundView(const VUVImageRef& background)
{
    auto view = std::make_unique<platform::View>(platform::ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f });
    view->addSubview(std::make_unique<platform::ImageView>(background));
    return view;
}

} // namespace vuv
