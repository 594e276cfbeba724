/*
 * Builds the surface record of a static collision body from the text of its node. One pass over
 * the lines writes flags and indices straight into the result but gathers tags in a separate list,
 * because only after the last line is it known whether there was any tag. The direction leaves
 * through the caller's reference, not in the record.
 */
#include "Game/World/colObjectProperty.h"

#include "Core/Logs.h"
#include "Game/World/UserPropertyText.h"

std::optional<engine::core::vector3df> colObjectProperty::ParseDirection(std::string_view values, const char* nodeName)
{
    const size_t first = values.find(',');
    // The second search is skipped when the first comma is missing, since npos + 1 would wrap to 0
    // and search from the start.
    const size_t second = first == std::string_view::npos ? first : values.find(',', first + 1);
    if (second == std::string_view::npos) {
        Logs::warningf("the node \"%s\" gives a direction \"%.*s\" without three values; it is ignored",
                       nodeName ? nodeName : "", int(values.size()), values.data());
        return std::nullopt;
    }
    // The pieces are not cut at the next comma: for "1,2,3" Number gets "1,2,3", then "2,3", then
    // "3".
    return engine::core::vector3df(float(UserPropertyText::Number(values)),
                                   float(UserPropertyText::Number(values.substr(first + 1))),
                                   float(UserPropertyText::Number(values.substr(second + 1))));
}

colObjectProperty colObjectProperty::FromText(const char* text, int area, const char* nodeName,
                                              engine::core::vector3df& direction)
{
    colObjectProperty property;
    property.m_area = area;
    std::vector<uint8_t> tags;
    UserPropertyText::ForEachLine(text, [&](std::string_view line) {
        using Text = UserPropertyText;
        if (Text::StartsWith(line, "P=")) {
            tags.push_back(uint8_t(Text::Number(line.substr(2))));
        } else if (Text::StartsWith(line, "DIRECTION=")) {
            // A rejected direction leaves the caller's vector untouched and adds no tag.
            if (auto vector = ParseDirection(line.substr(10), nodeName)) {
                direction = *vector;
                tags.push_back(kDirectionTag);
            }
        } else if (Text::StartsWith(line, "PIPE_SWITCH")) {
            property.m_pipeSwitch = true;
        } else if (Text::StartsWith(line, "helicopter=")) {
            property.m_helicopter = Text::Number(line.substr(11));
        } else if (Text::StartsWith(line, "NOT_RIDEABLE")) {
            property.m_rideable = false;
        } else if (Text::StartsWith(line, "rooftop=")) {
            property.m_roofTop = Text::Number(line.substr(8));
        }
    });
    // The indices count only with a tag.
    if (tags.empty()) {
        // A text holding only "rooftop=3" therefore ends with -1, while the pipe-switch and
        // rideable flags keep what their lines set.
        property.m_roofTop = -1;
        property.m_helicopter = -1;
    } else {
        // Replaces the default list, so tag 0 is not left in front of the tags read.
        property.m_tags = std::move(tags);
    }
    return property;
}
