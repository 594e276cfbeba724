#pragma once
// The overlay's rooms by key (the room JID), in byte order of the keys, each
// owned by the list: removing, clearing or destroying the list deletes them.

#include <map>
#include <memory>
#include <string>

namespace orvix {

class TavrixChatRoom;

class TavrixChatRoomList
{
public:
    TavrixChatRoomList() = default;
    ~TavrixChatRoomList() { Clear(); }
    TavrixChatRoomList(const TavrixChatRoomList&) = delete;
    TavrixChatRoomList& operator=(const TavrixChatRoomList&) = delete;

    // Stores the room under the name; a different room held there is deleted.
    // 0, nothing stored, without a name or for a room held under another.
    int Add(const char* name, TavrixChatRoom* room);
    // Null when absent.
    TavrixChatRoom* Find(const char* name) const;
    // Deletes the named room and returns the one that follows it, the first
    // when it was the last, null when none is left or the name is absent.
    TavrixChatRoom* Remove(const char* name);
    // Null outside 0 .. count - 1.
    TavrixChatRoom* Get(int index) const;
    int Count() const { return static_cast<int>(m_rooms.size()); }
    void Clear();

private:
    std::map<std::string, std::unique_ptr<TavrixChatRoom>> m_rooms;
};

} // namespace orvix
