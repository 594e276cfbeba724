/*
 * Turns a service's text into an array of trophy records and searches such arrays by id.
 * processTrophyList counts the separators to size the array, then cuts out one record at a time,
 * and ReadRecord copies its fields into memory the record owns. Views into the text are used only
 * while parsing, so the caller may release the text afterwards.
 */
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"

#include "Online/PN_API.h"
#include "System/CGLImage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace orvix {

namespace {

constexpr char kRecordSeparator = '|';
constexpr char kFieldSeparator = '^';

// Field n of the text split at the separator; empty when absent.
std::string_view Field(std::string_view text, int n, char separator)
{
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t next = text.find(separator, start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    const size_t end = text.find(separator, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

char* NewText(std::string_view text)
{
    // An absent field still gets a one-byte empty string, so the texts of a parsed record are
    // never null.
    char* copy = new char[text.size() + 1];
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

int Number(std::string_view text)
{
    // A view has no ending zero byte, so the digits are copied into a string before conversion.
    return PN_API_ATOI(std::string(text).c_str());
}

void ReadRecord(std::string_view record, TrophyInfo& trophy)
{
    trophy.id = Number(Field(record, 0, kFieldSeparator));
    trophy.name = NewText(Field(record, 1, kFieldSeparator));
    trophy.description = NewText(Field(record, 2, kFieldSeparator));
    trophy.points = Number(Field(record, 3, kFieldSeparator));
    trophy.extra = NewText(Field(record, 4, kFieldSeparator));
}

} // namespace

TrophyInfo::~TrophyInfo()
{
    delete icon;
    delete[] name;
    delete[] description;
    delete[] extra;
}

TrophyInfo* processTrophyList(const char* text, int length, int& count)
{
    count = 0;
    if (!text || length <= 0 || !*text)
        return nullptr;
    // The length bounds the search for a zero byte, so the text needs no terminator.
    const std::string_view list(text, strnlen(text, size_t(length)));
    count = 1 + int(std::count(list.begin(), list.end(), kRecordSeparator));
    auto* trophies = new TrophyInfo[size_t(count)];
    size_t start = 0;
    for (int j = 0; j < count; ++j) {
        // The last record has no separator after it and ends at the list's end. After a final
        // separator start equals the list's size, which substr accepts and answers with an empty
        // record.
        const size_t end = std::min(list.find(kRecordSeparator, start), list.size());
        ReadRecord(list.substr(start, end - start), trophies[j]);
        start = end + 1;
    }
    return trophies;
}

TrophyInfo* FindTrophy(TrophyInfo* list, int count, int id)
{
    for (int i = 0; list && i < count; ++i)
        if (list[i].id == id)
            return &list[i];
    return nullptr;
}

bool HasTheTrophy(const TrophyInfo* list, int count, int id)
{
    return FindTrophy(const_cast<TrophyInfo*>(list), count, id);
}

} // namespace orvix
