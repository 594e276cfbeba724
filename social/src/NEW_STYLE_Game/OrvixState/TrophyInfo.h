#pragma once
// One trophy of a game as the overlay's screens hold it, and the reader of
// the service's trophy lists (answers 86 and 87): records separated by '|',
// each of the fields id, name, description, points and a fifth text
// separated by '^'. Arrays of records are made with new[] and freed with
// delete[]; each record owns its icon and texts.

namespace orvix {

class CGLImage;

struct TrophyInfo
{
    TrophyInfo() = default;
    ~TrophyInfo();
    TrophyInfo(const TrophyInfo&) = delete;
    TrophyInfo& operator=(const TrophyInfo&) = delete;

    int id = 0;
    int points = 0;
    // Null until loaded.
    CGLImage* icon = nullptr;
    char* name = nullptr;
    char* description = nullptr;
    // The record's fifth field, kept but never shown.
    char* extra = nullptr;
};

// The records of the first length characters of the text (up to a zero
// byte): count = 1 + the number of '|', so a final '|' gives a last record
// of id 0, points 0 and empty texts. Fields of any length are read whole;
// missing fields read as empty. Null, count 0, for a null or empty text.
TrophyInfo* processTrophyList(const char* text, int length, int& count);
// The first of the first count records that has the id, or null.
TrophyInfo* FindTrophy(TrophyInfo* list, int count, int id);
// Whether one of the first count records has the id.
bool HasTheTrophy(const TrophyInfo* list, int count, int id);

} // namespace orvix
