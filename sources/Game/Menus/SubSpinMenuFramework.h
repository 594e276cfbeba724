#pragma once
// A carousel with the items it shows: one animated object per entry of an
// object library (its first text the animation file, its third the model),
// lit by nothing, with mipmaps sharpened by a bias of -1, nodes whose user
// properties say "mask" drawn with alpha-tested transparency, and the
// child "lock" of each kept as its lock marker. Of the wheel's first seven
// slots only the middle three (3, 4 and 5, counted from 1) show.
//
// A carousel of fewer than seven slots, or of no items, is refused with a
// logged error: its owner shows nothing and Update does nothing. A library
// of more items than its owner keeps is cut to the first ones, logged.

#include <memory>

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

class ICarouselWheel;
class SimpleAnimatedWorldObject;
class SpinMenu;

class SubSpinMenuFramework
{
public:
    static constexpr unsigned MIN_SLOTS = 7;

    // A wheel given here takes the carousel's turns (it stays the caller's).
    SubSpinMenuFramework(const char* descriptorPath, const char* libraryPath, ICarouselWheel* wheel = nullptr,
                         unsigned maxItems = ~0u);
    virtual ~SubSpinMenuFramework();
    SubSpinMenuFramework(const SubSpinMenuFramework&) = delete;
    SubSpinMenuFramework& operator=(const SubSpinMenuFramework&) = delete;

    // The carousel's frame; m_changed is set for this one update when the
    // carousel came to rest on another item.
    virtual void Update();
    // Rests the carousel on that item at once; an item at or past the count
    // selects item 0.
    void SetCurrentItem(unsigned item);
    // False for a refused carousel.
    bool IsValid() const { return m_spinMenu != nullptr; }
    // Of the wheel's first seven slots only the middle three show.
    void ShowMiddleSlots();

    SpinMenu* m_spinMenu = nullptr;
    unsigned m_slotCount = 0;
    unsigned m_count = 0;
    SimpleAnimatedWorldObject** m_items = nullptr;
    engine::scene::ISceneNode** m_nodes = nullptr;
    unsigned* m_ids = nullptr;
    engine::scene::ISceneNode** m_lockMarkers = nullptr;
    unsigned m_position = 0;
    bool m_changed = false;
    int m_touchRect[4] = {}; // left, top, right, bottom

private:
    void loadItem(unsigned i, const char* model, const char* animation);
};
