#pragma once
// The answer grammar of the player service as a table, shared by the game
// client's tests and the tests that run both client copies: each answer to a
// login request and the observer lines it must produce.

#include <string>
#include <vector>

namespace testsupport {

struct TavrixAnswerCase
{
    std::string answer;
    std::vector<std::string> events;
};

inline const std::vector<TavrixAnswerCase>& TavrixAnswerCases()
{
    static const std::vector<TavrixAnswerCase> cases = {
        { "f|15|r|s|u|42|t|777", { "success 15 u|42|t|777" } },
        { "g|15|r|s", { "success 515 " } },
        { "g|1|r|s|", { "success 501 " } },
        { "f|15|r|e|41", { "failure 15 41" } },
        { "f|15|r|e", { "failure 15 0" } },
        { "f|15|r|e|99999999999", { "failure 15 2147483647" } },
        { "f|15|x|s", { "network" } },
        { "h", { "network" } },
        { "ff|15|r|s", { "network" } },
        { "", { "network" } },
        { "f|15|r|q", {} },
        { std::string("f|15|r|s|a\0b", 12), { std::string("success 15 a\0b", 14) } },
        { std::string(5000, 'f') + "|15|r|s", { "network" } },
        { "f|15|r" + std::string(3000, 'r') + "|s", { "network" } },
        { "f|15|r|e|" + std::string(3000, '4'), { "failure 15 2147483647" } },
    };
    return cases;
}

} // namespace testsupport
