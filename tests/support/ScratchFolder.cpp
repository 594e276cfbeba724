#include "support/ScratchFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "skate-XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_path = pattern + "/";
}

ScratchFolder::~ScratchFolder()
{
    if (!m_previousDirectory.empty())
        std::filesystem::current_path(m_previousDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::enter()
{
    m_previousDirectory = std::filesystem::current_path().string();
    std::filesystem::current_path(m_path);
}

} // namespace testsupport
