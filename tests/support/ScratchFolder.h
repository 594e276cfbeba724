#pragma once
// A fresh temporary folder for the files a test writes, removed with its
// contents at the end; optionally the working directory meanwhile.

#include <string>

namespace testsupport {

class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, with a trailing "/".
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }
    // Makes the folder the working directory until destruction.
    void enter();

private:
    std::string m_path;
    std::string m_previousDirectory;
};

} // namespace testsupport
