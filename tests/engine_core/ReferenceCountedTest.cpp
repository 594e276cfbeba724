/*
 * Follows an IReferenceCounted object from creation to its last drop, which runs onDelete, then
 * the destructor, then frees the memory. Probe writes each step into a string owned by the test,
 * so the order can be read after the object is gone. Reviver breaks the rules from inside onDelete
 * to set off the debug checks.
 */
#include "IReferenceCounted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Records the order of the deletion steps.
class Probe : public virtual engine::IReferenceCounted
{
public:
    explicit Probe(std::string& journal) : m_journal(journal) { setDebugName("Probe"); }
    ~Probe() override { m_journal += "destroyed;"; }

protected:
    void onDelete() override { m_journal += "onDelete;"; }

private:
    std::string& m_journal;
};

// Takes a reference to itself, or gives one up, while it is being deleted.
class Reviver : public virtual engine::IReferenceCounted
{
public:
    explicit Reviver(bool grabs) : m_grabs(grabs) { }

protected:
    // The cast makes both arms of the conditional void, as drop returns a bool.
    void onDelete() override { m_grabs ? grab() : (void)drop(); }

private:
    bool m_grabs;
};

} // namespace

TEST(ReferenceCounted, LastDropCallsOnDeleteOnceBeforeDestruction)
{
    std::string journal;
    Probe* probe = new Probe(journal);
    // Creation already counts as one reference, so one grab needs two drops, and only the drop
    // that deletes returns true.
    EXPECT_EQ(probe->getReferenceCount(), 1);
    EXPECT_STREQ(probe->getDebugName(), "Probe");
    probe->grab();
    EXPECT_FALSE(probe->drop());
    EXPECT_EQ(journal, "");
    EXPECT_TRUE(probe->drop());
    EXPECT_EQ(journal, "onDelete;destroyed;");
}

TEST(ReferenceCounted, HintedCreationIsDeletedThroughTheSameHooks)
{
    std::string journal;
    Probe* probe = new (engine::EMH_DEFAULT) Probe(journal);
    EXPECT_TRUE(probe->drop()); // AddressSanitizer checks the matching free
    EXPECT_EQ(journal, "onDelete;destroyed;");
}

TEST(ReferenceCounted, AReferenceTakenOrGivenUpDuringDeletionStopsADebugBuild)
{
#ifdef NDEBUG
    // The skip returns from the test, so a build with NDEBUG never runs the statements below.
    GTEST_SKIP() << "the checks are the debug build's";
#endif
    EXPECT_DEBUG_DEATH((new Reviver(true))->drop(), "grab of an object being deleted");
    EXPECT_DEBUG_DEATH((new Reviver(false))->drop(), "drop of an object with no reference left");
}
