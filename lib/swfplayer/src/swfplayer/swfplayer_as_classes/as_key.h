#pragma once
// The Key singleton of a player's _global object: eighteen key-code
// constants (enumerated, so for..in lists them), the key state and the key
// listeners. The game feeds no key events to the player, so every key reads
// up and the last code stays 0.

#include "swfplayer/as_object.h"
#include "swfplayer/listener.h"

#include <cstdint>

namespace swfplayer {

class as_key : public as_object
{
public:
    enum
    {
        KEY_CODE_COUNT = 223
    };

    explicit as_key(player* owner);

    bool is(int class_code) const override { return class_code == AS_KEY || as_object::is(class_code); }

    // False for a code outside 0..222.
    bool is_down(int code) const;
    int get_last_code() const { return m_last_code; }
    listener& get_listeners() { return m_listeners; }

private:
    uint8_t m_keys[(KEY_CODE_COUNT + 7) / 8] = {};
    int m_last_code = 0;
    listener m_listeners;
};

as_object* key_init(player* owner);

} // namespace swfplayer
