#pragma once
// The callbacks through which a service component reports to its owner. They
// run inside the component's Update, or inside a send that refuses its
// arguments; the texts they pass live only during the call.

class TavrixObserver
{
public:
    // The exchange failed, or the answer is not of the service's grammar.
    virtual void OnNetworkError() = 0;
    // A request found no answer in time.
    virtual void OnRequestTimeout(int functionId) = 0;
    // An "s" answer; the payload is the answer after the "s" token.
    virtual void OnRequestSuccess(int functionId, const char* payload, int length) = 0;
    // An "e" answer (the service's code) or a client-side failure (TavrixErrorCode).
    virtual void OnRequestFailure(int functionId, int code) = 0;
    // Never called by the client.
    virtual void OnDownloadError(int) { }
    virtual ~TavrixObserver() = default;
};
