// CNullDriver: the links between mesh buffers and their hardware copies,
// aged once a frame and freed when long unused.

#include "video/CNullDriver.h"

#include "scene/IMeshBuffer.h"

namespace engine {
namespace video {

// Maps each mesh buffer to a link and uses that map to choose between a hardware draw and a plain
// one. drawMeshBuffer asks getBufferLink, which finds or creates the link, and falls back to the
// raw vertex and index arrays when it gets null. A link holds a reference on its mesh buffer, so
// the map's key cannot dangle while the link exists. The removal methods go through
// deleteHardwareBuffer, which keeps map and links in step.
CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer) : MeshBuffer(meshBuffer)
{
    if (MeshBuffer)
        MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* meshBuffer) const
{
    return meshBuffer &&
        (meshBuffer->getHardwareMappingHint_Index() != scene::EHM_NEVER ||
         meshBuffer->getHardwareMappingHint_Vertex() != scene::EHM_NEVER);
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* meshBuffer)
{
    if (!isHardwareBufferRecommend(meshBuffer))
        return nullptr;
    if (HWBufferMapType::Node* node = HWBufferMap.find(meshBuffer))
        return node->getValue();
    return createHardwareBuffer(meshBuffer);
}

void CNullDriver::updateAllHardwareBuffers()
{
    // Every link ages once per frame; those past the limit go afterwards, so
    // the walk never runs over a changing tree.
    core::array<SHWBufferLink*> expired;
    for (HWBufferMapType::Iterator it = HWBufferMap.getIterator(); !it.atEnd(); ++it) {
        SHWBufferLink* link = it->getValue();
        // The count is raised before the test: with a limit of 3, a link at 2 becomes 3 and stays,
        // while one at 3 becomes 4 and expires.
        if (++link->LastUsed > MaxUnusedHardwareBufferFrames)
            expired.push_back(link);
    }
    for (u32 i = 0; i < expired.size(); ++i)
        deleteHardwareBuffer(expired[i]);
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
    if (!link)
        return;
    // The map entry has to go first, because its key is read from the link and the link's
    // destructor drops the mesh buffer.
    HWBufferMap.remove(link->MeshBuffer);
    delete link;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (HWBufferMapType::Node* node = HWBufferMap.find(meshBuffer))
        deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
    // Takes a fresh iterator each round, since every removal changes the tree under the old one.
    while (!HWBufferMap.empty())
        deleteHardwareBuffer(HWBufferMap.getIterator()->getValue());
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* meshBuffer)
{
    if (!meshBuffer)
        return;
    if (SHWBufferLink* link = getBufferLink(meshBuffer)) {
        drawHardwareBuffer(link);
        return;
    }
    drawVertexPrimitiveList(meshBuffer->getVertices(), meshBuffer->getIndices(), meshBuffer->getVertexIndexStart(),
                            meshBuffer->getVertexIndexEnd(),
                            scene::getPrimitiveCount(meshBuffer->getPrimitiveType(), meshBuffer->getIndexCount()),
                            meshBuffer->getVertexType(), meshBuffer->getPrimitiveType(), meshBuffer->getIndexType(),
                            nullptr);
}

} // namespace video
} // namespace engine
