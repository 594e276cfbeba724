#pragma once
// The atlases the overlay's sprites share, by file name ("font.gtx"), so
// that the 14 fonts load their one atlas once. The entry object owns the
// list; sprites find it through COrvixASprite::SetAtlasList.
//
// The list does not own its images: each sprite that draws with an atlas
// holds it, and the texture goes with the last of them. An entry whose
// sprites are all gone finds nothing, and the next sprite to load that atlas
// takes its place. Up to kCapacity names of fewer than kNameSize characters.

#include <memory>

namespace orvix {

class CGLImage;

class OverlayAtlasList
{
public:
    static constexpr int kCapacity = 20;
    static constexpr int kNameSize = 20; // with the terminating zero

    // The first entry of that exact name, while a sprite still holds it.
    std::shared_ptr<CGLImage> Find(const char* name) const;
    CGLImage* GetImageByName(const char* name) const { return Find(name).get(); }
    // Lists the image under the name; false, with a logged line, when the
    // name does not fit or the list is full.
    bool Add(const char* name, const std::shared_ptr<CGLImage>& image);
    int GetCount() const { return m_count; }

private:
    struct Entry
    {
        char name[kNameSize];
        std::weak_ptr<CGLImage> image;
    };

    Entry* Named(const char* name);

    Entry m_entries[kCapacity] = {};
    int m_count = 0;
};

} // namespace orvix
