/*
 * Holds the list of menu frames that screens draw and searches sample data for gaps in frames and
 * strings. The frame query and the picture check read the same ranges, so a newly drawn frame is
 * added once. Both searches stop at the first gap and name it.
 */
#include "OverlayPackChecks.h"

#include <set>
#include <utility>

namespace {

// The frame numbers the screens draw, as ranges from first to last.
const std::pair<int, int> kDrawnMenuFrames[] = {
    { 0, 18 },    { 20, 20 },   { 25, 34 },   { 37, 91 },   { 93, 96 },   { 98, 100 },
    { 102, 108 }, { 111, 122 }, { 127, 152 }, { 154, 154 }, { 156, 163 }, { 166, 178 },
    { 181, 182 }, { 191, 207 }, { 209, 241 }, { 258, 290 }, { 292, 292 },
};

} // namespace

bool IsDrawnMenuFrame(int frame)
{
    for (const auto& [first, last] : kDrawnMenuFrames)
        if (frame >= first && frame <= last)
            return true;
    return false;
}

std::string MissingMenuFrame(const std::vector<ArtFrame>& frames)
{
    std::set<int> pictured;
    // A label alone counts as a picture; an entry with neither boxes nor label text is reported as
    // if absent.
    for (const ArtFrame& frame : frames)
        if (!frame.boxes.empty() || !frame.label.text.empty())
            pictured.insert(frame.frame);
    for (const auto& [first, last] : kDrawnMenuFrames)
        for (int frame = first; frame <= last; ++frame)
            if (pictured.count(frame) == 0)
                return "the menu sprite has no picture for frame " + std::to_string(frame) + ", which a screen draws";
    return "";
}

std::string MissingString(const std::string& table, const std::vector<std::string>& texts)
{
    // The size test comes first, so a short list is never indexed past its end.
    for (int id = 0; id < kOverlayStringCount; ++id)
        if (size_t(id) >= texts.size() || texts[size_t(id)].empty())
            return "string " + std::to_string(id) + " has no text in the table " + table;
    return "";
}
