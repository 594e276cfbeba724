// vuv_serve DIR [--port N]: a stand-in catalogue service on 127.0.0.1. It
// answers each GET with the file of DIR at the request's path (an
// absolute-form target's scheme and host, and the query, ignored), answers
// the redirector's "/redir/..." links with the store link of their "game"
// value, takes the review form's POST to "/redir/review.php" (printing its
// field names, not the player's texts), and 404 to the rest. Packgen writes DIR as build/<kind>/data/vuv_service:
//
//   build/run/tools/vuv_serve/vuv_serve build/run/data/vuv_service --port 8088 &
//   ./run.sh --catalogue-host http://127.0.0.1:8088 --link-host http://127.0.0.1:8088
//
// One connection at a time; a client silent for 5 s is dropped.

#include "CatalogueService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace {

constexpr int kIdleMs = 5000;
constexpr size_t kMaxRequest = 16 * 1024;

constexpr char kReviewPath[] = "/redir/review.php";

// Reads until the text is complete (a head's blank line, or a body's
// length); false when the client goes quiet or the text passes the limit.
bool readUntil(int client, std::string& text, size_t limit, const std::function<bool()>& complete)
{
    char buffer[1024];
    while (!complete()) {
        if (text.size() >= limit)
            return false;
        pollfd p{ client, POLLIN, 0 };
        if (::poll(&p, 1, kIdleMs) <= 0)
            return false;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        text.append(buffer, size_t(n));
    }
    return true;
}

// The request's head and the start of its body, or empty when the client
// goes quiet or sends too much.
std::string readHead(int client)
{
    std::string head;
    return readUntil(client, head, kMaxRequest, [&] { return head.find("\r\n\r\n") != std::string::npos; }) ? head : "";
}

// The whole body of a request whose head (with the body's start) was read:
// Content-Length bytes after the head; false when it does not come.
bool readBody(int client, std::string& request, std::string& body)
{
    const size_t start = request.find("\r\n\r\n") + 4;
    const size_t field = request.find("\r\nContent-Length:");
    const size_t length = field < start ? std::strtoul(request.c_str() + field + 17, nullptr, 10) : 0;
    if (length > kMaxRequest ||
        !readUntil(client, request, start + length, [&] { return request.size() >= start + length; }))
        return false;
    body = request.substr(start, length);
    return true;
}

// The names of a form-encoded body's fields.
std::string fieldNames(const std::string& body)
{
    std::istringstream pairs(body);
    std::string pair, names;
    while (std::getline(pairs, pair, '&'))
        names += (names.empty() ? "" : ",") + pair.substr(0, pair.find('='));
    return names;
}

// "METHOD target HTTP/1.x": the method, the path and the query.
bool parseTarget(const std::string& head, std::string& method, std::string& path, std::string& query)
{
    std::istringstream line(head.substr(0, head.find("\r\n")));
    std::string target;
    if (!(line >> method >> target) || (method != "GET" && method != "POST"))
        return false;
    const size_t scheme = target.find("://");
    if (scheme != std::string::npos) {
        const size_t slash = target.find('/', scheme + 3);
        target = slash == std::string::npos ? "/" : target.substr(slash);
    }
    const size_t mark = target.find('?');
    path = target.substr(0, mark);
    query = mark == std::string::npos ? "" : target.substr(mark + 1);
    return !path.empty() && path[0] == '/';
}

std::string queryValue(const std::string& query, const std::string& key)
{
    std::istringstream pairs(query);
    std::string pair;
    while (std::getline(pairs, pair, '&')) {
        if (pair.compare(0, key.size() + 1, key + "=") == 0)
            return pair.substr(key.size() + 1);
    }
    return {};
}

bool readFile(const std::string& folder, const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (path.find("..") != std::string::npos || !std::filesystem::is_regular_file(folder + path, error))
        return false;
    std::ifstream file(folder + path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::string response(int status, const std::string& body)
{
    return "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body;
}

void serve(int client, const std::string& folder)
{
    std::string request = readHead(client);
    std::string method, path, query, body;
    std::string answer = response(404, "");
    if (parseTarget(request, method, path, query)) {
        if (method == "POST") {
            if (path == kReviewPath && readBody(client, request, body)) {
                answer = response(200, "OK");
                std::printf("review: %s\n", fieldNames(body).c_str());
            }
        } else if (path.rfind("/redir/", 0) == 0) {
            answer = response(200, CatalogueStoreLink(queryValue(query, "game")));
        } else if (readFile(folder, path, body)) {
            answer = response(200, body);
        }
        std::printf("%s %s -> %s\n", method.c_str(), path.c_str(), answer.substr(9, 3).c_str());
        std::fflush(stdout);
    }
    for (size_t sent = 0; sent < answer.size();) {
        const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--port") == 0)) {
        std::fprintf(stderr, "usage: vuv_serve DIR [--port N]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int port = argc == 4 ? std::atoi(argv[3]) : 0;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t length = sizeof address;
    if (port < 0 || port > 65535 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "vuv_serve: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("vuv_serve: %s on http://127.0.0.1:%d\n", folder.c_str(), ntohs(address.sin_port));
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        serve(client, folder);
        ::close(client);
    }
}
