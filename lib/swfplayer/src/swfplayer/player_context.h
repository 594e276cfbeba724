#pragma once

#include "base/array.h"
#include "swfplayer/ref_counted.h"

namespace swfplayer {

class bitmap_glyph_provider;
class glyph_provider;
class player;

// What players that share fonts have in common: their glyph sources, which
// it owns, and the list of the players made on it, which it does not own and
// must outlive.
class player_context : public ref_counted
{
public:
    ~player_context() override;

    // The TrueType glyph source; the context takes it over (null removes it).
    void set_glyph_provider(glyph_provider* provider);
    glyph_provider* get_glyph_provider() const { return m_glyph_provider; }
    // The bitmap-font glyph source; the context takes it over (null removes it).
    void set_bitmap_glyph_provider(bitmap_glyph_provider* provider);
    bitmap_glyph_provider* get_bitmap_glyph_provider() const { return m_bitmap_glyph_provider; }

    void add_player(player* p) { m_players.push_back(p); }
    // Removes the first occurrence; later entries move down.
    void remove_player(player* p);
    const array<player*>& get_players() const { return m_players; }

private:
    array<player*> m_players;
    glyph_provider* m_glyph_provider = nullptr;
    bitmap_glyph_provider* m_bitmap_glyph_provider = nullptr;
};

} // namespace swfplayer
