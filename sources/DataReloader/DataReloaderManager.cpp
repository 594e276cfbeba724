/*
 * Gives monitorFiles an empty body, so its arguments are never used.
 */
#include "DataReloader/DataReloaderManager.h"

void DataReloaderManager::monitorFiles(const char*, const char*, IDataReloader*) { }
