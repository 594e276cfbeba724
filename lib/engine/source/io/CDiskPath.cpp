/*
 * Finds how a name is really spelt on disk by walking its parts from left to right. The part found
 * so far is the folder searched for the next, so each step uses the true spelling. With
 * "data/ui.png" on disk, "Data\UI.png" first becomes "Data/UI.png", then "data", then
 * "data/ui.png".
 */
#include "io/CDiskPath.h"

#include "os/DiskEntry.h"

#include <strings.h>

namespace engine {
namespace io {

namespace {

// The entry of folder whose name matches part ignoring case, "" when none.
core::stringc findEntry(const core::stringc& folder, const core::stringc& part)
{
    core::stringc found;
    // Returning true goes on to the next entry; false stops at the first match.
    os::visitFolder(folder.empty() ? "." : folder.c_str(), [&](const c8* name) {
        if (strcasecmp(name, part.c_str()) != 0)
            return true;
        found = name;
        return false;
    });
    return found;
}

// Joins the folder built so far and one more part.
core::stringc join(const core::stringc& folder, const core::stringc& part)
{
    if (folder.empty())
        return part;
    if (folder[folder.size() - 1] == '/')
        return folder + part;
    return folder + "/" + part;
}

} // namespace

core::stringc CDiskPath::resolve(const c8* name, bool forWriting)
{
    if (!name || !*name)
        return core::stringc();
    core::stringc path(name);
    for (u32 i = 0; i < path.size(); ++i)
        if (path[i] == '\\')
            path[i] = '/';
    if (os::diskEntryExists(path.c_str()))
        return path;

    // The leading '/' yields an empty part that the loop skips, so the root has to be put in here.
    core::stringc resolved = path[0] == '/' ? core::stringc("/") : core::stringc();
    u32 begin = 0;
    while (begin < path.size()) {
        s32 end = path.findNext('/', begin);
        const bool last = end < 0;
        if (last)
            end = s32(path.size());
        const core::stringc part = path.subString(s32(begin), end - s32(begin));
        begin = u32(end) + 1;
        if (part.empty())
            continue;
        core::stringc next = join(resolved, part);
        if (!os::diskEntryExists(next.c_str())) {
            const core::stringc entry = findEntry(resolved, part);
            // When writing, a missing last part keeps the caller's spelling. In "new/" the part
            // "new" is not the last one, as a '/' follows it, so it must exist.
            if (!entry.empty())
                next = join(resolved, entry);
            else if (!(last && forWriting))
                return core::stringc();
        }
        resolved = next;
    }
    return resolved;
}

} // namespace io
} // namespace engine
