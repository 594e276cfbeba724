#pragma once
// A socket observer for tests of either player-service client copy: it hands
// out a fixed request and keeps what the socket delivers.

#include "online/TavrixSocketObserver.h"

#include <string>
#include <utility>

namespace testsupport {

class RecordingSocketObserver : public TavrixSocketObserver
{
public:
    explicit RecordingSocketObserver(std::string request = std::string()) : request(std::move(request)) { }

    const char* GetRequestData() override { return request.data(); }
    int GetRequestLength() override { return static_cast<int>(request.size()); }
    void SetResponseData(const char* data, int length) override
    {
        body.assign(data, static_cast<size_t>(length));
        ++deliveries;
    }
    void SetResponseLen(int length) override { progress = length; }

    std::string request;
    std::string body;
    int deliveries = 0;
    int progress = -1; // the raw body bytes received so far (-1: none reported)
};

} // namespace testsupport
