#pragma once
// What the world knows of one node of its level scenes, parsed from the
// node's user properties and hung on the node as its game data. The world
// owns the records; objects placed under a node (collectables) point at
// its record.

#include <string>

struct SceneNodeGameData
{
    // The area whose scenes hold the node.
    int area = -1;
    // 0 not managed, 1 shown, 2 hidden.
    int visibilityState = 0;
    bool grind = false;
    bool lip = false;
    bool onlyLip = false;
    bool waypoint = false;
    bool freeRide = false;
    bool pickup = false;
    bool pipeSwitch = false;
    bool wood = false;
    bool metal = false;
    bool asphalt = false;
    int timeLap = -1;
    int transfer = -1;
    int challengeId = -1;
    // 0 or 1: the NPC the node places.
    int npcSlot = -1;
    bool arrows = false;
    int grindIndex = -1;
    int part = -1;
    int glow = -1;
    int glowSpline = -1;
    int helicopter = -1;
    // The object to place under the node ("attach="), and the clip it
    // plays there ("anim="); empty for none.
    std::string attachName;
    std::string animationClip;
};
