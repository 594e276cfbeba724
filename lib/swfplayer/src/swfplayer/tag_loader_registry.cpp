#include "swfplayer/tag_loader_registry.h"

#include "base/hash.h"
#include "swfplayer/do_action.h"
#include "swfplayer/place_object_2.h"
#include "swfplayer/remove_object_2.h"
#include "swfplayer/sprite_definition.h"
#include "swfplayer/tag_loaders.h"

namespace swfplayer {

namespace {

typedef hash<int, loader_function> loader_table;

loader_table* s_tag_loaders = nullptr;

// Room for every code without growing.
const int TABLE_SLOTS = 256;

struct registration
{
    int code;
    loader_function loader;
};

// In registration order. Codes whose readers are not built yet are skipped
// by not_built_yet_loader until their readers land.
const registration s_registrations[] = {
    { 0, end_loader },
    { 2, not_built_yet_loader }, // DefineShape
    { 4, place_object_2_loader },
    { 5, remove_object_2_loader },
    { 6, not_built_yet_loader }, // DefineBits
    { 7, not_built_yet_loader }, // DefineButton
    { 8, not_built_yet_loader }, // JPEGTables
    { 9, not_built_yet_loader }, // SetBackgroundColor
    { 10, not_built_yet_loader }, // DefineFont
    { 11, not_built_yet_loader }, // DefineText
    { 12, do_action_loader },
    { 13, not_built_yet_loader }, // DefineFontInfo
    { 14, not_built_yet_loader }, // DefineSound
    { 15, not_built_yet_loader }, // StartSound
    { 17, not_built_yet_loader }, // DefineButtonSound
    { 18, not_built_yet_loader }, // SoundStreamHead
    { 19, not_built_yet_loader }, // SoundStreamBlock
    { 20, not_built_yet_loader }, // DefineBitsLossless
    { 21, not_built_yet_loader }, // DefineBitsJPEG2
    { 22, not_built_yet_loader }, // DefineShape2
    { 24, null_loader }, // Protect
    { 26, place_object_2_loader },
    { 28, remove_object_2_loader },
    { 32, not_built_yet_loader }, // DefineShape3
    { 33, not_built_yet_loader }, // DefineText2
    { 37, not_built_yet_loader }, // DefineEditText
    { 34, not_built_yet_loader }, // DefineButton2
    { 35, not_built_yet_loader }, // DefineBitsJPEG3
    { 36, not_built_yet_loader }, // DefineBitsLossless2
    { 39, sprite_loader },
    { 43, frame_label_loader },
    { 45, not_built_yet_loader }, // SoundStreamHead2
    { 46, not_built_yet_loader }, // DefineMorphShape
    { 48, not_built_yet_loader }, // DefineFont2
    { 56, not_built_yet_loader }, // ExportAssets
    { 57, not_built_yet_loader }, // ImportAssets
    { 58, not_built_yet_loader }, // EnableDebugger
    { 59, do_init_action_loader },
    { 60, not_built_yet_loader }, // DefineVideoStream
    { 61, not_built_yet_loader }, // VideoFrame
    { 62, not_built_yet_loader }, // DefineFontInfo2
    { 64, not_built_yet_loader }, // EnableDebugger2
    { 66, not_built_yet_loader }, // SetTabIndex
    { 69, not_built_yet_loader }, // FileAttributes
    { 70, place_object_2_loader },
    { 73, not_built_yet_loader }, // DefineFontAlignZones
    { 74, not_built_yet_loader }, // CSMTextSettings
    { 75, not_built_yet_loader }, // DefineFont3
    { 76, not_built_yet_loader }, // SymbolClass
    { 77, not_built_yet_loader }, // Metadata
    { 82, not_built_yet_loader }, // DoABC
    { 83, not_built_yet_loader }, // DefineShape4
    { 84, not_built_yet_loader }, // DefineMorphShape2
    { 86, not_built_yet_loader }, // DefineSceneAndFrameLabelData
    { 88, not_built_yet_loader }, // DefineFontName
    { 200, not_built_yet_loader }, // the system's own native image
};

static_assert(sizeof(s_registrations) / sizeof(s_registrations[0]) == 56, "the player understands 56 codes");

} // namespace

void register_tag_loader(int tag_code, loader_function loader)
{
    if (!s_tag_loaders)
        s_tag_loaders = new loader_table;
    s_tag_loaders->add(tag_code, loader);
}

bool get_tag_loader(int tag_code, loader_function* out)
{
    loader_function found = nullptr;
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
    delete s_tag_loaders;
    s_tag_loaders = nullptr;
}

} // namespace swfplayer
