#pragma once
// A resource registry for tests: resources named by constant name, with their
// files written to a fresh temporary folder, installed as the process's
// FileManager. Destroys the registry and the folder when it goes.

#include "EngineTypes.h"

#include <string>
#include <vector>

class TestResourceRegistry
{
public:
    TestResourceRegistry();
    ~TestResourceRegistry();
    TestResourceRegistry(const TestResourceRegistry&) = delete;
    TestResourceRegistry& operator=(const TestResourceRegistry&) = delete;

    // Adds a resource whose file "<folder>/<fileName>" holds `bytes`; returns
    // the id it will have.
    int Add(const char* constantName, const char* fileName, const std::vector<engine::u8>& bytes = {});
    // Builds the registry file from the resources added so far and installs it.
    bool Install();

private:
    struct Resource
    {
        std::string m_constantName;
        std::string m_path;
        int m_size;
    };

    std::string m_folder;
    std::vector<Resource> m_resources;
};
