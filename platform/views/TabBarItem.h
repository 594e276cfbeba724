#pragma once
// The tab of a page in a tab bar: its title, its picture, whether it takes
// taps, and a badge (a short text in a red mark; empty for none).

#include "platform/graphics/Image.h"

#include <string>

namespace platform {

class TabBarItem
{
public:
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const ImageRef& image() const { return m_image; }
    void setImage(ImageRef image) { m_image = std::move(image); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const std::string& badge() const { return m_badge; }
    // An empty text removes the badge.
    void setBadge(std::string badge) { m_badge = std::move(badge); }

private:
    std::string m_title;
    ImageRef m_image;
    bool m_enabled = true;
    std::string m_badge;
};

} // namespace platform
