// On Mesa's OpenGL ES 1.1: a frame of play draws the world with the alpha
// test's reference at 0.5 and the HUD with 0, and leaves the driver's 0.5,
// on which the menus' alpha-reference materials rely.

#include "PlayStateFixture.h"

#include "support/OnMesa.h"

#include <GLES/gl.h>

namespace playstate {
namespace {

class PlayStateOnMesa : public testsupport::OnMesa<PlayStateTest>
{
protected:
    static GLfloat alphaReference()
    {
        GLfloat reference = -1.0f;
        glGetFloatv(GL_ALPHA_TEST_REF, &reference);
        return reference;
    }
};

TEST_F(PlayStateOnMesa, AFrameLeavesTheDriversAlphaReference)
{
    GS3DStuff& state = enterLoaded();
    for (const bool menu : { false, true }) {
        SCOPED_TRACE(menu);
        state.ShowMenu(menu);
        glAlphaFunc(GL_GREATER, 0.25f);
        advance(1);
        EXPECT_FLOAT_EQ(alphaReference(), menu ? 0.25f : 0.5f) << "the menu alone leaves the world's test alone";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    state.GetInGameMenu()->SwitchReplayState(InGameMenu::REPLAY_PLAYBACK);
    glAlphaFunc(GL_GREATER, 0.25f);
    advance(1);
    EXPECT_FLOAT_EQ(alphaReference(), 0.5f) << "the world behind the replay view";
    state.GetInGameMenu()->SwitchReplayState(InGameMenu::REPLAY_NONE);
}

} // namespace
} // namespace playstate
