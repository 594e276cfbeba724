#pragma once
// A slow resolver for the catalogue's downloads and the player-service
// client's look-ups (both copies), installed while it lives: each look-up
// waits until the test releases it, or 10 s, and then answers 127.0.0.1 for
// any name. The destructor releases it, waits until every look-up has
// answered and puts the system's resolver back.

namespace testsupport {

class HeldResolver
{
public:
    static constexpr double kAnswerAfter = 10.0;

    HeldResolver();
    ~HeldResolver();
    HeldResolver(const HeldResolver&) = delete;
    HeldResolver& operator=(const HeldResolver&) = delete;

    void release();
    // Look-ups that have begun, and those that have answered.
    int entered() const;
    int answered() const;
    // Until n look-ups have begun or answered; false after the limit.
    bool waitEntered(int n, double limit = 5.0) const;
    bool waitAnswered(int n, double limit = 5.0) const;
};

} // namespace testsupport
