#pragma once
// A whole movie as roots and importing movies see it.

#include "swfplayer/character_def.h"

namespace swfplayer {

class bitmap_info;
class root;

class movie_definition : public character_def
{
public:
    // Told each distinct source URL of the movie's imports.
    class import_visitor
    {
    public:
        virtual ~import_visitor() = default;
        virtual void visit(const char* source_url) = 0;
    };

    explicit movie_definition(player* owner) : character_def(owner) { }

    virtual int get_version() const = 0;
    // Whole pixels of the frame rectangle, rounded up.
    virtual float get_width_pixels() const = 0;
    virtual float get_height_pixels() const = 0;
    virtual int get_frame_count() const = 0;
    virtual float get_frame_rate() const = 0;
    // A new root showing this movie.
    virtual root* create_instance() = 0;
    virtual void visit_imported_movies(import_visitor* visitor) = 0;
    virtual int get_bitmap_info_count() const = 0;
    // The caller keeps i in range.
    virtual bitmap_info* get_bitmap_info(int i) const = 0;
};

} // namespace swfplayer
