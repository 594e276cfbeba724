#pragma once
// The control and definition tags whose loaders read little: the timeline
// markers, the tags that carry nothing the player uses, the movie's file
// attributes, exports and imports, symbol classes, scenes and frame labels,
// font names, and the tags that reach a definition read earlier.

namespace swfplayer {

class movie_definition_sub;
class stream;

// End (0): the tag loop itself ends the timeline.
void end_loader(stream* in, int tag_code, movie_definition_sub* m);
// Tags that carry nothing the player keeps: Protect (24), JPEGTables (8),
// DefineVideoStream (60), VideoFrame (61), SetTabIndex (66), Metadata (77).
void null_loader(stream* in, int tag_code, movie_definition_sub* m);
// FrameLabel (43): names the frame being loaded.
void frame_label_loader(stream* in, int tag_code, movie_definition_sub* m);
// EnableDebugger (58) and EnableDebugger2 (64): the password is dropped.
void define_enable_debugger_loader(stream* in, int tag_code, movie_definition_sub* m);
// FileAttributes (69): the metadata and ActionScript 3 flags.
void define_file_attribute_loader(stream* in, int tag_code, movie_definition_sub* m);
// ExportAssets (56): names a font, character, bitmap or sound of the movie;
// an exported bitmap is offered to the host's texture loader.
void export_loader(stream* in, int tag_code, movie_definition_sub* m);
// ImportAssets (57): reads the source movie through the player (tried again
// under the working directory) and records the fonts and characters it
// exports under the ids given. A movie that cannot be had is logged and
// nothing is recorded.
void import_loader(stream* in, int tag_code, movie_definition_sub* m);
// SymbolClass (76).
void symbol_class_loader(stream* in, int tag_code, movie_definition_sub* m);
// DefineSceneAndFrameLabelData (86).
void define_scene_loader(stream* in, int tag_code, movie_definition_sub* m);
// DefineFontName (88): names a font defined earlier and clears its style.
void define_font_name(stream* in, int tag_code, movie_definition_sub* m);
// CSMTextSettings (74): handed to the text definition it names.
void define_csm_textsetting_loader(stream* in, int tag_code, movie_definition_sub* m);
// DefineButtonSound (17): handed to the button it names.
void button_sound_loader(stream* in, int tag_code, movie_definition_sub* m);

// Whether the loaders describe what they read: never, as nothing turns the
// switch on. A host asks it before it installs a log callback of its own.
bool get_verbose_parse();

} // namespace swfplayer
