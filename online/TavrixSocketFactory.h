#pragma once
// Makes the sockets of the game copy's request objects. Every request goes
// to the port its builder names (80) unless a test has the factory dial
// another one.

class TavrixSocket;
class TavrixSocketObserver;

class TavrixSocketFactory
{
public:
    // A new socket of the game copy for the host, owned by the caller.
    static TavrixSocket* GetSocket(const char* hostName, int port, TavrixSocketObserver* observer);

    // 0 restores the port the callers name.
    static void SetPortOverride(int port);
};
