#pragma once
// The one process-wide table from SWF tag code to the function that reads
// that tag into a movie or sprite definition. The tag loop knows no tag
// itself: it looks each code up here. Main thread only.

namespace swfplayer {

class movie_definition_sub;
class stream;

// Reads the body of the open tag from in into m; the reader closes the tag
// afterwards, so a loader may read less than the body.
typedef void (*loader_function)(stream* in, int tag_code, movie_definition_sub* m);

// Adds the pair without looking the code up first: register each code once.
void register_tag_loader(int tag_code, loader_function loader);
// False when the code has no loader; otherwise true, and the loader is
// stored through out when out is not null.
bool get_tag_loader(int tag_code, loader_function* out);
// Whether the table holds any loader (it is made, with room for every
// code, on the way).
bool is_tag_loaders_initialized();
// Registers the loaders of the 56 codes the player understands, once.
void ensure_loaders_registered();
// Empties and frees the table; the next ensure_loaders_registered fills it again.
void clears_tag_loaders();

} // namespace swfplayer
