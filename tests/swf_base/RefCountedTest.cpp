/*
 * Checks who owns a block or an object and when it is freed, for raw reallocation, strong pointers
 * and weak pointers. Strong pointers count references on the object itself, while weak ones share
 * a separately allocated proxy that can outlive it. Death counters show when destructors run, and
 * the allocation counters show when memory and proxies go away.
 */
#include "support/SwfAllocCounter.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/weak_proxy.h"
#include "swfplayer/weak_ptr.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace swfplayer;
using testsupport::SwfAllocCounter;

namespace {

// Links into chains through an owning m_next, so destroying one node drops its reference to the
// following one. The optional counter is only borrowed and must outlive the node.
struct node : ref_counted
{
    explicit node(int* deaths = nullptr) : m_deaths(deaths) { }
    ~node() override
    {
        if (m_deaths)
            ++*m_deaths;
    }
    int* m_deaths;
    smart_ptr<node> m_next;
};

} // namespace

TEST(SwfRealloc, AlwaysMovesAndKeepsTheSmallerSize)
{
    const long live = SwfAllocCounter::liveBlocks();
    char* block = static_cast<char*>(SwfAlloc(8, swf::MEMHINT_NONE));
    std::memcpy(block, "abcdefgh", 8);

    // The arguments are the old block, the new size, the old size and the hint. The old block is
    // given up by the call, so only the returned pointer may be used or freed afterwards.
    char* larger = static_cast<char*>(SwfRealloc(block, 16, 8, swf::MEMHINT_NONE));
    EXPECT_NE(larger, block);
    EXPECT_EQ(std::memcmp(larger, "abcdefgh", 8), 0);

    // The copy is bounded by the smaller of the two sizes, here 3 of 16, so just three bytes can
    // be compared.
    char* smaller = static_cast<char*>(SwfRealloc(larger, 3, 16, swf::MEMHINT_NONE));
    EXPECT_EQ(std::memcmp(smaller, "abc", 3), 0);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 1);

    // A null block with old size 0 makes this a plain allocation.
    char* fresh = static_cast<char*>(SwfRealloc(nullptr, 4, 0, swf::MEMHINT_NONE));
    EXPECT_NE(fresh, nullptr);
    SwfFree(fresh);
    SwfFree(smaller);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(RefCounted, SmartPointersOwnAndReleaseThroughTheHooks)
{
    const long live = SwfAllocCounter::liveBlocks();
    // The running total also catches a block that was made and freed again, which the live count
    // alone would miss.
    const long total = SwfAllocCounter::totalAllocations();
    int deaths = 0;
    {
        smart_ptr<node> a = new (swf::MEMHINT_NONE) node(&deaths);
        EXPECT_EQ(a->get_ref_count(), 1);
        smart_ptr<node> b = a;
        EXPECT_EQ(a->get_ref_count(), 2);
        b = a.get_ptr(); // already held: unchanged
        EXPECT_EQ(a->get_ref_count(), 2);
        b = nullptr;
        EXPECT_EQ(a->get_ref_count(), 1);
        EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 1);
    }
    EXPECT_EQ(deaths, 1);
    // No weak reference was taken, so no proxy was made.
    EXPECT_EQ(SwfAllocCounter::totalAllocations(), total + 1);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);

    // The unhinted form pairs with delete through the hooks too.
    node* plain = new node;
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 1);
    delete plain;
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(RefCounted, AssigningTheNextOfTheOnlyHolderIsSafe)
{
    int deaths = 0;
    smart_ptr<node> cursor = new node(&deaths);
    cursor->m_next = new node(&deaths);
    // The chain is now first, second, third, each held by exactly one pointer.
    cursor->m_next->m_next = new node(&deaths);
    // The old target holds the only reference to the new one.
    cursor = cursor->m_next;
    // The second node had to gain its new reference before the first was released. In the other
    // order the first node's destructor would have freed the second too, giving 3 deaths instead
    // of 1.
    EXPECT_EQ(deaths, 1);
    cursor = cursor->m_next;
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(cursor->get_ref_count(), 1);
    cursor = nullptr;
    EXPECT_EQ(deaths, 3);
}

TEST(RefCounted, WeakPointerReadsNullAfterDeathAndProxyOutlivesObject)
{
    const long live = SwfAllocCounter::liveBlocks();
    smart_ptr<node> strong = new node;
    weak_ptr<node> first = strong;
    weak_ptr<node> second(strong.get_ptr());
    weak_proxy* proxy = strong->get_weak_proxy();
    EXPECT_EQ(proxy->get_ref_count(), 3); // the object and two weak pointers
    // One block is the node and the other is the proxy, which both weak pointers share.
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 2);
    EXPECT_EQ(first.get_ptr(), strong.get_ptr());
    EXPECT_EQ(strong->get_ref_count(), 1); // weak pointers hold no strong reference

    strong = nullptr;
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 1); // the proxy remains
    // Reading a dead weak pointer also lets go of its proxy reference, so the block count must be
    // checked before and after each read. The proxy is freed when the second pointer is read.
    EXPECT_EQ(first.get_ptr(), nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live + 1); // second still holds it
    EXPECT_EQ(second.get_ptr(), nullptr);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(RefCounted, WeakPointerCopiesAndReassignment)
{
    const long live = SwfAllocCounter::liveBlocks();
    {
        smart_ptr<node> a = new node;
        smart_ptr<node> b = new node;
        weak_ptr<node> w = a;
        weak_ptr<node> copy = w;
        // The object itself holds one proxy reference, and w and copy hold the other two. Each
        // pointer that turns elsewhere takes one away, down to 1.
        EXPECT_EQ(a->get_weak_proxy()->get_ref_count(), 3);
        copy = b;
        EXPECT_EQ(a->get_weak_proxy()->get_ref_count(), 2);
        EXPECT_EQ(copy.get_ptr(), b.get_ptr());
        w = nullptr;
        EXPECT_EQ(a->get_weak_proxy()->get_ref_count(), 1);
        EXPECT_EQ(w.get_ptr(), nullptr);
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(RefCountedDeathTest, DropWithoutReferenceIsCaughtInDebugBuilds)
{
    node* orphan = new node;
    // In a debug build the statement runs in a child process, so the parent's orphan is untouched
    // and still has to be deleted below.
    EXPECT_DEBUG_DEATH(orphan->drop_ref(), "drop_ref without a reference");
    // In release builds the drop is refused and the object is still alive.
    delete orphan;
}

TEST(RefCounted, FreeingALongChainKeepsTheStackBounded)
{
    const long live = SwfAllocCounter::liveBlocks();
    int deaths = 0;
    constexpr int kLinks = 1000000;
    smart_ptr<node> head;
    for (int i = 0; i < kLinks; ++i) {
        smart_ptr<node> link = new node(&deaths);
        // Builds the chain from its tail: the new link takes over the old head, then becomes the
        // head.
        link->m_next = std::move(head);
        head = std::move(link);
    }
    // Far enough down the chain to be among the deferred deletions.
    node* link = head.get_ptr();
    for (int i = 0; i < 100; ++i)
        link = link->m_next.get_ptr();
    weak_ptr<node> deep = link;
    // If each destructor freed its successor by a nested call, this one release would nest a
    // million deep. All the deaths must still have happened by the time the assignment returns.
    head = nullptr;
    EXPECT_EQ(deaths, kLinks);
    // This test also releases the proxy of deep, which is still in scope when the live blocks are
    // counted below.
    EXPECT_FALSE(deep);
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}
