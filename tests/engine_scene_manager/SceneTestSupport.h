/*
 * Joins the probe fixture, the concrete scene manager and a recording logger, so that tests can
 * check what was logged.
 */
#pragma once
// Nodes and a manager fixture for the scene-manager tests.

#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "support/RecordingLogger.h"
#include "support/SceneProbes.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {

using namespace engine;

using testsupport::ProbeNode;
using testsupport::SceneTestDriver;

class SceneFixture : public testsupport::ProbeSceneFixture<scene::CSceneManager>
{
protected:
    // Matches text anywhere within a single recorded line, so part of a message is enough; the log
    // level is not compared.
    bool logged(const std::string& text) const
    {
        for (const auto& line : logger.lines)
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    testsupport::RecordingLogger logger;
};

} // namespace scenetest
