#pragma once
// A sprite of the overlay: a ".bsprite" file (OvqBspriteParser.h) that cuts
// modules out of one ".gtx" atlas and composes them into frames, painted
// through the 2D layer with flips and rotation. The entry object's sprites
// "menu" and "flag" and every font's glyphs are sprites.
//
// Paint flags: 1 flip horizontally, 2 flip vertically, 4 rotate. A part's
// own flags are combined with them by XOR.
//
// A refused file leaves the sprite empty; painting or measuring a frame,
// part or module the sprite lacks draws nothing and answers 0, since
// screens pick frames by fixed numbers.

#include "System/OvqBspriteData.h"

#include <memory>

namespace orvix {

class CGLImage;
class COrvixGraphics;
class OverlayAtlasList;

class COrvixASprite
{
public:
    enum PaintFlag
    {
        FLIP_H = 1,
        FLIP_V = 2,
        ROTATE = 4
    };
    // Longer sprite and atlas names are refused.
    static constexpr int kMaxNameLength = 255;

    COrvixASprite() = default;
    // Load(name, atlasName, unused, flip).
    COrvixASprite(const char* name, const char* atlasName, int unused, bool flip);
    ~COrvixASprite();
    COrvixASprite(const COrvixASprite&) = delete;
    COrvixASprite& operator=(const COrvixASprite&) = delete;

    // The atlases every later sprite shares (the entry object's); null: each
    // sprite loads its own.
    static void SetAtlasList(OverlayAtlasList* list);

    // LoadSprite(name), then LoadImage(atlasName, or name when null, flip);
    // false when the sprite file was refused (the atlas loads all the same).
    bool Load(const char* name, const char* atlasName, int unused, bool flip);
    // Parses name + ".bsprite" through a memory stream (the open packs first).
    bool LoadSprite(const char* name);
    // Takes atlasName + ".gtx" from the shared list, or loads it and lists it;
    // flip reverses its rows. A missing atlas leaves the sprite without one.
    void LoadImage(const char* atlasName, int unused, bool flip);
    // Parses ".bsprite" bytes from offset, naming the file in log lines.
    bool Load(const char* data, int length, int offset, const char* name = nullptr);

    // Paints every part of the frame in order; the last two arguments are
    // not used.
    void PaintFrame(COrvixGraphics* g, int frame, int x, int y, int flags, int = 0, int = 0) const;
    // Paints one part: its offsets mirrored by the flips, each flipped module
    // aligned on its far edge.
    void PaintFModule(COrvixGraphics* g, int frame, int part, int x, int y, int flags, int = 0, int = 0) const;
    // Paints one module with its top-left at (x, y); nothing when its width
    // or height is 0.
    void PaintModule(COrvixGraphics* g, int module, int x, int y, int flags) const;

    // Whether it holds frames and the atlas they are cut from.
    bool CanPaint() const { return m_data.FrameCount() > 0 && m_image; }
    int GetModuleCount() const { return m_data.ModuleCount(); }
    int GetFrameCount() const { return m_data.FrameCount(); }
    int GetFModuleCount(int frame) const;
    // The 16-bit width; the height's low 8 bits.
    int GetModuleWidth(int module) const;
    int GetModuleHeight(int module) const;
    // The low 8 bits of the frame rectangle's width and height.
    int GetFrameWidth(int frame) const;
    int GetFrameHeight(int frame) const;
    // The part's offsets, and the width and low 8 bits of the height of the
    // module its first byte names (without the two high index bits).
    int GetFrameModuleX(int frame, int part) const;
    int GetFrameModuleY(int frame, int part) const;
    int GetFrameModuleWidth(int frame, int part) const;
    int GetFrameModuleHeight(int frame, int part) const;

    // The atlas drawn with; null when none loaded.
    CGLImage* GetImage() const { return m_image.get(); }
    const OvqBspriteData& GetData() const { return m_data; }

    static void arraycopy(const void* src, int srcOffset, void* dst, int dstOffset, int length);

private:
    // The part's record, or null when the frame or part does not exist.
    const uint8_t* FramePart(int frame, int part) const;

    OvqBspriteData m_data;
    std::shared_ptr<CGLImage> m_image;
    int m_anchor = 0; // handed to DrawRegion, which ignores it
};

} // namespace orvix
