#pragma once
// A fresh temporary folder for the files a test writes, removed with its
// contents at the end; optionally the working directory meanwhile.

#include <string>

namespace testsupport {

class ScratchFolder
{
public:
    enum Mode
    {
        Outside,
        Entered
    };

    // Entered makes the folder the working directory until destruction.
    explicit ScratchFolder(Mode mode = Outside);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, with a trailing "/".
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + name; }
    // Makes the folder the working directory until destruction.
    void enter();

    // Writes bytes to the relative name, making parent folders as needed.
    void write(const std::string& name, const std::string& bytes) const;
    // The contents of the relative name, empty when missing.
    std::string read(const std::string& name) const;

private:
    std::string m_path;
    std::string m_previousDirectory;
};

// The contents of the file at path, empty when missing.
std::string ReadFileBytes(const std::string& path);

} // namespace testsupport
