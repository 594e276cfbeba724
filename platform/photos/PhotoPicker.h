#pragma once
// The phone's photo library on the desktop. The shell offers the pictures
// of a folder (its --photos option), one after the other in name order,
// each presentation answering the next; headless, a test scripts the answer
// instead: a picture's bytes or a cancel. With neither, there is no library.
//
// A presentation ends before present returns, on the caller's thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class PhotoPicker
{
public:
    // The picked file's bytes; null for a cancelled pick.
    using Finished = std::function<void(const std::vector<uint8_t>* picture)>;
    // A picture file larger than this is passed over, logged.
    static constexpr int64_t MAX_PICTURE_BYTES = 32 << 20;

    // The one library of the process.
    static PhotoPicker& shared();

    // Pictures (".png", ".jpg", ".jpeg") of the folder; empty: none.
    void setFolder(std::string folder);
    // Every presentation answers these bytes, or a cancel, until reset.
    void scriptPicture(std::vector<uint8_t> bytes);
    void scriptCancel();
    // No folder, no script.
    void reset();

    bool isAvailable() const;
    // Shows the library and ends the pick through finished; false, finished
    // not called, when there is no library.
    bool present(const Finished& finished);
    int presentations() const { return m_presentations; }

private:
    enum class Script
    {
        None,
        Picture,
        Cancel,
    };
    std::vector<std::string> folderPictures() const;
    bool readPicture(const std::string& path, std::vector<uint8_t>& bytes) const;

    std::string m_folder;
    size_t m_next = 0;
    Script m_script = Script::None;
    std::vector<uint8_t> m_picture;
    int m_presentations = 0;
};

} // namespace platform
