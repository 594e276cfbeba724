#include "MenuCaptions.h"

void CaptionSettings(packkit::MenuMovieKit& kit, uint16_t font, int top)
{
    const char* const buttons[][2] = { { "btn_invert", "INVERT" },
                                       { "btn_left_handed", "LEFT_HANDED" },
                                       { "btn_orientation", "ORIENTATION" },
                                       { "btn_music_type", "MUSIC_TYPE" } };
    for (const auto& [button, caption] : buttons)
        kit.caption(button, std::string("BUTTONS::") + caption);
    const char* const words[][3] = { { "isYAxisInverted", "ON", "OFF" },
                                     { "areControlsFlipped", "ON", "OFF" },
                                     { "currentOrientation", "ORIENTATION_AUTO", "ORIENTATION_FIXED" },
                                     { "musicType", "MUSIC_MINE", "MUSIC_GAME" } };
    for (const auto& [variable, one, otherwise] : words)
        kit.stateWords(variable, std::string("BUTTONS::") + one, std::string("BUTTONS::") + otherwise);
    // Over the two volume groups of the band (a group is 168 pixels wide).
    const char* const headings[][2] = { { "effects", "EFFECTS" }, { "music_volume", "MUSIC_VOLUME" } };
    for (int i = 0; i < 2; ++i) {
        const std::string variable = std::string("heading_") + headings[i][0];
        kit.textField("txt_" + variable, variable, font, 14, { 8 + 168 * i, top - 22, 160, 20 });
        kit.captionVariable(variable, std::string("BUTTONS::") + headings[i][1]);
    }
}

void Captioned(packkit::MenuMovieKit& kit, const std::string& name, const packkit::MenuMovieKit::Box& box,
               const std::string& command, const std::string& argument, const std::string& caption,
               const std::vector<uint8_t>& then)
{
    kit.button(name, box, command, argument, then);
    kit.caption(name, "BUTTONS::" + caption);
}

void CaptionMusicPages(packkit::MenuMovieKit& kit)
{
    const char* const tabs[][2] = { { "btn_playlists", "PLAYLISTS" },
                                    { "btn_artists", "ARTISTS" },
                                    { "btn_songs", "SONGS" },
                                    { "btn_master", "MY_LIST" } };
    for (const auto& [tab, caption] : tabs)
        kit.caption(tab, std::string("BUTTONS::") + caption);
    const char* const controls[][2] = {
        { "btn_page_up", "PAGE_UP" }, { "btn_page_down", "PAGE_DOWN" }, { "btn_back", "BACK" }, { "btn_exit", "EXIT" }
    };
    for (const char* list : { "mc_playlist.", "mc_master_playlist." })
        for (const auto& [control, caption] : controls)
            kit.caption(list + std::string(control), std::string("BUTTONS::") + caption);
}
