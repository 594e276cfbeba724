/*
 * Polls two root variables of the shown movie and logs a value only when it differs from the last
 * one printed.
 */
#include "MenuNameLog.h"

#include "Core/Logs.h"
#include "menufx/RenderFX.h"
#include "swfplayer/as_value.h"
#include "swfplayer/character.h"

void MenuNameLog::frameDone(RenderFX* shown)
{
    if (shown != m_movie) {
        m_movie = shown;
        for (Name& name : m_names)
            name.printed.clear();
    }
    swfplayer::character* root = shown ? shown->GetRootMovie() : nullptr;
    if (!root)
        return;
    for (Name& name : m_names) {
        swfplayer::as_value value;
        if (!root->get_member(name.variable, &value) || value.is_undefined())
            continue;
        const std::string text = value.to_string();
        // Empty text leaves `printed` alone, so a name that goes blank and comes back unchanged is
        // not printed again.
        if (text.empty() || text == name.printed)
            continue;
        name.printed = text;
        Logs::infof("menu shows %s %s", name.what, text.c_str());
    }
}
