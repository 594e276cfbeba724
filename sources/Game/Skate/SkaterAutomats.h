#pragma once

// The automats the skater's steps start, by file name: one spelling for the
// steps that run them and for the list the skater parses ahead of them.
namespace SkaterAutomats {

inline constexpr const char* kSlow = "PlayerSpeed01.graphml";
inline constexpr const char* kFast = "PlayerSpeed02.graphml";
inline constexpr const char* kInTheAir = "InTheAir.graphml";
inline constexpr const char* kOnAGrind = "OnAGrind.graphml";
inline constexpr const char* kLipTricks = "LipTricks.graphml";

} // namespace SkaterAutomats
