#pragma once
// A browsing catalogue on the sample bundle with its review tab shown, short
// ways to the form, its picker and the catalogue texts, typing as the shell
// does, and the form-encoded fields of a request the loopback service saw.
// Texts are measured with the fixed metric: every character of a bold 18
// point text is 9 points wide.

#include "support/CatalogueFixture.h"

#include "VUV/GameTableViewController.h"
#include "VUV/ReviewWriteViewController.h"
#include "VUV/VUVData.h"
#include "VUV/VUVcStr.h"
#include "platform/views/TabBarController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class ReviewFixture : public CatalogueFixture
{
protected:
    // The review tab's place in the tab bar.
    static constexpr int kReviewTab = 4;

    void SetUp() override
    {
        CatalogueFixture::SetUp();
        browse();
        showReviewTab();
    }

    void showReviewTab() const { vuv->tabBarController()->tapTab(kReviewTab); }
    vuv::ReviewWriteViewController& form() const { return *vuv->reviewPage(); }
    vuv::GameTableViewController& picker() const { return form().gameTableView(); }
    vuv::VUVData& data() const { return vuv->data(); }
    static std::string text(int id) { return vuv::VUVcStr::GetNSString(id); }

    // Starts editing the input and types the text, as the shell does.
    static void type(platform::TextInput& input, const char* typed)
    {
        ASSERT_TRUE(input.becomeFirstResponder());
        input.insertText(typed);
    }
    // A form that passes every check: nickname, address and text set, all games chosen.
    void fillIn(const std::string& nickname = "abc", const std::string& mail = "me@example.com",
                const std::string& review = "abc")
    {
        form().fromTextField().setText(nickname);
        form().eMailTextField().setText(mail);
        form().reviewTextView().setText(review);
        form().setCurrentGame(nullptr);
    }
    // Frames until the review request has ended.
    bool postEnds()
    {
        return framesUntil([this] { return !form().isPostingReview(); });
    }

    // The key and decoded value of each field of a form-encoded body, in order.
    static std::vector<std::pair<std::string, std::string>> fields(const std::string& body)
    {
        std::vector<std::pair<std::string, std::string>> decoded;
        size_t start = 0;
        while (start <= body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos)
                end = body.size();
            const std::string pair = body.substr(start, end - start);
            const size_t equals = pair.find('=');
            decoded.emplace_back(pair.substr(0, equals),
                                 equals == std::string::npos ? std::string() : decode(pair.substr(equals + 1)));
            start = end + 1;
        }
        return decoded;
    }
    static std::string decode(const std::string& value)
    {
        std::string out;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '%' && i + 2 < value.size()) {
                out.push_back(char(std::stoi(value.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                out.push_back(value[i] == '+' ? ' ' : value[i]);
            }
        }
        return out;
    }
    // The body of a request the service saw.
    static std::string bodyOf(const std::string& request)
    {
        const size_t head = request.find("\r\n\r\n");
        return head == std::string::npos ? std::string() : request.substr(head + 4);
    }
};
