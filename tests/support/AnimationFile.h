#pragma once
// A scene file of animations written by BdaeWriter and loaded from memory,
// in place, into a scene-file cache of its own (no device), which checks,
// relocates and links it as any loaded file; its records stay valid while
// the object lives.

#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
#include "io/IReadFile.h"
#include "packkit/BdaeWriter.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

class AnimationFile
{
public:
    explicit AnimationFile(const std::vector<uint8_t>& bytes)
        : m_words((bytes.size() + 3) / 4 + 1), m_cache(new engine::collada::CResFileManager(nullptr))
    {
        std::memcpy(m_words.data(), bytes.data(), bytes.size());
        m_file = engine::io::createMemoryReadFile(m_words.data(), engine::s32(bytes.size()), "animations.bdae", false);
        m_resource = m_cache->get(m_file, true, true);
    }
    explicit AnimationFile(const packkit::bdae::Scene& scene) : AnimationFile(packkit::BdaeWriter::write(scene)) { }
    explicit AnimationFile(std::vector<packkit::bdae::Animation> animations)
        : AnimationFile(sceneOf(std::move(animations)))
    {
    }
    ~AnimationFile()
    {
        m_cache->drop();
        m_file->drop();
    }
    AnimationFile(const AnimationFile&) = delete;
    AnimationFile& operator=(const AnimationFile&) = delete;

    // False when the cache refused the file.
    bool loaded() const { return m_resource != nullptr; }
    engine::collada::CResFile* resource() const { return m_resource; }
    engine::collada::SCollada& root() const { return *m_resource->getRoot(); }
    engine::collada::SAnimation& animation(int index) const { return root().animations[index]; }

private:
    static packkit::bdae::Scene sceneOf(std::vector<packkit::bdae::Animation> animations)
    {
        packkit::bdae::Scene scene;
        scene.animations = std::move(animations);
        return scene;
    }

    std::vector<uint32_t> m_words;
    engine::collada::CResFileManager* m_cache;
    engine::io::IReadFile* m_file = nullptr;
    engine::collada::CResFile* m_resource = nullptr;
};

} // namespace testsupport
