#include "Utils/TraverseFunctionCollect.h"

#include "scene/ISceneNode.h"

#include <cstring>

namespace {

// Whether word begins one of the lines of text (lines end at a carriage
// return or a line feed). The whole text is read, however long.
bool beginsALine(const char* text, const char* word)
{
    const size_t length = std::strlen(word);
    for (const char* line = text; *line;) {
        const size_t lineLength = std::strcspn(line, "\r\n");
        if (lineLength >= length && std::strncmp(line, word, length) == 0)
            return true;
        line += lineLength;
        line += std::strspn(line, "\r\n");
    }
    return false;
}

} // namespace

void TraverseFunctionCollect::execute(engine::scene::ISceneNode* node)
{
    if (!m_condition || m_condition->isTrue(node))
        m_out->push_back(node);
}

bool TraverseFunctionCollect::CollectConditionUserPropertyContains::isTrue(engine::scene::ISceneNode* node)
{
    if (m_count <= 0)
        return true;
    const char* text = node->getUserPropertyStr();
    if (!text)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (!beginsALine(text, m_words[i]))
            return false;
    return true;
}
