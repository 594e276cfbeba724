#include "io/CDiskPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace engine {
namespace io {

namespace {

bool exists(const core::stringc& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// The entry of folder whose name matches part ignoring case, "" when none.
core::stringc findEntry(const core::stringc& folder, const core::stringc& part)
{
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return core::stringc();
    core::stringc found;
    while (const dirent* entry = readdir(directory)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(directory);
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
    if (exists(path))
        return path;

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
        if (!exists(next)) {
            const core::stringc entry = findEntry(resolved, part);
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
