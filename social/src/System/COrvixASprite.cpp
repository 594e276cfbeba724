/*
 * Loads a sprite's layout and its atlas independently, then paints by narrowing down: a frame
 * walks its parts, a part resolves to a module with position and flags, and a module becomes one
 * DrawRegion call. The atlas is shared through a static list when one is set, so that list affects
 * each sprite loaded afterwards. Painting and measuring rest on the same range checks, which turn
 * unknown frames and parts into no work or 0.
 */
#include "System/COrvixASprite.h"

#include "Core/Logs.h"
#include "System/CGLImage.h"
#include "System/COrvixGraphics.h"
#include "System/COrvixMemoryStream.h"
#include "System/OverlayAtlasList.h"
#include "System/OvqBspriteParser.h"

#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

// Not owned: whoever sets the list must keep it alive while sprites load, or set null before
// destroying it.
OverlayAtlasList* s_atlasList = nullptr;

// The 2D layer's transform for paint flags (1 flip horizontally, 2 flip
// vertically, 4 rotate).
constexpr int kTransform[8] = { 0, 2, 1, 3, 5, 7, 7, 6 };

// name + extension into out; false, logged, when it does not fit.
bool FileName(const char* name, const char* extension, char (&out)[COrvixASprite::kMaxNameLength + 1])
{
    // snprintf returns the length it wanted to write, so a result equal to the buffer size already
    // means a cut name. With ".bsprite" a name of 247 characters fits the 256 bytes, one of 248
    // does not.
    const int written = std::snprintf(out, sizeof out, "%s%s", name, extension);
    if (written >= 0 && written < int(sizeof out))
        return true;
    Logs::errorf("overlay: the sprite file name %.128s... is too long", name);
    return false;
}

} // namespace

COrvixASprite::COrvixASprite(const char* name, const char* atlasName, int unused, bool flip)
{
    Load(name, atlasName, unused, flip);
}

COrvixASprite::~COrvixASprite() = default;

void COrvixASprite::SetAtlasList(OverlayAtlasList* list)
{
    s_atlasList = list;
}

bool COrvixASprite::Load(const char* name, const char* atlasName, int unused, bool flip)
{
    // Dropped first because LoadImage can return without setting an image, which would pair the
    // new layout with the previous atlas.
    m_image.reset();
    const bool loaded = LoadSprite(name);
    LoadImage(atlasName ? atlasName : name, unused, flip);
    return loaded;
}

bool COrvixASprite::LoadSprite(const char* name)
{
    char file[kMaxNameLength + 1];
    if (!name || !FileName(name, ".bsprite", file)) {
        m_data = OvqBspriteData();
        return false;
    }
    COrvixMemoryStream stream(file);
    return Load(reinterpret_cast<const char*>(stream.GetData()), stream.GetLength(), 0, file);
}

void COrvixASprite::LoadImage(const char* atlasName, int /*unused*/, bool flip)
{
    char file[kMaxNameLength + 1];
    if (!atlasName || !FileName(atlasName, ".gtx", file))
        return;
    // The lookup goes by file name alone, so for an atlas already listed flip has no effect: it
    // comes back as first loaded.
    if (s_atlasList) {
        m_image = s_atlasList->Find(file);
        if (m_image)
            return;
    }
    COrvixMemoryStream stream(file);
    if (stream.GetLength() == 0) {
        Logs::errorf("overlay: the atlas %s is missing", file);
        return;
    }
    // The image reads the stream and closes it. A refused texture still yields an image object,
    // and it is listed like a good one.
    m_image = std::make_shared<CGLImage>(stream, flip, file);
    if (s_atlasList)
        s_atlasList->Add(file, m_image);
}

bool COrvixASprite::Load(const char* data, int length, int offset, const char* name)
{
    // Bad arguments go to the parser as empty input, so m_data is handled by the same refusal path
    // as a bad file.
    if (!data || offset < 0 || offset > length)
        return OVQParseBsprite(nullptr, 0, name, m_data);
    return OVQParseBsprite(reinterpret_cast<const uint8_t*>(data) + offset, length - offset, name, m_data);
}

const uint8_t* COrvixASprite::FramePart(int frame, int part) const
{
    // A missing frame counts 0 parts, so this one test also protects the frameFirstPart index
    // below.
    if (part < 0 || part >= GetFModuleCount(frame))
        return nullptr;
    // The parts of all frames share one table; a frame's first part plus the part number gives the
    // record.
    return m_data.Part(m_data.frameFirstPart[size_t(frame)] + part);
}

void COrvixASprite::PaintFrame(COrvixGraphics* g, int frame, int x, int y, int flags, int, int) const
{
    const int parts = GetFModuleCount(frame);
    for (int part = 0; part < parts; ++part)
        PaintFModule(g, frame, part, x, y, flags);
}

void COrvixASprite::PaintFModule(COrvixGraphics* g, int frame, int part, int x, int y, int flags, int, int) const
{
    const uint8_t* record = FramePart(frame, part);
    if (!record)
        return;
    const int module = OvqBspriteData::PartModule(record);
    // Mirrors the part around the frame's origin. With x 100, offset 4 and width 16 the module
    // covers 104 to 120; flipped, 100 - 4 - 16 = 80, so it covers 80 to 96.
    x += flags & FLIP_H ? -OvqBspriteData::PartX(record) : OvqBspriteData::PartX(record);
    y += flags & FLIP_V ? -OvqBspriteData::PartY(record) : OvqBspriteData::PartY(record);
    if (flags & FLIP_H)
        x -= m_data.moduleWidth[size_t(module)];
    if (flags & FLIP_V)
        y -= m_data.moduleHeight[size_t(module)];
    // XOR lets a flip of the frame cancel the part's own: 1 ^ 1 paints unflipped.
    PaintModule(g, module, x, y, flags ^ OvqBspriteData::PartFlags(record));
}

void COrvixASprite::PaintModule(COrvixGraphics* g, int module, int x, int y, int flags) const
{
    if (!g || module < 0 || module >= GetModuleCount())
        return;
    const int width = m_data.moduleWidth[size_t(module)], height = m_data.moduleHeight[size_t(module)];
    if (width == 0 || height == 0)
        return;
    // The mask keeps the table index within 0 to 7; flags 1 selects transform 2.
    g->DrawRegion(m_image.get(), m_data.moduleX[size_t(module)], m_data.moduleY[size_t(module)], width, height,
                  kTransform[flags & 7], x, y, static_cast<uint32_t>(m_anchor));
}

int COrvixASprite::GetFModuleCount(int frame) const
{
    return frame >= 0 && frame < GetFrameCount() ? m_data.framePartCount[size_t(frame)] : 0;
}

int COrvixASprite::GetModuleWidth(int module) const
{
    return module >= 0 && module < GetModuleCount() ? m_data.moduleWidth[size_t(module)] : 0;
}

int COrvixASprite::GetModuleHeight(int module) const
{
    return module >= 0 && module < GetModuleCount() ? m_data.moduleHeight[size_t(module)] & 0xFF : 0;
}

int COrvixASprite::GetFrameWidth(int frame) const
{
    // Each frame has four rectangle values, the width third: frame 5 reads index 22. A negative
    // frame wraps here but is rejected before the index is used.
    const size_t at = size_t(frame) * 4 + 2;
    return frame >= 0 && at < m_data.frameRects.size() ? m_data.frameRects[at] & 0xFF : 0;
}

int COrvixASprite::GetFrameHeight(int frame) const
{
    const size_t at = size_t(frame) * 4 + 3;
    return frame >= 0 && at < m_data.frameRects.size() ? m_data.frameRects[at] & 0xFF : 0;
}

int COrvixASprite::GetFrameModuleX(int frame, int part) const
{
    const uint8_t* record = FramePart(frame, part);
    return record ? OvqBspriteData::PartX(record) : 0;
}

int COrvixASprite::GetFrameModuleY(int frame, int part) const
{
    const uint8_t* record = FramePart(frame, part);
    return record ? OvqBspriteData::PartY(record) : 0;
}

int COrvixASprite::GetFrameModuleWidth(int frame, int part) const
{
    const uint8_t* record = FramePart(frame, part);
    return record ? GetModuleWidth(record[0]) : 0;
}

int COrvixASprite::GetFrameModuleHeight(int frame, int part) const
{
    const uint8_t* record = FramePart(frame, part);
    return record ? GetModuleHeight(record[0]) : 0;
}

void COrvixASprite::arraycopy(const void* src, int srcOffset, void* dst, int dstOffset, int length)
{
    // memmove allows source and destination to overlap. Offsets and length are in bytes.
    if (length > 0)
        std::memmove(static_cast<char*>(dst) + dstOffset, static_cast<const char*>(src) + srcOffset, size_t(length));
}

} // namespace orvix
