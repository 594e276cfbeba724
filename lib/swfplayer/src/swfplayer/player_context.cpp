#include "swfplayer/player_context.h"

namespace swfplayer {

void player_context::remove_player(player* p)
{
    for (int i = 0; i < m_players.size(); ++i) {
        if (m_players[i] == p) {
            m_players.remove(i);
            return;
        }
    }
}

} // namespace swfplayer
