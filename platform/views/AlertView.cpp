/*
 * Builds an alert as a dimming view the size of the window, holding a box with two labels and a
 * button, and keeps the last alert's texts and a running count in static state. Showing an alert
 * object goes through the static show first, so both ways are logged and counted alike. The button
 * calls dismiss with index 0, which has an effect only while the shown flag is set.
 */
#include "platform/views/AlertView.h"

#include "platform/log/Log.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"

namespace platform {

AlertView::Alert AlertView::s_last;
int AlertView::s_count = 0;

namespace {

const Colour DIMMED{ 0.0f, 0.0f, 0.0f, 0.4f };
const Colour BOX{ 0.08f, 0.16f, 0.36f, 0.92f };
const Colour BUTTON{ 0.3f, 0.4f, 0.65f, 1.0f };
const ViewFrame BOX_FRAME{ 18.0f, 160.0f, 284.0f, 160.0f };

Label& addLabel(View& box, const ViewFrame& frame, const std::string& text, const Font& font, int lines)
{
    Label& label = box.addSubview(std::make_unique<Label>(frame));
    label.setText(text);
    label.setFont(font);
    label.setNumberOfLines(lines);
    label.setTextColour(Colour::white());
    label.setBackgroundColour(Colour::clear());
    label.setAlignment(TextAlignment::Centre);
    return label;
}

} // namespace

AlertView::AlertView(std::string title, std::string message, std::string button, DismissAction onDismiss)
    : View(ViewFrame{ 0.0f, 0.0f, Window::WIDTH, Window::HEIGHT }), m_alert{ std::move(title), std::move(message),
                                                                             std::move(button) },
      m_onDismiss(std::move(onDismiss))
{
    setBackgroundColour(DIMMED);
    View& box = addSubview(std::make_unique<View>(BOX_FRAME));
    box.setBackgroundColour(BOX);
    // The texts are read from m_alert because the constructor's parameters have already been moved
    // from.
    addLabel(box, { 12.0f, 12.0f, 260.0f, 22.0f }, m_alert.title, Font::bold(17.0f), 1);
    addLabel(box, { 12.0f, 40.0f, 260.0f, 60.0f }, m_alert.message, Font::system(14.0f), 3);
    Button& ok =
        box.addSubview(std::make_unique<Button>(ButtonType::Custom, ViewFrame{ 12.0f, 110.0f, 260.0f, 38.0f }));
    ok.setBackgroundColour(BUTTON);
    ok.setTitle(m_alert.button);
    ok.setTitleFont(Font::bold(17.0f));
    ok.addTouchUpInside([this](Button&) { dismiss(0); });
}

void AlertView::show()
{
    show(m_alert.title.c_str(), m_alert.message.c_str(), m_alert.button.c_str());
    // Set even when there is no key window, so that dismiss still reaches the action of an alert
    // that was only logged.
    m_shown = true;
    if (Window* window = Window::keyWindow())
        window->addSubview(*this);
}

void AlertView::dismiss(int buttonIndex)
{
    if (!m_shown)
        return;
    // Cleared before the action runs, so a second dismiss, even one made inside the action,
    // returns early and the action is told once for each show.
    m_shown = false;
    removeFromSuperview();
    if (m_onDismiss) {
        // A copy: the action may destroy the alert, and with it its own copy.
        const DismissAction action = m_onDismiss;
        action(*this, buttonIndex);
    }
}

void AlertView::show(const char* title, const char* message, const char* button)
{
    // A null text is kept as an empty one, since a std::string must not be made from a null
    // pointer.
    s_last = Alert{ title ? title : "", message ? message : "", button ? button : "" };
    ++s_count;
    // The colon is written only after a title: "alert: Title: Text [OK]", but "alert: Text [OK]"
    // without one.
    Log::write(LogLevel::Info, "alert: %s%s%s [%s]", s_last.title.c_str(), s_last.title.empty() ? "" : ": ",
               s_last.message.c_str(), s_last.button.c_str());
}

void AlertView::reset()
{
    s_last = Alert();
    s_count = 0;
}

} // namespace platform
