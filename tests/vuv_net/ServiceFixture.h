#pragma once
// A catalogue's data over scratch folders with a loopback catalogue service of
// its own: the service host and the redirector point at the double, the
// network is up, and trace output (written by the download workers too) is
// collected. The helpers drain an updater's results until a condition holds,
// in 2 ms steps, failing after 5 s.

#include "CatalogueService.h" // packgen's stand-in service files
#include "Utils/LinkTemplate.h"
#include "VUV/VUVUpdater.h"
#include "platform/net/Reachability.h"
#include "support/LoopbackHttpServer.h"
#include "support/CatalogueData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// Trace lines of every thread.
class NetTrace
{
public:
    static void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex());
        buffer() += text;
    }
    static std::string text()
    {
        std::lock_guard<std::mutex> lock(mutex());
        return buffer();
    }
    static void clear()
    {
        std::lock_guard<std::mutex> lock(mutex());
        buffer().clear();
    }
    static bool has(const std::string& line) { return text().find(line) != std::string::npos; }
    static size_t count(const std::string& line)
    {
        const std::string all = text();
        size_t n = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1))
            ++n;
        return n;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::string& buffer()
    {
        static std::string b;
        return b;
    }
};

// Polls until the condition holds; false after the limit.
inline bool waitUntil(const std::function<bool()>& condition, double limit = 5.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A port on which nothing listens.
int closedPort();

class CatalogueServiceTest : public ::testing::Test
{
protected:
    CatalogueServiceTest()
    {
        NetTrace::clear();
        vuv::setTraceSink(&NetTrace::add);
        vuv::VUVData::s_catalogueHost = server.baseUrl();
        vuv::VUVData::s_linkHost = server.baseUrl();
        platform::Reachability::forceStatus(platform::Reachability::ReachableViaWiFi);
        for (const ServiceFile& file : CatalogueServiceFiles())
            service[file.path] = file.bytes;
    }
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    // The stand-in service's files, each at its path.
    void serveSampleService()
    {
        for (const auto& [path, bytes] : service)
            server.setRoute("/" + path, testsupport::LoopbackHttpServer::contentLength(text(bytes)));
    }

    // Drains the updater until the condition holds.
    static bool drainUntil(vuv::VUVUpdater& updater, const std::function<bool()>& condition, double limit = 5.0)
    {
        return waitUntil(
            [&] {
                updater.drainResults();
                return condition();
            },
            limit);
    }
    // Until no download runs.
    static bool settle(vuv::VUVUpdater& updater)
    {
        return drainUntil(updater, [&] {
            return updater.getState() != vuv::VUVUpdater::STATE_CONFIG &&
                updater.getState() != vuv::VUVUpdater::STATE_PACK;
        });
    }
    // An updater that fetched the sample configuration: state 2.
    void makeReady(vuv::VUVUpdater& updater)
    {
        server.setRoute("/getAdvertisedGames140.php",
                        testsupport::LoopbackHttpServer::contentLength(text(service["getAdvertisedGames140.php"])));
        updater.initAndDownloadConfig();
        ASSERT_TRUE(settle(updater));
        ASSERT_EQ(updater.getState(), vuv::VUVUpdater::STATE_READY);
    }

    std::string documents(const std::string& name) const { return catalogue.folders.folder.read("docs/" + name); }
    bool inDocuments(const std::string& name) const
    {
        return std::filesystem::exists(catalogue.folders.folder.file("docs/" + name));
    }

    CatalogueData catalogue;
    testsupport::LoopbackHttpServer server;
    std::map<std::string, std::vector<uint8_t>> service;
};
