// The scene manager's XML scene files: writing a node tree with its
// attributes, materials, animators and user data, and reading it back.
#include "scene/CSceneManager.h"

#include "io/CXMLAttributes.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneUserDataSerializer.h"
#include "video/IVideoDriver.h"

#include <cwchar>

namespace engine {
namespace scene {

namespace {

// The comparison is exact and case-sensitive, so "Materials" does not match "materials". The
// reader must stand on an element for the name to mean anything.
bool isElement(io::IXMLReader* reader, const wchar_t* name)
{
    return std::wcscmp(reader->getNodeName(), name) == 0;
}

// Hands each <attributes> child of the current element to use, in order, and
// skips every other child.
template <class Use>
void readAttributeChildren(io::IXMLReader* reader, video::IVideoDriver* driver, const Use& use)
{
    // An element such as <materials/> has no end tag of its own. Without this return the loop
    // would read on through the following siblings and stop at the end tag of the enclosing
    // element.
    if (reader->isEmptyElement())
        return;
    // The first end tag met here is taken as that of the current element. That holds only because
    // each child is consumed whole, by read or by skipElement, before the loop goes round.
    while (reader->read() && reader->getNodeType() != io::EXN_ELEMENT_END) {
        if (reader->getNodeType() != io::EXN_ELEMENT)
            continue;
        if (!isElement(reader, L"attributes")) {
            io::CXMLAttributes::skipElement(reader);
            continue;
        }
        // Each child gets a fresh set, so no value carries over from one to the next. The set is
        // only lent to use and is dropped right after, so a callback that wants to keep it must
        // grab it.
        io::CAttributes* attributes = new io::CAttributes;
        io::CXMLAttributes::read(reader, attributes, driver);
        use(attributes);
        attributes->drop();
    }
}

} // namespace

// Scene files --------------------------------------------------------------------------

bool CSceneManager::saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    // A missing file system or a null name ends the same way as a file that can't be created:
    // false, with nothing written.
    io::IWriteFile* file = FileSystem && filename ? FileSystem->createAndWriteFile(filename) : nullptr;
    if (!file)
        return false;
    const bool saved = saveScene(file, userDataSerializer);
    file->drop();
    return saved;
}

// The file stays the caller's and is not dropped here. True means that a writer was made and the
// tree was walked.
bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer)
{
    io::IXMLWriter* writer = file && FileSystem ? FileSystem->createXMLWriter(file) : nullptr;
    if (!writer)
        return false;
    writer->writeXMLHeader();
    // The manager is itself the root node of the tree, so one recursive walk from it covers the
    // whole scene.
    writeSceneNode(writer, this, userDataSerializer);
    writer->drop();
    return true;
}

// Writes a node depth first: its attributes, materials, animators and user data, then its children
// inside the same element. readSceneNode relies on the nesting to find each parent.
void CSceneManager::writeSceneNode(io::IXMLWriter* writer, ISceneNode* node,
                                   ISceneUserDataSerializer* userDataSerializer)
{
    // Returning before the tag is opened leaves out the whole subtree, including children that are
    // not debug objects themselves.
    if (node->isDebugObject())
        return;
    // Only the manager gets the scene element, which carries no type. Any other node gets the type
    // name that createNodeOfElement needs to make it again. The pointer is kept so the closing tag
    // matches the opening one.
    const wchar_t* element = node == this ? IRR_XML_FORMAT_SCENE.c_str() : IRR_XML_FORMAT_NODE.c_str();
    if (node == this)
        writer->writeElement(element);
    else
        writer->writeElement(element, false, IRR_XML_FORMAT_NODE_ATTR_TYPE.c_str(),
                             io::CXMLAttributes::toWide(getSceneNodeTypeName(node->getType())).c_str());

    io::CAttributes* attributes = new io::CAttributes;
    node->serializeAttributes(attributes);
    // A node that reports no attributes gets no attributes element; this set is used again for the
    // animators below.
    if (attributes->getAttributeCount())
        io::CXMLAttributes::write(writer, attributes);

    // Materials are written in index order as one set each, since readMaterials matches them by
    // position alone. Turning a material into attributes is the driver's work, so without a driver
    // the section is left out.
    if (node->getMaterialCount() && Driver) {
        writer->writeElement(L"materials");
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
            if (material) {
                io::CXMLAttributes::write(writer, material);
                material->drop();
            }
        }
        writer->writeClosingTag(L"materials");
    }

    if (!node->getAnimators().empty()) {
        writer->writeElement(L"animators");
        for (ISceneNodeAnimator* animator : node->getAnimators()) {
            if (!animator)
                continue;
            // The set still holds the node's own attributes, or those of the animator before, and
            // they would be written again without this.
            attributes->clear();
            const c8* typeName = getAnimatorTypeName(animator->getType());
            // readAnimators uses this entry to choose a factory, so the name "Type" must be the
            // same in both places.
            attributes->addString("Type", typeName ? typeName : "");
            animator->serializeAttributes(attributes);
            io::CXMLAttributes::write(writer, attributes);
        }
        writer->writeClosingTag(L"animators");
    }
    // Dropped before the recursion, so a deep tree does not hold one set per level.
    attributes->drop();

    // The serializer decides per node: a null result leaves out the userData element. A set it
    // does return is owned here and dropped after writing.
    if (io::IAttributes* userData = userDataSerializer ? userDataSerializer->createUserData(node) : nullptr) {
        writer->writeElement(L"userData");
        io::CXMLAttributes::write(writer, userData);
        writer->writeClosingTag(L"userData");
        userData->drop();
    }

    // Children come after the node's own data, so on loading the parent has its attributes before
    // they are attached.
    for (ISceneNode* child : node->getChildren())
        writeSceneNode(writer, child, userDataSerializer);
    writer->writeClosingTag(element);
}

bool CSceneManager::loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer)
{
    io::IReadFile* file = FileSystem && filename ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log("Unable to open scene file", filename, ELL_ERROR);
        return false;
    }
    const bool loaded = loadScene(file, userDataSerializer);
    file->drop();
    return loaded;
}

// True means that the file could be opened as XML, not that every node was made: unknown node
// types are only logged. Loaded nodes are added to the present scene, as nothing is cleared first.
bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer)
{
    if (!file) {
        os::Printer::log("Unable to open scene file", ELL_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader) {
        os::Printer::log("Scene is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }
    // The caller's setting is saved, turned off while nodes are read and put back after the loop.
    // An early return added in between would leave it off.
    const bool createInstances = Parameters.getAttributeAsBool(CreateSceneInstancesParameter);
    Parameters.setAttribute(CreateSceneInstancesParameter, false);
    // readSceneNode consumes an element up to its end tag, so this loop meets only top-level
    // elements. The null parent marks them as such.
    while (reader->read())
        if (reader->getNodeType() == io::EXN_ELEMENT)
            readSceneNode(reader, nullptr, userDataSerializer);
    Parameters.setAttribute(CreateSceneInstancesParameter, createInstances);
    reader->drop();
    return true;
}

ISceneNode* CSceneManager::createNodeOfElement(io::IXMLReader* reader, ISceneNode* parent)
{
    // The converted name is held in a local string because both the creation and the log message
    // use its pointer.
    const core::stringc typeName =
        io::CXMLAttributes::toUTF8(reader->getAttributeValueSafe(IRR_XML_FORMAT_NODE_ATTR_TYPE.c_str()));
    ISceneNode* node = addSceneNode(typeName.c_str(), parent);
    if (!node)
        os::Printer::log("Could not create scene node of unknown type", typeName.c_str(), ELL_INFORMATION);
    return node;
}

// A null parent with a scene element stands for the manager; a parent with a node element makes a
// new child. In other pairings node stays equal to parent: a scene nested in a scene applies its
// contents to the outer node, and a top-level node element leaves node null, so nothing is created
// from it or from the nodes inside it.
void CSceneManager::readSceneNode(io::IXMLReader* reader, ISceneNode* parent,
                                  ISceneUserDataSerializer* userDataSerializer)
{
    ISceneNode* node = parent;
    if (!parent && isElement(reader, IRR_XML_FORMAT_SCENE.c_str())) {
        node = this;
    } else if (parent && isElement(reader, IRR_XML_FORMAT_NODE.c_str())) {
        node = createNodeOfElement(reader, parent);
        // Nothing of a node that cannot be made is read: its children would
        // otherwise land under whatever node the reading stands on.
        if (!node) {
            io::CXMLAttributes::skipElement(reader);
            return;
        }
    }

    // An empty element has no end tag to stop the loop, so it is passed over. A node without
    // content is still created and still reported to the serializer below.
    if (!reader->isEmptyElement()) {
        // Each branch must consume its child completely. A child left half read would end this
        // loop at its own end tag, and the rest would be taken for the parent's content.
        while (reader->read() && reader->getNodeType() != io::EXN_ELEMENT_END) {
            if (reader->getNodeType() != io::EXN_ELEMENT)
                continue;
            if (isElement(reader, L"attributes")) {
                io::CAttributes* attributes = new io::CAttributes;
                io::CXMLAttributes::read(reader, attributes, Driver);
                // The set is read even without a node, because reading it is what moves the reader
                // past the element.
                if (node)
                    node->deserializeAttributes(attributes);
                attributes->drop();
            } else if (isElement(reader, L"materials")) {
                readMaterials(reader, node);
            } else if (isElement(reader, L"animators")) {
                readAnimators(reader, node);
            } else if (isElement(reader, L"userData")) {
                readUserData(reader, node, userDataSerializer);
            } else if (isElement(reader, IRR_XML_FORMAT_NODE.c_str()) ||
                       isElement(reader, IRR_XML_FORMAT_SCENE.c_str())) {
                readSceneNode(reader, node, userDataSerializer);
            } else {
                os::Printer::log("Found unknown element in engine scene file",
                                 io::CXMLAttributes::toUTF8(reader->getNodeName()).c_str(), ELL_INFORMATION);
                io::CXMLAttributes::skipElement(reader);
            }
        }
    }
    // Runs after the whole subtree is read, so the serializer sees a node with its children in
    // place and is told of children before their parent. The manager itself is reported too.
    if (node && userDataSerializer)
        userDataSerializer->OnCreateNode(node);
}

void CSceneManager::readMaterials(io::IXMLReader* reader, ISceneNode* node)
{
    // Counts the sets met, whether or not they are applied. For a node with one material and two
    // sets, the first fills material 0 and the second is ignored.
    u32 index = 0;
    readAttributeChildren(reader, Driver, [&](io::IAttributes* attributes) {
        if (node && Driver && index < node->getMaterialCount())
            Driver->fillMaterialStructureFromAttributes(node->getMaterial(index), attributes);
        ++index;
    });
}

void CSceneManager::readAnimators(io::IXMLReader* reader, ISceneNode* node)
{
    readAttributeChildren(reader, Driver, [&](io::IAttributes* attributes) {
        const core::stringc typeName = attributes->getAttributeAsString("Type");
        // Factories are asked in list order and the first that returns an animator wins. With no
        // node, or no factory for the type, the set is passed over.
        for (u32 i = 0; node && i < SceneNodeAnimatorFactoryList.size(); ++i) {
            ISceneNodeAnimator* animator =
                SceneNodeAnimatorFactoryList[i]->createSceneNodeAnimator(typeName.c_str(), node);
            if (animator) {
                animator->deserializeAttributes(attributes);
                animator->drop();
                // Leaves only the callback, so the next attributes child is still read as a
                // further animator.
                return;
            }
        }
    });
}

// Accepts several sets per node, each handed over in file order and before OnCreateNode is called
// for that node. Without a serializer they are still read, to keep the reader in step.
void CSceneManager::readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer)
{
    readAttributeChildren(reader, Driver, [&](io::IAttributes* attributes) {
        if (userDataSerializer)
            userDataSerializer->OnReadUserData(node, attributes);
    });
}

} // namespace scene
} // namespace engine
