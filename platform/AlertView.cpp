/*
 * Prints each alert as one line and keeps a copy of the latest, with a count since the last reset.
 */
#include "platform/AlertView.h"

#include <cstdio>

namespace platform {

AlertView::Alert AlertView::s_last;
int AlertView::s_count = 0;

void AlertView::show(const char* title, const char* message, const char* button)
{
    // Null texts become empty, as a std::string cannot be built from null.
    s_last = Alert{ title ? title : "", message ? message : "", button ? button : "" };
    ++s_count;
    std::printf("alert: %s%s%s [%s]\n", s_last.title.c_str(), s_last.title.empty() ? "" : ": ", s_last.message.c_str(),
                s_last.button.c_str());
    std::fflush(stdout);
}

void AlertView::reset()
{
    s_last = Alert();
    s_count = 0;
}

} // namespace platform
