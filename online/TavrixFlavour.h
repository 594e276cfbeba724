#pragma once
// How one copy of the client core differs from the other: the game's copy
// and the social overlay's copy share their code and differ only in these.

struct TavrixFlavour
{
    // The encoder writes the value-0 character after a multiple of 3 bytes.
    bool trailingZeroGroup;
    // A request formatted without its final '|' gets one before encoding.
    bool appendFinalSeparator;
    // A body must carry Content-Length (no chunked decoding).
    bool requireContentLength;
    // The size of the buffers of a request text, of its "b=" query and of
    // an answer token.
    int requestBufferSize;
    int queryBufferSize;
    int tokenBufferSize;
};

constexpr TavrixFlavour kGameTavrixFlavour{true, false, false, 2048, 2048, 2048};
constexpr TavrixFlavour kOverlayTavrixFlavour{false, true, true, 1024, 1024, 1024};
