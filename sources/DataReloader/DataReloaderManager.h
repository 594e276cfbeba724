#pragma once
// The registry of data tables that could be reread when their files change.
// The game ships without watching its files: tables announce themselves and
// nothing is kept.

class IDataReloader;

class DataReloaderManager
{
public:
    void monitorFiles(const char* file, const char* file2, IDataReloader* reloader);
};
