/*
 * Parses the constant tables into a map from class to members and answers lookups from it. The
 * constructor sends each table it can open through reloadData, the same path a later reload takes,
 * and then registers this object with the reloader. Nothing clears the map between reads, so a
 * table replaces just the members it names and leaves the others in place.
 */
#include "Data/PyData/PyDataConstants.h"

#include "Core/Logs.h"
#include "DataReloader/DataReloaderManager.h"
#include "IO/FileSystem/FileSystemBase.h"
#include "Utils/StreamReader.h"

#include <cstdarg>
#include <cstdio>

namespace {

const char* const TABLE_FILES[] = { "system_pycst.bin", "Gameplay_pycst.bin", "metatypes_pycst.bin" };

constexpr int NAME_CAPACITY = 256;

// The tables' errors go through the game log's error(), one line each.
void TableError(const char* format, ...) __attribute__((format(printf, 1, 2)));

void TableError(const char* format, ...)
{
    // Room for 1024 bytes; vsnprintf cuts a longer message and still ends it with a null.
    char text[4 * NAME_CAPACITY];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Logs::error(text);
}

// The table's own message, then the file it concerns on a line of its own.
void NameTooLong(const char* message, const char* file)
{
    Logs::error(message);
    TableError("in \"%s\"", file);
}

} // namespace

PyDataConstants::PyDataConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader)
{
    for (const char* file : TABLE_FILES) {
        IFileStream* stream = fileSystem.openResource(file);
        if (!stream) {
            TableError("Can't load the file \"%s\"", file);
            continue;
        }
        reloadData(stream, file);
        fileSystem.closeFile(stream);
    }
    reloader.monitorFiles("system.pycst", "system_pycst.bin", this);
    reloader.monitorFiles("Gameplay.cst", "Gameplay_cst.bin", this);
    reloader.monitorFiles("metatypes.cst", "metatypes_cst.bin", this);
}

void PyDataConstants::reloadData(IStreamBase* stream, const char* name)
{
    // The layout is a class count, then for each class its name and member count, then for each
    // member its name and value. A count of zero is valid and adds nothing; a negative one is
    // refused.
    int32_t classCount = 0;
    if (!StreamReader::readInt32(stream, &classCount) || classCount < 0) {
        TableError("Constant table \"%s\" has no valid class count", name);
        return;
    }
    char className[NAME_CAPACITY];
    char memberName[NAME_CAPACITY];
    for (int32_t c = 0; c < classCount; ++c) {
        int32_t memberCount = 0;
        // A failed read may mean a name too long for the buffer or a damaged stream, which is why
        // the message names both.
        if (!StreamReader::readString(stream, className, sizeof className)) {
            NameTooLong("Name buffer too small for the class name. (Or the data is malformed)", name);
            return;
        }
        if (!StreamReader::readInt32(stream, &memberCount) || memberCount < 0) {
            TableError("Constant table \"%s\" has no valid member count in class %s", name, className);
            return;
        }
        for (int32_t m = 0; m < memberCount; ++m) {
            int32_t value = 0;
            if (!StreamReader::readString(stream, memberName, sizeof memberName)) {
                NameTooLong("name buffer too small for member name. (Or the data is malformed)", name);
                return;
            }
            // Read into a local first, so that a value cut off by the end of the file leaves no
            // entry in the map.
            if (!StreamReader::readInt32(stream, &value)) {
                TableError("Constant table \"%s\" ends inside member %s::%s", name, className, memberName);
                return;
            }
            // Stored at once, so an early stop keeps the members before it. The class entry is
            // created by its first member; a class with none gets no entry, and getConstant
            // reports its name as invalid.
            m_classes[className][memberName] = value;
        }
    }
}

int32_t PyDataConstants::getConstant(const char* className, const char* memberName) const
{
    // The maps compare their keys directly with the C strings, which must not be null.
    if (!className || !memberName) {
        Logs::error("Invalid constant: no class or member name");
        return 0;
    }
    const auto found = m_classes.find(className);
    if (found == m_classes.end()) {
        Logs::error("Invalid class name:");
        Logs::error(className);
        return 0;
    }
    const auto member = found->second.find(memberName);
    if (member == found->second.end()) {
        Logs::error("Invalid member name:");
        Logs::error(memberName);
        return 0;
    }
    return member->second;
}
