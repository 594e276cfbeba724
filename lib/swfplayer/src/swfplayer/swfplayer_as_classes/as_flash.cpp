/*
 * Assembles the package tree for one player: flash_init attaches the objects built by geom_init
 * and event_init. The geometry members are native functions, so a point or matrix comes into being
 * only when a script calls its constructor.
 */
#include "swfplayer/swfplayer_as_classes/as_flash.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/as_object.h"
#include "swfplayer/swfplayer_as_classes/as_color_transform.h"
#include "swfplayer/swfplayer_as_classes/as_event.h"
#include "swfplayer/swfplayer_as_classes/as_matrix.h"
#include "swfplayer/swfplayer_as_classes/as_point.h"
#include "swfplayer/swfplayer_as_classes/as_transform.h"

namespace swfplayer {

as_object* flash_init(player* owner)
{
    // Returned as a raw pointer, so the caller has to take hold of the tree.
    as_object* flash = new as_object(owner);
    flash->builtin_member("geom", as_value(geom_init(owner)));
    flash->builtin_member("Events", as_value(event_init(owner)));
    return flash;
}

as_object* geom_init(player* owner)
{
    as_object* geom = new as_object(owner);
    geom->builtin_member("Point", native_value(owner, as_global_point_ctor));
    geom->builtin_member("Matrix", native_value(owner, as_global_matrix_ctor));
    geom->builtin_member("Transform", native_value(owner, as_global_transform_ctor));
    geom->builtin_member("ColorTransform", native_value(owner, as_global_color_transform_ctor));
    return geom;
}

} // namespace swfplayer
