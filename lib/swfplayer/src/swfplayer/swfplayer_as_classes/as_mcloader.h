#pragma once
// The script MovieClipLoader: loads a movie file into a clip's place and
// tells its listeners how the load goes. loadClip reads the whole file at
// once (onLoadStart, or onLoadError with "URLNotFound"); the loader's next
// advance puts the movie in the target's place and sends onLoadInit,
// onLoadProgress and onLoadComplete. A movie whose End tag comes before the
// length its header gives never completes: its load stays, told its
// progress on every advance. The root advances the loader from its first
// listener until a pass finds no load left. Listeners, targets and the
// clips made are known weakly.

#include "base/array.h"
#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/event_id.h"
#include "swfplayer/listener.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_ptr.h"

namespace swfplayer {

class as_environment;
struct fn_call;

class as_mcloader : public as_object
{
public:
    explicit as_mcloader(player* owner);

    bool is(int class_code) const override { return class_code == AS_MCLOADER || as_object::is(class_code); }
    void advance(float seconds) override;

    listener& get_listeners() { return m_listeners; }
    int get_pending_count() const { return m_pending.size(); }
    // Reads the movie at url (against the working directory) for the target
    // that env resolves; false, with onLoadError, when it cannot be read.
    bool load_clip(const char* url, const as_value& target, as_environment* env);

private:
    struct load_record
    {
        smart_ptr<movie_def_impl> m_def;
        weak_ptr<character> m_target;
        // The clip that took the target's place; made tells a dead one from none yet.
        weak_ptr<character> m_instance;
        bool m_made = false;
    };

    // Puts the movie in the target's place (a dead target is forgotten) and
    // sends onLoadInit.
    void make_instance(int index, const array<as_value>& args);
    // Sends the event with the arguments to every listener.
    void notify(event_id::id_code event, const array<as_value>& args);

    listener m_listeners;
    array<load_record> m_pending;
};

void as_global_mcloader_ctor(const fn_call& fn);

} // namespace swfplayer
