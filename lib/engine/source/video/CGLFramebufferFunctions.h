#pragma once
// The GL_OES_framebuffer_object entry points. GL ES 1.1 libraries need not
// export extension functions, so they are fetched once from EGL.

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace engine {
namespace video {

class CGLFramebufferFunctions
{
public:
    static const CGLFramebufferFunctions& get();

    // True when every entry point below was found.
    bool isAvailable() const { return Available; }

    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;

private:
    CGLFramebufferFunctions();
    bool Available = false;
};

} // namespace video
} // namespace engine
