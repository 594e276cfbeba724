#pragma once
// The files of a stand-in catalogue service, by the path it serves them at:
// the configuration "/getAdvertisedGames140.php" (the six sample games, one
// of them with a newer pack and one with a demo that "demodata" lacks), that
// pack and that demo's files with their size file under "/VUVPackages/", and
// the empty "/empty.txt" the catalogue pokes. Packgen writes them to
// "vuv_service" beside "_packMac"; the catalogue's tests serve them.

#include <cstdint>
#include <string>
#include <vector>

struct ServiceFile
{
    std::string path; // without the leading "/"
    std::vector<uint8_t> bytes;
};

std::vector<ServiceFile> CatalogueServiceFiles();

// What the service's redirector answers for a game code.
std::string CatalogueStoreLink(const std::string& code);
