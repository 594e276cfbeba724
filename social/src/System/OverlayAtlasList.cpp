/*
 * Maps file names to weakly held images in a fixed array searched from the start. Entries are
 * never removed, so the capacity limits the distinct names over the list's whole life, not the
 * images alive.
 */
#include "System/OverlayAtlasList.h"

#include "Core/Logs.h"
#include "System/CGLImage.h"

#include <cstring>

namespace orvix {

std::shared_ptr<CGLImage> OverlayAtlasList::Find(const char* name) const
{
    for (int i = 0; name && i < m_count; ++i) {
        // An expired entry gives null from lock(), just as an unknown name does.
        if (std::strcmp(m_entries[i].name, name) == 0)
            return m_entries[i].image.lock();
    }
    return nullptr;
}

OverlayAtlasList::Entry* OverlayAtlasList::Named(const char* name)
{
    for (int i = 0; i < m_count; ++i) {
        if (std::strcmp(m_entries[i].name, name) == 0)
            return &m_entries[i];
    }
    return nullptr;
}

bool OverlayAtlasList::Add(const char* name, const std::shared_ptr<CGLImage>& image)
{
    if (!name || std::strlen(name) >= size_t(kNameSize)) {
        Logs::errorf("overlay: the atlas %.128s is not shared: its name is too long", name ? name : "(unnamed)");
        return false;
    }
    // A name already listed keeps its entry and only changes its image, so no name appears twice.
    Entry* entry = Named(name);
    if (!entry) {
        if (m_count == kCapacity) {
            Logs::errorf("overlay: the atlas %s is not shared: the list holds %d atlases", name, kCapacity);
            return false;
        }
        entry = &m_entries[m_count++];
        std::strcpy(entry->name, name);
    }
    entry->image = image;
    return true;
}

} // namespace orvix
