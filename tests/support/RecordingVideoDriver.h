#pragma once

#include "support/ProcessMemoryDriver.h"

#include <string>
#include <vector>

namespace testsupport {

// A null driver that records what is drawn and which states change, for the
// scene-graph, batching and Flash-renderer tests. Every call appends one
// line to `calls` ("setMaterial type=0", "draw2DLine 0,0 10,10", ...); 3D
// draws also keep a structured record with the state they drew in and the
// float positions and normals of component arrays as they were at the draw.
// It grants process memory as the GL driver does and records each grant
// and release. Textures it makes are ImageTextures, so the texture manager
// works on it.
class RecordingVideoDriver : public ProcessMemoryDriver
{
public:
    struct Draw
    {
        const void* vertices;
        const void* indices;
        engine::u32 vertexStart;
        engine::u32 vertexEnd;
        engine::u32 primitiveCount;
        engine::video::E_VERTEX_TYPE vertexType;
        engine::scene::E_PRIMITIVE_TYPE primitiveType;
        engine::video::E_INDEX_TYPE indexType;
        engine::video::SMaterial material; // the material last set
        engine::core::matrix4 world; // the world transform last set
        // Of vertices vertexStart to vertexEnd - 1; empty when absent or
        // not float.
        std::vector<engine::core::vector3df> positions;
        std::vector<engine::core::vector3df> normals;
    };

    // A grant (result 4 with the block's address, or the refusal) or a
    // release (the block given back; for persistent memory the binding).
    struct ProcessEvent
    {
        bool grant;
        engine::video::E_PROCESS_BUFFER_TYPE type;
        const void* block;
        engine::u32 result;
    };

    explicit RecordingVideoDriver(
        engine::io::IFileSystem* fileSystem = nullptr,
        const engine::core::dimension2d<engine::s32>& screenSize = engine::core::dimension2d<engine::s32>(480, 320));

    // The recorded lines that begin with prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    void clearRecords();

    std::vector<std::string> calls;
    std::vector<Draw> draws;
    std::vector<ProcessEvent> processEvents;
    // How many more requests for process memory are answered (-1: all);
    // the others answer 8 (nothing), as the device-independent driver does.
    int processGrantsLeft = -1;

    // The fallbacks that the overrides below would hide.
    using CNullDriver::draw2DImage;
    using CNullDriver::draw2DRectangle;

    void clearBuffers(engine::s32 flags) override;
    bool beginScene() override;
    bool endScene() override;
    bool beginScene2D() override;
    bool endScene2D() override;
    void setTransform(engine::video::E_TRANSFORMATION_STATE state, const engine::core::matrix4& matrix) override;
    const engine::core::matrix4& getTransform(engine::video::E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const engine::video::SMaterial& material) override;
    void set2DMaterial(engine::video::SMaterial& material) override;
    void set2DTexture(const engine::video::ITexture* texture, bool useAlphaChannel) override;
    void set2DUseVertexAlpha(bool useVertexAlpha) override;
    void setViewPort(const engine::core::rect<engine::s32>& area) override;
    const engine::core::rect<engine::s32>& getViewPort() const override { return m_viewPort; }
    void setScissor(const engine::core::rect<engine::s32>& area) override;
    void resetScissor() override;
    void setOption(engine::u32 bits, bool on) override;
    void setOrthoOrientation(engine::video::E_ORTHO_ORIENTATION orientation) override;
    engine::video::E_ORTHO_ORIENTATION getOrthoOrientation() const override { return m_orthoOrientation; }
    void setOrientation3D(engine::video::E_ORTHO_ORIENTATION orientation) override;
    engine::video::E_ORTHO_ORIENTATION getOrientation3D() const override { return m_orientation3D; }
    void flush() override;
    engine::u32 getProcessBuffer(engine::u32 vertexStart, engine::u32 vertexEnd, engine::u32 componentMask,
                                 engine::video::E_PROCESS_BUFFER_TYPE type,
                                 engine::video::S3DVertexComponentArrays& arrays,
                                 engine::video::IDriverBinding** binding, bool keep) override;
    void releaseProcessBuffer(engine::video::E_PROCESS_BUFFER_TYPE type, void* data, engine::u32 vertexStart,
                              engine::u32 stride) override;
    void addDynamicLight(const engine::video::SLight& light) override;

    void drawVertexPrimitiveList(const void* vertices, const void* indices, engine::u32 vertexStart,
                                 engine::u32 vertexEnd, engine::u32 primitiveCount,
                                 engine::video::E_VERTEX_TYPE vertexType, engine::scene::E_PRIMITIVE_TYPE primitiveType,
                                 engine::video::E_INDEX_TYPE indexType,
                                 engine::video::IDriverBinding** binding) override;
    void draw3DLine(const engine::core::vector3df& start, const engine::core::vector3df& end,
                    engine::video::SColor color) override;
    void draw2DImage(const engine::video::ITexture* texture, const engine::core::position2d<engine::s32>& destPos,
                     const engine::core::rect<engine::s32>& sourceRect, const engine::core::rect<engine::s32>* clipRect,
                     engine::video::SColor color, bool useAlphaChannelOfTexture) override;
    void draw2DImage(const engine::video::ITexture* texture, const engine::core::rect<engine::s32>& destRect,
                     const engine::core::rect<engine::s32>& sourceRect, const engine::core::rect<engine::s32>* clipRect,
                     const engine::video::SColor* colors, bool useAlphaChannelOfTexture) override;
    void draw2DRectangle(const engine::core::rect<engine::s32>& pos, engine::video::SColor topLeft,
                         engine::video::SColor bottomLeft, engine::video::SColor topRight,
                         engine::video::SColor bottomRight, const engine::core::rect<engine::s32>* clip) override;
    void draw2DLine(const engine::core::position2d<engine::s32>& start,
                    const engine::core::position2d<engine::s32>& end, engine::video::SColor color) override;
    engine::video::ITexture* createDeviceDependentTexture(engine::video::IImage* image, const char* name) override;

    // Hardware links: when set, mesh buffers with a mapping hint get a link.
    bool makeHardwareLinks = false;
    SHWBufferLink* createHardwareBuffer(const engine::scene::IMeshBuffer* meshBuffer) override;
    void drawHardwareBuffer(SHWBufferLink* link) override;
    engine::u32 hardwareLinkCount() const { return m_links; }
    void deleteHardwareBuffer(SHWBufferLink* link) override;

private:
    void record(const std::string& line) { calls.push_back(line); }

    engine::core::matrix4 m_transforms[engine::video::ETS_COUNT];
    engine::video::SMaterial m_material;
    engine::core::rect<engine::s32> m_viewPort;
    engine::video::E_ORTHO_ORIENTATION m_orthoOrientation = engine::video::EOO_0;
    engine::video::E_ORTHO_ORIENTATION m_orientation3D = engine::video::EOO_0;
    engine::u32 m_links = 0;
};

} // namespace testsupport
