/*
 * Size, format, pitch and pixels all come from one image, which the texture creates in its
 * constructor and drops in its destructor.
 */
#include "support/ImageTexture.h"

namespace testsupport {

using namespace engine;

// A null image is replaced by an empty 0 x 0 one, so the getters need no null check.
ImageTexture::ImageTexture(const char* name, video::IImage* image)
    : ITexture(name),
      m_image(image ? static_cast<video::IImage*>(new video::CImage(image->getColorFormat(), image))
                    : static_cast<video::IImage*>(new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(0, 0))))
{
}

ImageTexture::~ImageTexture()
{
    m_image->drop();
}

void* ImageTexture::lock(bool)
{
    // Counted before the failure check, so failed locks count too.
    ++locks;
    return failLock ? nullptr : m_image->lock();
}

const core::dimension2d<s32>& ImageTexture::getOriginalSize() const
{
    return m_image->getDimension();
}

const core::dimension2d<s32>& ImageTexture::getSize() const
{
    return m_image->getDimension();
}

video::ECOLOR_FORMAT ImageTexture::getColorFormat() const
{
    return m_image->getColorFormat();
}

u32 ImageTexture::getPitch() const
{
    return m_image->getPitch();
}

} // namespace testsupport
