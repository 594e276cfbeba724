#pragma once
// The catalogue's blocking HTTP/1.0 GET over a plain IPv4 socket, run on a
// worker thread: five request lines, the host looked up (VUVHostLookup, three
// tries), six connect attempts, then the answer read through VUVHttpReply
// into the caller's buffer. Every wait, the look-up's too, is a slice of at
// most 200 ms, so an abort is seen within that time; a connection that stays
// silent for the idle time-out fails, so a dead peer never holds the worker. Each step traces what the catalogue's
// download log expects.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vuv {

class VUVTransfer
{
public:
    // The slice of every wait, in seconds.
    static constexpr double kSlice = 0.2;
    static constexpr double kDefaultIdleTimeout = 15.0;

    struct Request
    {
        // "http://host[:port]" of the server to connect to (any path ignored).
        std::string server;
        // The request target as sent: the whole absolute URL.
        std::string url;
        // The value of the "Host:" line.
        std::string hostLine;
        // Seconds without a byte before the transfer fails.
        double idleTimeout = kDefaultIdleTimeout;
        // Polled in every slice; null when nothing aborts the transfer.
        const std::atomic<bool>* abort = nullptr;
    };

    struct Result
    {
        bool complete = false; // a whole answer came (any status)
        bool aborted = false;
        int status = 0;
        size_t length = 0; // body bytes in the buffer
    };

    // The bytes sent for request: the five lines, each ended by CR LF.
    static std::string requestText(const Request& request);
    // Runs the transfer; the body goes into buffer (capacity bytes).
    static Result get(const Request& request, uint8_t* buffer, size_t capacity);
    // Switches the socket to non-blocking mode. A failure prints "F_GETFL
    // error" or "F_SETFL error" on standard output and is otherwise ignored:
    // the transfer goes on over the blocking socket, whose connect and sends
    // then wait without seeing an abort.
    static void setNonBlocking(int fd);
    // "host[:port]" of a "http://host[:port]" server text, as a Host line
    // names it; empty when the text is not such a URL.
    static std::string authority(const std::string& server);
};

} // namespace vuv
