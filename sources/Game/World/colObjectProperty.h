#pragma once
// What a static collision body of the level says about itself: its surface
// tags (read by the skater under its board and by the world update), the
// area whose collision scene held it, and a few flags. Every static body
// carries one as its user pointer; the world owns them.
//
// The transform node above a collision mesh gives them in its user
// properties, one per line:
//   "P=" n            appends tag n (cut to 8 bits)
//   "DIRECTION=" x,y,z  stores the direction and appends tag 36
//   "PIPE_SWITCH"     a pipe-switch body
//   "helicopter=" n   helicopter index
//   "NOT_RIDEABLE"    not rideable
//   "rooftop=" n      roof-top index
// A text that yields no tag gives the single tag 0 and indices -1.

#include "core/vector3d.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class colObjectProperty
{
public:
    static constexpr uint8_t kDefaultTag = 0;
    static constexpr uint8_t kDirectionTag = 36;

    // The property of a body built below a node whose user-property text
    // is `text` (null for none), in `area`. A "DIRECTION=" line writes its
    // vector into `direction`; one without two commas is dropped with a
    // warning naming the node.
    static colObjectProperty FromText(const char* text, int area, const char* nodeName,
                                      engine::core::vector3df& direction);

    // Surface tags in the order given; never empty.
    std::vector<uint8_t> m_tags{ kDefaultTag };
    int m_area = -1;
    bool m_pipeSwitch = false;
    bool m_rideable = true;
    int m_roofTop = -1;
    int m_helicopter = -1;

private:
    static std::optional<engine::core::vector3df> ParseDirection(std::string_view values, const char* nodeName);
};
