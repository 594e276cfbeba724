#pragma once
// The playable characters: name, scene file and save file of each.

struct SkaterResource
{
    static constexpr int FIELD_LENGTH = 32;
    static constexpr unsigned COUNT = 8;

    char m_name[FIELD_LENGTH];
    char m_sceneFile[FIELD_LENGTH];
    char m_saveFile[FIELD_LENGTH];
};

extern SkaterResource s_skaterResource[SkaterResource::COUNT];

// Entry i (the menus may rename it); null, logged, for i of 8 or more.
SkaterResource* GetSkaterResource(unsigned int i);
