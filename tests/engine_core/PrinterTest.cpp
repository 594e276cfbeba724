/*
 * Checks where the static Printer sends text: to the installed logger, to nowhere when there is
 * none, or, for printFramed, straight to standard output. Printer::Logger is state that outlives a
 * single test, so the tests that need it empty clear it first. Results are read from the captured
 * streams or from the lines a RecordingLogger kept for each level.
 */
#include "os/Printer.h"
#include "support/RecordingLogger.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using engine::ELOG_LEVEL;
using engine::os::Printer;
using testsupport::RecordingLogger;

TEST(EnginePrinter, WritesNothingWithoutALogger)
{
    Printer::Logger = nullptr;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (ELOG_LEVEL level : { engine::ELL_INFORMATION, engine::ELL_WARNING, engine::ELL_ERROR }) {
        Printer::log("text", level);
        Printer::log("text", "file.bdae", level);
        Printer::log(L"wide", level);
        const char* lines[] = { "framed" };
        Printer::logFramed(lines, 1, level);
    }
    // With no logger the level is not kept, so getLogLevel still answers ELL_NONE after this call.
    Printer::setLogLevel(engine::ELL_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Printer::getLogLevel(), engine::ELL_NONE);
}

TEST(EnginePrinter, PassesEverythingToTheInstalledLogger)
{
    // Constructing the recorder is enough to install it; nothing here assigns Printer::Logger.
    RecordingLogger logger;
    Printer::log("plain", engine::ELL_INFORMATION);
    Printer::log("missing", "tex.tga", engine::ELL_WARNING);
    Printer::log(L"wide", engine::ELL_ERROR);
    Printer::setLogLevel(engine::ELL_ERROR);
    EXPECT_EQ(Printer::getLogLevel(), engine::ELL_ERROR);
    Printer::log("dropped by the level", engine::ELL_WARNING);
    const char* report[] = { "- The file won't be loaded\t -", "- see the version check behaviour -" };
    // The closing rule is as long as the longer line: 35 dashes for the second, against 29
    // characters in the first with its tab counted as one.
    Printer::logFramed(report, 2, engine::ELL_ERROR);
    EXPECT_EQ(logger.at(engine::ELL_INFORMATION), std::vector<std::string>{ "plain" });
    EXPECT_EQ(logger.at(engine::ELL_WARNING), std::vector<std::string>{ "missing: tex.tga" });
    EXPECT_EQ(logger.at(engine::ELL_ERROR),
              (std::vector<std::string>{ "wide", report[0], report[1], std::string(35, '-') }));
}

// print() writes to standard output whether or not a logger is installed,
// and the logger hears nothing of it.
TEST(EnginePrinter, PrintsFramedReportsOnStandardOutputWhateverTheLogger)
{
    for (bool withLogger : { false, true }) {
        Printer::Logger = nullptr;
        std::optional<RecordingLogger> logger;
        if (withLogger)
            logger.emplace();
        const testsupport::Printed printed = testsupport::PrintedBy(
            [] { Printer::printFramed("- Error - File not found   -", "models/a_rather_long_scene_file_name.bdae"); });
        // Here the rule follows the message, 28 characters, and not the 41-character file name
        // below it.
        EXPECT_EQ(printed.out,
                  "- Error - File not found   -\nmodels/a_rather_long_scene_file_name.bdae\n"
                  "----------------------------\n")
            << withLogger;
        EXPECT_EQ(printed.err, "") << withLogger;
        if (logger) {
            EXPECT_TRUE(logger->lines.empty());
        }
    }
}
