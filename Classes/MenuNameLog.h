#pragma once
// Prints what the shown menu names, for players of scripted runs and their
// tests: "skate: menu shows skater NAME" as the character screen names
// another skater and "skate: menu shows part NAME" as a shop names another
// board part (the shown movie's root variables "char_name" and "part_name",
// looked at after each view frame). A movie shown anew prints its names
// again.

#include <string>

class RenderFX;

class MenuNameLog
{
public:
    // After each view frame, with the shown movie or null.
    void frameDone(RenderFX* shown);

private:
    struct Name
    {
        const char* variable;
        const char* what;
        std::string printed;
    };

    RenderFX* m_movie = nullptr;
    Name m_names[2] = { { "char_name", "skater", "" }, { "part_name", "part", "" } };
};
