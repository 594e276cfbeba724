#pragma once
// Alerts of the desktop platform. Every alert shown is printed to standard
// output and kept, the last one, for whoever asks (tests, the window's
// title). The static show does only that. An alert object is also a view:
// shown, it lies over the whole key window (which it dims; it takes every
// touch there) with its title, message and one button, and carries a tag;
// its button, or dismiss, takes it off and then tells the dismiss action.

#include "platform/views/View.h"

#include <functional>
#include <string>

namespace platform {

class AlertView : public View
{
public:
    struct Alert
    {
        std::string title;
        std::string message;
        std::string button;
    };
    using DismissAction = std::function<void(AlertView& alert, int buttonIndex)>;

    AlertView(std::string title, std::string message, std::string button, DismissAction onDismiss = nullptr);

    const Alert& alert() const { return m_alert; }
    // Prints and keeps the alert, and puts it over the key window.
    void show();
    bool isShown() const { return m_shown; }
    // Takes a shown alert off the screen, then tells the dismiss action,
    // which may destroy the alert.
    void dismiss(int buttonIndex);

    static void show(const char* title, const char* message, const char* button);
    static int count() { return s_count; }
    static const Alert& last() { return s_last; }
    static void reset();

private:
    Alert m_alert;
    DismissAction m_onDismiss;
    bool m_shown = false;

    static Alert s_last;
    static int s_count;
};

} // namespace platform
