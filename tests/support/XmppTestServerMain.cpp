// xmpp_test_server write-config FOLDER PORT: writes the chat tests' Prosody
// configuration for a server on 127.0.0.1:PORT into FOLDER and prints its
// path, for scripts that run the server themselves ("prosodyctl --config
// PATH register USER test.localhost PASSWORD", then "prosody --config PATH -F").
#include "support/XmppTestServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const int port = argc == 4 ? std::atoi(argv[3]) : 0;
    if (argc != 4 || std::strcmp(argv[1], "write-config") != 0 || port <= 0 || port > 65535) {
        std::fprintf(stderr, "usage: %s write-config FOLDER PORT\n", argv[0]);
        return 2;
    }
    const std::string path = testsupport::XmppTestServer::WriteConfiguration(argv[2], port);
    if (path.empty()) {
        std::fprintf(stderr, "%s: cannot write the configuration in %s\n", argv[0], argv[2]);
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
