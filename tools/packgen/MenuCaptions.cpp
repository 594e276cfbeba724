/*
 * Puts captions, statistics rows and the shop's part line on the kit's menus, and assembles the
 * SWF action code that fills them while the movie runs. Fixed words go to the kit as string-table
 * keys, while a part's name and state are asked of the host by fscommand. KeepInventory's code has
 * to run before ShowPart's, which looks up the ids stored under the _root.inv_ names and fills the
 * fields PartLine made.
 */
#include "MenuCaptions.h"

namespace {

using A = packkit::ActionAssembler;
using packkit::MenuMovieKit;

void pushRoot(A& code, const std::string& name)
{
    code.pushString("_root").getVariable().pushString(name).action(A::GET_MEMBER);
}

// Sends fscommand("GetString", <the key the code pushes>) and leaves
// _root.retval, the answer, on the stack.
constexpr int kStatColumnWidth = 146;

void fetchText(A& code, const std::vector<uint8_t>& key)
{
    // The key comes as code, so it can be worked out at run time; it must leave exactly one value,
    // which GetURL2 takes together with the command. The host has to set retval before the next
    // action reads it.
    code.pushString("FSCommand:GetString").raw(key).getUrl2(0);
    pushRoot(code, "retval");
}

} // namespace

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
        // The headings start at x 8 and 176 and are 160 wide, leaving 8 pixels between them; each
        // ends 2 pixels above top.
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
        { "btn_page_up", "PAGE_UP" },
        { "btn_page_down", "PAGE_DOWN" },
        { "btn_back", "PREVIOUS_LIST" }, // from a group's songs to its list
        { "btn_exit", "BACK" }, // off the page, as every screen's Back
    };
    // The trailing dot makes a path such as mc_playlist.btn_page_up, so both lists get the same
    // four captions.
    for (const char* list : { "mc_playlist.", "mc_master_playlist." })
        for (const auto& [control, caption] : controls)
            kit.caption(list + std::string(control), std::string("BUTTONS::") + caption);
    kit.captionVariable("list_empty", "BUTTONS::EMPTY_LIST");
}

void StatRows(MenuMovieKit& kit, uint16_t font, int x, int y, int frames, int columns)
{
    // Rounds up so that all eight fit: 3 columns give (8 + 2) / 3 = 3 rows, with two in the last
    // column. columns must be at least 1.
    const int rows = (8 + columns - 1) / columns;
    for (int k = 0; k < 8; ++k) {
        const std::string n = std::to_string(k);
        const int top = y + 16 * (k % rows);
        // x accumulates, moving once as k enters a new column: with 3 rows, at k = 3 and k = 6.
        x += k > 0 && k % rows == 0 ? kStatColumnWidth : 0;
        // Bound to the root's variables, in a container or not.
        kit.textField("txt_stat_name_" + n, "_root.stat_name_" + n, font, 11, { x, top, 64, 15 });
        kit.captionVariable("stat_name_" + n, "BUTTONS::STAT_" + n);
        kit.progressClip("mc_stat_" + n, { x + 66, top + 3, 44, 9 }, frames);
        kit.textField("txt_stat_value_" + n, "_root.stat_value_" + n, font, 11, { x + 112, top, 28, 15 });
    }
}

std::vector<uint8_t> KeepInventory()
{
    A code;
    for (int n = 0; n < 3; ++n) {
        // Here array_index is the character, array_0 the kind and array_1 to array_3 the ids. With
        // 2, 1 and 5, 6, 7 the loop sets inv_2_1_0 = 5, inv_2_1_1 = 6 and inv_2_1_2 = 7.
        code.pushString("_root").getVariable().pushString("inv_");
        pushRoot(code, "array_index");
        code.action(A::ADD2).pushString("_").action(A::ADD2);
        pushRoot(code, "array_0");
        code.action(A::ADD2).pushString("_" + std::to_string(n)).action(A::ADD2);
        pushRoot(code, "array_" + std::to_string(n + 1));
        code.action(A::SET_MEMBER);
    }
    return code.bytes();
}

void PartLine(MenuMovieKit& kit, uint16_t font, const MenuMovieKit::Box& lock)
{
    kit.textField("txt_part_name", "part_name", font, 18, { 60, 206, 360, 26 }, false, MenuMovieKit::Align::kCentre);
    kit.textField("txt_part_state", "part_state", font, 14, { 60, 234, 360, 20 }, false, MenuMovieKit::Align::kCentre);
    kit.clip("mc_lock", lock);
    // The shop's screen shows the lock only while the part is locked.
    A hide;
    // The old _visible is ANDed with isLocked == 1, so this can hide the lock but never reveal it
    // where it was already hidden.
    hide.pushString("_root").getVariable().pushString("mc_lock").action(A::GET_MEMBER).pushString("_visible");
    hide.pushString("_root").getVariable().pushString("mc_lock").action(A::GET_MEMBER);
    hide.pushString("_visible").action(A::GET_MEMBER);
    pushRoot(hide, "isLocked");
    hide.pushInt(1).action(A::EQUALS2).action(A::AND).action(A::SET_MEMBER);
    kit.afterScreens(hide.bytes());
}

std::vector<uint8_t> ShowPart(int kind)
{
    // kind indexes this table unchecked, so it must be 0, 1 or 2.
    static const char* const kKinds[] = { "DECK_", "TRUCK_", "WHEEL_" };
    A code;
    // _root.part_name: MENU::<KIND>_<id + 1>, id = _root["inv_" + character + "_" + kind + "_" + array_index].
    code.pushString("_root").getVariable().pushString("part_name");
    A key;
    key.pushString(std::string("MENU::") + kKinds[kind]);
    key.pushString("_root").getVariable().pushString("inv_");
    pushRoot(key, "shownCharacter");
    key.action(A::ADD2).pushString("_" + std::to_string(kind) + "_").action(A::ADD2);
    pushRoot(key, "array_index");
    // The 1 is added before the prefix is joined, because ADD2 appends once either side is a
    // string: a stored number 4 gives MENU::DECK_5. Unlike in KeepInventory, array_index is the
    // part's place in the row here.
    key.action(A::ADD2).action(A::GET_MEMBER).pushInt(1).action(A::ADD2).action(A::ADD2);
    fetchText(code, key.bytes());
    code.action(A::SET_MEMBER);
    // _root.part_state and the lock, by isLocked.
    const std::string locked = "showPart.locked_" + std::to_string(kind);
    const std::string asked = "showPart.asked_" + std::to_string(kind);
    code.pushString("_root").getVariable().pushString("part_state");
    A state;
    pushRoot(state, "isLocked");
    // Both branches reach the asked label with exactly one key pushed. SWF jumps are relative and
    // both labels lie inside state, so its bytes still work once fetchText splices them into code.
    state.pushInt(1).action(A::EQUALS2).ifTrue(locked);
    state.pushString("BUTTONS::EQUIPPED").jump(asked);
    state.label(locked).pushString("BUTTONS::LOCKED").label(asked);
    fetchText(code, state.bytes());
    code.action(A::SET_MEMBER);
    // A plain assignment, so the lock comes back for a locked part after an equipped one hid it.
    code.pushString("_root").getVariable().pushString("mc_lock").action(A::GET_MEMBER).pushString("_visible");
    pushRoot(code, "isLocked");
    code.pushInt(1).action(A::EQUALS2).action(A::SET_MEMBER);
    return code.bytes();
}
