#include "VUV/VUVInfoSender.h"

#include "VUV/VUVTransfer.h"

#include <memory>
#include <thread>
#include <vector>

namespace vuv {

namespace {

// The answer is thrown away; a small buffer bounds what is read of it.
constexpr size_t kAnswerCapacity = 4096;

} // namespace

void VUVInfoSender::start(std::string link)
{
    auto sender = std::make_unique<VUVInfoSender>(std::move(link));
    std::thread([sender = std::move(sender)] { sender->sendInfo(); }).detach();
}

void VUVInfoSender::sendInfo()
{
    const size_t pathStart = m_linkToSend.find('/', m_linkToSend.find("//") + 2);
    VUVTransfer::Request request;
    request.server = m_linkToSend.substr(0, pathStart);
    request.url = m_linkToSend;
    request.hostLine = VUVTransfer::authority(request.server);
    std::vector<uint8_t> answer(kAnswerCapacity);
    VUVTransfer::get(request, answer.data(), answer.size());
    m_linkToSend.clear();
}

} // namespace vuv
