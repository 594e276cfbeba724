#pragma once
// The tag loaders that read nothing or little, and the stand-in for the codes
// whose readers are not built yet.

namespace swfplayer {

class movie_definition_sub;
class stream;

// End (0): the tag loop itself ends the timeline.
void end_loader(stream* in, int tag_code, movie_definition_sub* m);
// Protect (24).
void null_loader(stream* in, int tag_code, movie_definition_sub* m);
// FrameLabel (43): names the frame being loaded.
void frame_label_loader(stream* in, int tag_code, movie_definition_sub* m);
// A code the player knows but cannot read yet: skipped, and said once per code.
void not_built_yet_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
