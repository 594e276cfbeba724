#pragma once
// What the catalogue's pages that are not built yet share: the background
// page they show, and the calls the catalogue makes on them, each traced the
// first time it is heard.

#include "VUV/VUVImage.h"
#include "platform/View.h"

#include <memory>
#include <set>
#include <string>

namespace vuv {

class VUVPlaceholderCalls
{
public:
    explicit VUVPlaceholderCalls(const char* page) : m_page(page) { }

    void heard(const char* call);
    bool wasHeard(const char* call) const { return m_heard.count(call) != 0; }

private:
    const char* m_page;
    std::set<std::string> m_heard;
};

// A page's view (320 x 480) showing the picture at its own size from the top left.
std::unique_ptr<platform::View> backgroundView(const VUVImageRef& background);

} // namespace vuv
