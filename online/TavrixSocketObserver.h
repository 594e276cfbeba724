#pragma once
// What a socket asks of its request object: the bytes to send, and where the
// answer goes.

class TavrixSocketObserver
{
public:
    virtual const char* GetRequestData() = 0;
    virtual int GetRequestLength() = 0;
    // The finished body; the bytes belong to the socket and live only during the call.
    virtual void SetResponseData(const char* data, int length) = 0;
    // Progress: the body length received so far.
    virtual void SetResponseLen(int length) = 0;
    virtual ~TavrixSocketObserver() = default;
};
