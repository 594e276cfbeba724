#pragma once
// The game's tunable integers, by class and member name (compared exactly),
// from the constant tables "system_pycst.bin", "Gameplay_pycst.bin" and
// "metatypes_pycst.bin"; a later definition replaces an earlier one.

#include "DataReloader/IDataReloader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class DataReloaderManager;
class FileSystemBase;

class PyDataConstants : public IDataReloader
{
public:
    // Empty tables, for reading files through reloadData.
    PyDataConstants() = default;
    // Reads the three tables from the game data folder; a missing one is
    // logged and skipped.
    PyDataConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader);

    // Reads one constant table file. A name that does not fit or a file that
    // ends early stops the reading with a logged error; what was read stays.
    void reloadData(IStreamBase* stream, const char* name) override;

    // 0, with two logged lines, for a class or member the tables lack.
    int32_t getConstant(const char* className, const char* memberName) const;

private:
    using Members = std::map<std::string, int32_t, std::less<>>;
    std::map<std::string, Members, std::less<>> m_classes;
};
