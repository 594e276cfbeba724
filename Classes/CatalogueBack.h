#pragma once
// The catalogue's way back, for the desktop's back key: the shown button
// that wears the back picture the catalogue's pages share ("<": a cover
// page's or the list's closes the catalogue, a game's page goes back to
// where it came from). The topmost of them, as a finger would meet it.

class VUV;

class CatalogueBack
{
public:
    // Its centre, a point of the catalogue's window; false when none shows.
    static bool Centre(const VUV& catalogue, float& x, float& y);
};
