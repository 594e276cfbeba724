#pragma once

#include "base/array.h"
#include "swfplayer/ref_counted.h"

namespace swfplayer {

class player;

// What players that share fonts have in common; it lists the players made on
// it without owning them, and must outlive them.
class player_context : public ref_counted
{
public:
    void add_player(player* p) { m_players.push_back(p); }
    // Removes the first occurrence; later entries move down.
    void remove_player(player* p);
    const array<player*>& get_players() const { return m_players; }

private:
    array<player*> m_players;
};

} // namespace swfplayer
