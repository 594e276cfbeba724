#pragma once
// What an HTTP connection tells its owner, on the run loop's thread. After
// the failure or the finish nothing more is said, and the owner may destroy
// the connection from inside either call; from the other two it may only
// cancel it.

#include <cstddef>
#include <string>

namespace platform {

class HttpConnection;

class HttpConnectionDelegate
{
public:
    virtual ~HttpConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(HttpConnection& connection, int status) = 0;
    virtual void connectionDidReceiveData(HttpConnection& connection, const char* data, size_t size) = 0;
    virtual void connectionDidFailWithError(HttpConnection& connection, const std::string& description) = 0;
    virtual void connectionDidFinishLoading(HttpConnection& connection) = 0;
};

} // namespace platform
