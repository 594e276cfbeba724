#pragma once
// The CSMTextSettings (74) values of a static or editable text: anti-alias
// kind, grid fitting, thickness and sharpness. Read and kept; nothing draws
// by them.

namespace swfplayer {

class stream;

struct csm_text_settings
{
    bool use_flash_type = false;
    int grid_fit = 0;
    float thickness = 0;
    float sharpness = 0;

    // The tag's body after the character id.
    void read(stream* in);
};

} // namespace swfplayer
