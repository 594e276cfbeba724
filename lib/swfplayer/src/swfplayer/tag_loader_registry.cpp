/*
 * Finds the loader for a SWF tag code in a heap-allocated hash table, made on first use and kept
 * until clears_tag_loaders deletes it. ensure_loaders_registered copies the static list into the
 * table only when the table is empty, so calling it again adds nothing. The test is for emptiness,
 * not completeness: a loader of one's own must be registered after that call, or the static list
 * is not added at all. Codes that share a function are told apart by the tag_code passed to it.
 */
#include "swfplayer/tag_loader_registry.h"

#include "base/hash.h"
#include "swfplayer/abc_def.h"
#include "swfplayer/bitmap_tag_loaders.h"
#include "swfplayer/button_character_definition.h"
#include "swfplayer/do_action.h"
#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/font_tag_loaders.h"
#include "swfplayer/place_object_2.h"
#include "swfplayer/remove_object_2.h"
#include "swfplayer/set_background_color.h"
#include "swfplayer/shape_tag_loaders.h"
#include "swfplayer/sprite_definition.h"
#include "swfplayer/swfplayer_sound.h"
#include "swfplayer/tag_loaders.h"
#include "swfplayer/text_character_def.h"

namespace swfplayer {

namespace {

typedef hash<int, loader_function> loader_table;

// Null before the first use and again after clears_tag_loaders.
loader_table* s_tag_loaders = nullptr;

// Room for every code without growing.
const int TABLE_SLOTS = 256;

struct registration
{
    int code;
    loader_function loader;
};

// In registration order.
const registration s_registrations[] = {
    { 0, end_loader },
    { 2, define_shape_loader },
    { 4, place_object_2_loader },
    { 5, remove_object_2_loader },
    { 6, define_bits_jpeg_loader },
    { 7, button_character_loader },
    { 8, null_loader }, // JPEGTables
    { 9, set_background_color_loader },
    { 10, define_font_loader },
    { 11, define_text_loader },
    { 12, do_action_loader },
    { 13, define_font_info_loader },
    { 14, define_sound_loader },
    { 15, start_sound_loader },
    { 17, button_sound_loader },
    { 18, sound_stream_head_loader },
    { 19, sound_stream_block_loader },
    { 20, define_bits_lossless_2_loader },
    { 21, define_bits_jpeg2_loader },
    { 22, define_shape_loader },
    { 24, null_loader }, // Protect
    { 26, place_object_2_loader },
    { 28, remove_object_2_loader },
    { 32, define_shape_loader },
    { 33, define_text_loader },
    { 37, define_edit_text_loader },
    { 34, button_character_loader },
    { 35, define_bits_jpeg3_loader },
    { 36, define_bits_lossless_2_loader },
    { 39, sprite_loader },
    { 43, frame_label_loader },
    { 45, sound_stream_head_loader },
    { 46, define_shape_morph_loader },
    { 48, define_font_loader },
    { 56, export_loader },
    { 57, import_loader },
    { 58, define_enable_debugger_loader },
    { 59, do_init_action_loader },
    { 60, null_loader }, // DefineVideoStream
    { 61, null_loader }, // VideoFrame
    { 62, define_font_info_loader },
    { 64, define_enable_debugger_loader },
    { 66, null_loader }, // SetTabIndex
    { 69, define_file_attribute_loader },
    { 70, place_object_2_loader },
    { 73, define_font_alignzones_loader },
    { 74, define_csm_textsetting_loader },
    { 75, define_font_loader },
    { 76, symbol_class_loader },
    { 77, null_loader }, // Metadata
    { 82, define_abc_loader },
    { 83, define_shape_loader },
    { 84, define_shape_morph_loader },
    { 86, define_scene_loader },
    { 88, define_font_name },
    { 200, define_native_image_loader },
};

// Adding or removing a row means changing this number as well. It counts rows only and does not
// notice a code listed twice.
static_assert(sizeof(s_registrations) / sizeof(s_registrations[0]) == 56, "the player understands 56 codes");

} // namespace

void register_tag_loader(int tag_code, loader_function loader)
{
    // Lets a registration come before any other call, though the table then no longer counts as
    // empty.
    if (!s_tag_loaders)
        s_tag_loaders = new loader_table;
    s_tag_loaders->add(tag_code, loader);
}

bool get_tag_loader(int tag_code, loader_function* out)
{
    loader_function found = nullptr;
    // A table not yet made and a code not in it give the same answer, and out is left untouched in
    // both cases.
    if (!s_tag_loaders || !s_tag_loaders->get(tag_code, &found))
        return false;
    if (out)
        *out = found;
    return true;
}

bool is_tag_loaders_initialized()
{
    if (!s_tag_loaders)
        s_tag_loaders = new loader_table;
    // Done before ensure_loaders_registered adds its first pair, so its 56 adds go into a table
    // already large enough. A table that register_tag_loader made is enlarged here too, with its
    // entries kept.
    if (s_tag_loaders->capacity() < TABLE_SLOTS)
        s_tag_loaders->set_raw_capacity(TABLE_SLOTS);
    return !s_tag_loaders->empty();
}

void ensure_loaders_registered()
{
    if (is_tag_loaders_initialized())
        return;
    for (const registration& r : s_registrations)
        register_tag_loader(r.code, r.loader);
}

void clears_tag_loaders()
{
    // Deleting null is harmless, so this may be called twice. Resetting the pointer makes the next
    // use allocate a new table instead of reaching into the freed one.
    delete s_tag_loaders;
    s_tag_loaders = nullptr;
}

} // namespace swfplayer
