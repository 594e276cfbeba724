/*
 * Manages what players share: a new glyph source replaces and deletes the old one, and a player
 * that goes is taken off the list.
 */
#include "swfplayer/player_context.h"

#include "swfplayer/bitmap_glyph_provider.h"
#include "swfplayer/glyph_provider.h"

namespace swfplayer {

player_context::~player_context()
{
    delete m_glyph_provider;
    delete m_bitmap_glyph_provider;
}

void player_context::set_glyph_provider(glyph_provider* provider)
{
    // Setting the source already owned must stop here, or the delete below would leave the member
    // pointing at a freed object.
    if (provider == m_glyph_provider)
        return;
    delete m_glyph_provider;
    m_glyph_provider = provider;
}

void player_context::set_bitmap_glyph_provider(bitmap_glyph_provider* provider)
{
    if (provider == m_bitmap_glyph_provider)
        return;
    delete m_bitmap_glyph_provider;
    m_bitmap_glyph_provider = provider;
}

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
