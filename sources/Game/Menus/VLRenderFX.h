#pragma once
// The game's Flash movie wrapper: it keeps the movie's "_root" clip, through
// which the game writes the movie's variables, and may own the glyph
// context its movie was loaded on (made by the owner with
// RenderFX::CreateContext), which goes with the movie.

#include "menufx/RenderFX.h"

namespace swfplayer {
class as_value;
} // namespace swfplayer

class VLRenderFX : public RenderFX
{
public:
    VLRenderFX() = default;
    // Also destroys the own context when the owner did not unload first.
    ~VLRenderFX() override;

    // Releases the movie, then destroys the own context.
    void Unload() override;

    // Writes the root clip's member (names compare without case); nothing
    // without a root clip.
    void SetMember(const char* name, int value);
    void SetMember(const char* name, const swfplayer::as_value& value);
    // A text into a string member in place where the member allows it (see
    // as_object::set_member_text), else as SetMember.
    void SetMemberText(const char* name, const char* text);

    // Finds the loaded movie's "_root" for root_clip, and starts its call
    // log when s_logCalls is on.
    void FindRoot();

    // The movie's "_root", set by the owner after loading; null without one.
    swfplayer::character* root_clip = nullptr;
    // The context the movie was loaded on when the owner made one for it.
    swfplayer::player_context* own_context = nullptr;

    // On under test only: movies then start with an empty `_root.calls`,
    // to which the sample movies' functions log each call the game makes.
    // Off, the root has no log, and those functions log nothing.
    static bool s_logCalls;
};
