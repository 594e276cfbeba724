#pragma once
// OpenGL ES 1.1 extension entry points. Mesa's libGLESv1_CM exports only the
// core 1.1 functions, so the OES framebuffer-object calls are fetched at run
// time from whatever created the context (EGL or SDL).

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace platform {

class GlExtensions
{
public:
    using ProcLoader = void* (*)(const char* name);

    // Fills the table through the given loader (eglGetProcAddress by default).
    // Returns true when every framebuffer-object entry point was found.
    static bool load(ProcLoader loader = nullptr);
    static const GlExtensions& get() { return s_instance; }

    bool hasFramebufferObject() const { return genFramebuffers != nullptr; }

    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLISFRAMEBUFFEROESPROC isFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC getFramebufferAttachmentParameteriv = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLISRENDERBUFFEROESPROC isRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    PFNGLGETRENDERBUFFERPARAMETERIVOESPROC getRenderbufferParameteriv = nullptr;
    PFNGLGENERATEMIPMAPOESPROC generateMipmap = nullptr;

private:
    static GlExtensions s_instance;
};

} // namespace platform
