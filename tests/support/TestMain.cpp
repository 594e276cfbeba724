// The main of every test program: GoogleTest, with the registered resets of
// process-wide state run after each test (the tests of a suite share one
// process).
#include "support/ProcessReset.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(testsupport::ProcessReset::newListener());
    return RUN_ALL_TESTS();
}
