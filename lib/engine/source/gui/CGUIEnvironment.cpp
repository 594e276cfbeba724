/*
 * Construction stores none of its arguments, and each posted event is answered with false.
 */
#include "gui/CGUIEnvironment.h"

namespace engine {
namespace gui {

CGUIEnvironment::CGUIEnvironment(io::IFileSystem*, video::IVideoDriver*, IOSOperator*) { }

bool CGUIEnvironment::postEventFromUser(const SEvent&)
{
    return false;
}

} // namespace gui
} // namespace engine
