#include "swfplayer/swfplayer_as_classes/as_sprite.h"

#include "swfplayer/not_built_yet.h"

namespace swfplayer {

void sprite_play(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.play");
}

void sprite_stop(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.stop");
}

void sprite_goto_and_stop(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.gotoAndStop");
}

void sprite_goto_and_play(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.gotoAndPlay");
}

void sprite_next_frame(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.nextFrame");
}

void sprite_prev_frame(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.prevFrame");
}

void sprite_get_bytes_loaded(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.getBytesLoaded");
}

void sprite_get_bytes_total(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.getBytesTotal");
}

void sprite_swap_depths(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.swapDepths");
}

void sprite_duplicate_movieclip(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.duplicateMovieClip");
}

void sprite_get_depth(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.getDepth");
}

void sprite_create_empty_movieclip(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.createEmptyMovieClip");
}

void sprite_remove_movieclip(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.removeMovieClip");
}

void sprite_hit_test(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.hitTest");
}

void sprite_start_drag(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.startDrag");
}

void sprite_stop_drag(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.stopDrag");
}

void sprite_loadmovie(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.loadMovie");
}

void sprite_unloadmovie(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.unloadMovie");
}

void sprite_getnexthighestdepth(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.getNextHighestDepth");
}

void sprite_instance_at_depth(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.getInstanceAtDepth");
}

void sprite_create_text_field(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.createTextField");
}

void sprite_attach_movie(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.attachMovie");
}

void sprite_begin_fill(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.beginFill");
}

void sprite_end_fill(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.endFill");
}

void sprite_line_to(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.lineTo");
}

void sprite_move_to(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.moveTo");
}

void sprite_curve_to(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.curveTo");
}

void sprite_clear(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.clear");
}

void sprite_line_style(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.lineStyle");
}

void sprite_set_fps(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.setFPS");
}

void sprite_add_script(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip.addFrameScript");
}

void as_global_movieclip_ctor(const fn_call&)
{
    static bool s_logged = false;
    log_not_built_yet(&s_logged, "MovieClip");
}

} // namespace swfplayer
