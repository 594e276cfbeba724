#pragma once
// Collects the nodes of a walk that meet a condition (every node without
// one), in walk order.

#include "Utils/TraverseFunction.h"
#include "core/list.h"

class TraverseFunctionCollect : public TraverseFunction
{
public:
    class CollectCondition
    {
    public:
        virtual ~CollectCondition() = default;
        virtual bool isTrue(engine::scene::ISceneNode* node) = 0;
    };

    // True for nodes whose user-property text has, for every word, a line
    // that begins with it (letter case compared). No words: every node.
    class CollectConditionUserPropertyContains : public CollectCondition
    {
    public:
        // words stay the caller's.
        CollectConditionUserPropertyContains(const char** words, int count) : m_words(words), m_count(count) { }
        bool isTrue(engine::scene::ISceneNode* node) override;

    private:
        const char** m_words;
        int m_count;
    };

    // out and condition (which may be null) stay the caller's.
    TraverseFunctionCollect(engine::core::list<engine::scene::ISceneNode*>* out, CollectCondition* condition)
        : m_out(out), m_condition(condition)
    {
    }
    void execute(engine::scene::ISceneNode* node) override;

private:
    engine::core::list<engine::scene::ISceneNode*>* m_out;
    CollectCondition* m_condition;
};
