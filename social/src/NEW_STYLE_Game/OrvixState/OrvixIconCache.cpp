/*
 * Gets icons from local PNG files or, failing that, from the service. LoadOrAsk tries the file and
 * sends a request when it yields no picture; FromAnswer later takes the reply, decodes its base64
 * text and stores the PNG under the same FileName that Load looks up, so the next Load finds it.
 * The images returned belong to the caller.
 */
#include "NEW_STYLE_Game/OrvixState/OrvixIconCache.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "NEW_STYLE_Game/OrvixState.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"

#include <memory>

namespace orvix {

namespace {

// An answer 90: two characters, the picture, then '|', a key, '|' and the
// fourth field.
constexpr size_t kGameIconStart = 2;
// The fixed part around the picture: 2 leading characters, two '|' and a key of one character. In
// "0|AAAA|k|xyz", 12 characters long, 5 + 3 are frame, which leaves the 4 from index 2 as the
// picture.
constexpr size_t kGameIconFrame = 5;
constexpr int kGameIconField = 3;

// Counts fields from 0; a text with fewer fields gives an empty view, and the last field runs to
// the text's end.
std::string_view Field(std::string_view text, int n)
{
    for (int i = 0; i < n; ++i) {
        const size_t next = text.find('|');
        if (next == std::string_view::npos)
            return {};
        text.remove_prefix(next + 1);
    }
    return text.substr(0, text.find('|'));
}

// The picture of the PNG bytes; null when they do not decode, logged naming
// the picture as `what` says.
CGLImage* Decode(const char* png, int length, const std::string& what)
{
    // Held by the unique_ptr until the texture is known to exist, so an image that failed to
    // decode is freed here.
    auto image = std::make_unique<CGLImage>(png, length, what.c_str());
    return image->GetTexture() ? image.release() : nullptr;
}

} // namespace

std::string OrvixIconCache::FileName(Kind kind, int id)
{
    // The prefix keeps a game and a trophy with the same id in separate files.
    return (kind == Game ? "Game-" : "Trophy-") + std::to_string(id) + ".png";
}

CGLImage* OrvixIconCache::Load(Kind kind, int id)
{
    const std::string name = FileName(kind, id);
    char* data = nullptr;
    int length = 0;
    char file[OrvixState::kLocalNameSize];
    if (!LocalFileName(file, sizeof file, name.c_str()) || !OrvixState::LoadFileFromLocal(name.c_str(), data, length))
        return nullptr;
    CGLImage* icon = Decode(data, length, "\"" + std::string(file) + "\"");
    delete[] data;
    return icon;
}

CGLImage* OrvixIconCache::LoadOrAsk(Kind kind, int id, TavrixUser& user)
{
    CGLImage* icon = Load(kind, id);
    // Null tells the caller that a request went out. Nothing here remembers it, so each further
    // call without a usable file asks again.
    if (!icon)
        kind == Game ? user.sendGetGameIcon(id) : user.sendGetTrophyIcon(id);
    return icon;
}

std::string_view OrvixIconCache::GameIconText(std::string_view answer)
{
    const size_t frame = kGameIconFrame + Field(answer, kGameIconField).size();
    // Without this check the unsigned subtraction below would wrap for an answer shorter than its
    // frame.
    if (answer.size() < frame)
        return {};
    return answer.substr(kGameIconStart, answer.size() - frame);
}

CGLImage* OrvixIconCache::FromAnswer(Kind kind, int id, const char* data, int length)
{
    if (!data || length <= 0)
        return nullptr;
    const std::string_view answer(data, size_t(length));
    const std::string_view text = kind == Game ? GameIconText(answer) : answer;
    if (text.empty()) {
        Logs::errorf("overlay: the icon answer for %s holds no picture", FileName(kind, id).c_str());
        return nullptr;
    }
    char* png = nullptr;
    int pngLength = 0;
    base64_decode(text.data(), int(text.size()), png, pngLength);
    CGLImage* icon = Decode(png, pngLength, "the downloaded icon \"" + FileName(kind, id) + "\"");
    // Saved only once it has decoded, so a broken download does not end up as the stored icon.
    if (icon)
        OrvixState::SaveFileToLocal(FileName(kind, id).c_str(), png, pngLength);
    delete[] png;
    return icon;
}

} // namespace orvix
