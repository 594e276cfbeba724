/*
 * Keeps the rooms in a map from name to owning pointer, so a room is deleted when its entry is
 * replaced, erased or cleared, and positions for Get follow the sorted names and shift as rooms
 * come and go.
 */
#include "Online/TavrixChatRoomList.h"

#include "Online/TavrixChatRoom.h"

#include <iterator>

namespace orvix {

int TavrixChatRoomList::Add(const char* name, TavrixChatRoom* room)
{
    if (!name)
        return 0;
    // A room held under another name would be deleted twice.
    for (const auto& entry : m_rooms) {
        if (room && entry.second.get() == room && entry.first != name)
            return 0;
    }
    std::unique_ptr<TavrixChatRoom>& held = m_rooms[name];
    // Adding a room again under its own name must skip the reset, which would delete the very room
    // being stored.
    if (held.get() != room)
        held.reset(room);
    return 1;
}

TavrixChatRoom* TavrixChatRoomList::Find(const char* name) const
{
    const auto found = name ? m_rooms.find(name) : m_rooms.end();
    return found == m_rooms.end() ? nullptr : found->second.get();
}

TavrixChatRoom* TavrixChatRoomList::Remove(const char* name)
{
    auto found = name ? m_rooms.find(name) : m_rooms.end();
    if (found == m_rooms.end())
        return nullptr;
    found = m_rooms.erase(found);
    if (m_rooms.empty())
        return nullptr;
    // The successor wraps round: of a, b and c, removing b returns c and removing c returns a.
    return (found == m_rooms.end() ? m_rooms.begin() : found)->second.get();
}

TavrixChatRoom* TavrixChatRoomList::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return std::next(m_rooms.begin(), index)->second.get();
}

void TavrixChatRoomList::Clear()
{
    m_rooms.clear();
}

} // namespace orvix
