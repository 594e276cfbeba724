// The OpenGL ES 1.1 extension entry points, one line each:
// X(function pointer type, member name, exported name). Include after
// <GLES/gl.h> and <GLES/glext.h> with X defined; every table of entry points
// expands this list, so all of them name the same functions.

GLES_EXTENSION_ENTRY(PFNGLGENFRAMEBUFFERSOESPROC, genFramebuffers, "glGenFramebuffersOES")
GLES_EXTENSION_ENTRY(PFNGLDELETEFRAMEBUFFERSOESPROC, deleteFramebuffers, "glDeleteFramebuffersOES")
GLES_EXTENSION_ENTRY(PFNGLBINDFRAMEBUFFEROESPROC, bindFramebuffer, "glBindFramebufferOES")
GLES_EXTENSION_ENTRY(PFNGLISFRAMEBUFFEROESPROC, isFramebuffer, "glIsFramebufferOES")
GLES_EXTENSION_ENTRY(PFNGLCHECKFRAMEBUFFERSTATUSOESPROC, checkFramebufferStatus, "glCheckFramebufferStatusOES")
GLES_EXTENSION_ENTRY(PFNGLFRAMEBUFFERRENDERBUFFEROESPROC, framebufferRenderbuffer, "glFramebufferRenderbufferOES")
GLES_EXTENSION_ENTRY(PFNGLFRAMEBUFFERTEXTURE2DOESPROC, framebufferTexture2D, "glFramebufferTexture2DOES")
GLES_EXTENSION_ENTRY(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC, getFramebufferAttachmentParameteriv,
                     "glGetFramebufferAttachmentParameterivOES")
GLES_EXTENSION_ENTRY(PFNGLGENRENDERBUFFERSOESPROC, genRenderbuffers, "glGenRenderbuffersOES")
GLES_EXTENSION_ENTRY(PFNGLDELETERENDERBUFFERSOESPROC, deleteRenderbuffers, "glDeleteRenderbuffersOES")
GLES_EXTENSION_ENTRY(PFNGLBINDRENDERBUFFEROESPROC, bindRenderbuffer, "glBindRenderbufferOES")
GLES_EXTENSION_ENTRY(PFNGLISRENDERBUFFEROESPROC, isRenderbuffer, "glIsRenderbufferOES")
GLES_EXTENSION_ENTRY(PFNGLRENDERBUFFERSTORAGEOESPROC, renderbufferStorage, "glRenderbufferStorageOES")
GLES_EXTENSION_ENTRY(PFNGLGETRENDERBUFFERPARAMETERIVOESPROC, getRenderbufferParameteriv,
                     "glGetRenderbufferParameterivOES")
GLES_EXTENSION_ENTRY(PFNGLGENERATEMIPMAPOESPROC, generateMipmap, "glGenerateMipmapOES")
