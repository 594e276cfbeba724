// "Loader.swf", the loading screen, made with the menu kit: a progress clip
// "mc_anim_loading" of 101 frames (the game sends it to frames 2 to 100), a
// tip line "txt_tip" bound to tip_text, and a root onEnterFrame that fetches
// the text of a new tip number id_tip through the shared "GetString"
// command ("LOADING::TIP_<n>"), or empties the line for 0.

#include "MenuFonts.h"
#include "MenuMovieSamples.h"

#include "packkit/MenuMovieKit.h"

namespace {

using packkit::MenuMovieKit;
using A = packkit::ActionAssembler;

void pushRoot(A& code, const char* name)
{
    code.pushString("_root").getVariable().pushString(name).action(A::GET_MEMBER);
}

// _root.<name> = <value on the stack after the two pushes>: the caller
// pushes the value between setRootBegin and SET_MEMBER.
void setRootBegin(A& code, const char* name)
{
    code.pushString("_root").getVariable().pushString(name);
}

// _root.onEnterFrame = function () {
//   if (_root.id_tip == _root.shown_tip) return;
//   _root.shown_tip = _root.id_tip; _root.tip_text = "";
//   if (_root.id_tip == 0) return;
//   fscommand("GetString", "LOADING::TIP_" + _root.id_tip);
//   _root.tip_text = _root.retval;
// };
void tipScript(A& code)
{
    for (const char* name : { "id_tip", "shown_tip" }) {
        setRootBegin(code, name);
        code.pushInt(0).action(A::SET_MEMBER);
    }
    setRootBegin(code, "tip_text");
    code.pushString("").action(A::SET_MEMBER);
    code.pushString("_root").getVariable().pushString("onEnterFrame").defineFunction("", {});
    pushRoot(code, "id_tip");
    pushRoot(code, "shown_tip");
    code.action(A::EQUALS2).ifTrue("done");
    setRootBegin(code, "shown_tip");
    pushRoot(code, "id_tip");
    code.action(A::SET_MEMBER);
    setRootBegin(code, "tip_text");
    code.pushString("").action(A::SET_MEMBER);
    pushRoot(code, "id_tip");
    code.pushInt(0).action(A::EQUALS2).ifTrue("done");
    code.pushString("FSCommand:GetString").pushString("LOADING::TIP_");
    pushRoot(code, "id_tip");
    code.action(A::ADD2).getUrl2(0);
    setRootBegin(code, "tip_text");
    pushRoot(code, "retval");
    code.action(A::SET_MEMBER);
    code.label("done");
    code.endFunction().action(A::SET_MEMBER);
}

} // namespace

std::vector<uint8_t> LoaderMovie()
{
    MenuMovieKit kit;
    const uint16_t font = menufonts::Embed(kit, menufonts::kDisplay);
    kit.progressClip("mc_anim_loading", { 90, 250, 300, 16 }, 101);
    kit.textField("txt_tip", "tip_text", font, 14, { 40, 180, 400, 40 });
    tipScript(kit.script());
    return kit.finish();
}
