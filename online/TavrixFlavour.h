#pragma once
// How one copy of the client core differs from the other: the game's copy
// and the social overlay's copy share their code and differ only in these
// values and in the process state each copy keeps for itself (its clock, its
// trace output, its sockets with their port and host cache).

#include <cstdint>

class TavrixSocket;
class TavrixSocketObserver;

struct TavrixFlavour
{
    // The encoder writes the value-0 character after a multiple of 3 bytes.
    bool trailingZeroGroup;
    // A request formatted without its final '|' gets one before encoding.
    bool appendFinalSeparator;
    // A body must carry Content-Length (no chunked decoding).
    bool requireContentLength;
    // A cancelled exchange keeps its answer, and the component its answer
    // cursor, until the next send.
    bool cancelKeepsAnswer;
    // A request the request object refuses (no service URL, a request line
    // too long) reaches the observer as a network error at the next poll
    // instead of a failure -100 from inside the send.
    bool refusalIsNetworkError;
    // A form POST without an answer times out like a GET; otherwise only
    // its owner's Cancel ends one that hangs.
    bool postTimesOut;
    // The size of the buffers of a request text, of its "b=" query and of
    // an answer token.
    int requestBufferSize;
    int queryBufferSize;
    int tokenBufferSize;

    // The copy's 64-bit monotonic millisecond count every time-out uses.
    int64_t (*nowMs)();
    // The copy's trace output ("%d" and "%s" only).
    void (*trace)(const char* format, ...);
    // A new socket of the copy for the host, owned by the caller.
    TavrixSocket* (*newSocket)(const char* hostName, int port, TavrixSocketObserver* observer);
};

// The game's copy; the overlay's is orvix::kTavrixFlavour.
extern const TavrixFlavour kGameTavrixFlavour;
