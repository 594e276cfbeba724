#pragma once
// A resource registry for tests: resources named by constant name, with their
// files written to a scratch folder, installed as the process's FileManager
// and destroyed with this object.

#include "packkit/RegistryWriter.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <vector>

class TestResourceRegistry
{
public:
    TestResourceRegistry() = default;
    ~TestResourceRegistry();
    TestResourceRegistry(const TestResourceRegistry&) = delete;
    TestResourceRegistry& operator=(const TestResourceRegistry&) = delete;

    // Adds a resource whose file `fileName` in the scratch folder holds
    // `bytes`; returns the id it will have.
    int Add(const char* constantName, const char* fileName, const std::vector<uint8_t>& bytes = {});
    // Installs the registry of the resources added so far.
    bool Install();

private:
    testsupport::ScratchFolder m_folder;
    packkit::RegistryWriter m_registry;
};
