#pragma once
// A placed-object record as level editors give it: whole-unit position,
// rotation in degrees and scale in percent.

#include <cstdint>
#include <string>

namespace Structs {

struct GameObjectBasic
{
    std::string name;
    int32_t id = 0;
    std::string secondName;
    int32_t position[3] = {};
    int32_t rotation[3] = {};
    int32_t scale[3] = { 100, 100, 100 };
};

} // namespace Structs
