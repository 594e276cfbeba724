// The login screen's pure parts: the readers of the service's texts and the
// scrolling of the conditions.
#include "NEW_STYLE_Game/OrvixAdvert.h"
#include "NEW_STYLE_Game/OrvixState/LoginConditionsScroll.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <string>

using orvix::LoginConditionsScroll;

namespace {

// Scripted texts and finger positions go through plain functions and one small scroll object, with
// no screen or service behind them. The readers copy fields into bounded buffers, so the tests
// pair ordinary texts with overlong, cut off and null ones. The scroll tests follow a fixed order:
// lay out the text, press, hold, step, release, and update the thumb before reading its place.
std::string Content(const std::string& xml, const char* tag, int size = 64)
{
    std::string out(size_t(size), '\0');
    orvix::getXMLContent(&out[0], size, xml.c_str(), tag);
    return out.c_str();
}

TEST(LoginText, ElementContents)
{
    const struct
    {
        std::string xml;
        const char* tag;
        // The first closing tag ends the content, so the nested item yields \"<item>x\", and a
        // missing one yields nothing. Content too long for the buffer is cut: 64 bytes hold 63
        // characters and the terminator.
        std::string content;
    } cases[] = {
        { "<a><title>Hi</title></a>", "title", "Hi" },
        { "<title lang=\"en\">Hi</title>", "title", "Hi" },
        { "<item><item>x</item></item>", "item", "<item>x" },
        { "<titles>Hi</titles>", "title", "Hi" }, // what follows the name is not checked
        { "<title>Hi", "title", "" },
        { "<title", "title", "" },
        { "no tags", "title", "" },
        { "<t>" + std::string(100, 'x') + "</t>", "t", std::string(63, 'x') },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Content(c.xml, c.tag), c.content) << c.xml;
    // A size of 0, a null buffer and a null text must each return without writing, so the \"u\"
    // survives all three calls.
    char untouched[2] = { 'u', '\0' };
    orvix::getXMLContent(untouched, 0, "<t>x</t>", "t");
    orvix::getXMLContent(nullptr, 8, "<t>x</t>", "t");
    orvix::getXMLContent(untouched, 2, nullptr, "t");
    EXPECT_STREQ(untouched, "u");
}

TEST(LoginText, AdvertFromTheFirstItem)
{
    orvix::OrvixAdvert advert;
    const std::string long_title(300, 't');
    EXPECT_TRUE(orvix::ReadAdvert(("<rss><item><title>" + long_title +
                                   "</title><fileType>pngpngpngpng</fileType>"
                                   "<width>12345678901</width><times>3</times></item><item><title>2</title></item>")
                                      .c_str(),
                                  advert));
    EXPECT_EQ(std::string(advert.title), std::string(127, 't'));
    EXPECT_STREQ(advert.fileType, "pngpngpng");
    // The number's text is cut to nine digits before it is converted, so 12345678901 becomes
    // 123456789, which still fits an int.
    EXPECT_EQ(advert.width, 123456789);
    EXPECT_EQ(advert.times, 3);
    orvix::OrvixAdvert none;
    // Starts as true, so the false expected below can only come from ReadAdvert.
    bool read = true;
    EXPECT_EQ(testsupport::PrintedBy([&] { read = orvix::ReadAdvert("<rss><title>x</title></rss>", none); }).err,
              "ERROR: overlay: an advert without an item\n");
    EXPECT_FALSE(read);
    EXPECT_STREQ(none.title, "");
}

TEST(LoginText, LoginAndConditionsAnswers)
{
    const std::string stamp(200, 's');
    const std::string data = "gct|" + stamp + "|un|12|x|un";
    const orvix::LoginAnswer answer = orvix::ReadLoginAnswer(data.c_str(), int(data.size()));
    EXPECT_TRUE(answer.hasConditionsStamp);
    EXPECT_EQ(answer.conditionsStamp, std::string(127, 's'));
    EXPECT_EQ(answer.userNumber, "12") << "a last key without a value changes nothing";
    // Keys and values are read in pairs: un takes the first gct as its value, and the second gct
    // is the key for x.
    const orvix::LoginAnswer values = orvix::ReadLoginAnswer("un|gct|gct|x", 12);
    EXPECT_EQ(values.userNumber, "gct") << "a value is never read as a key";
    EXPECT_EQ(values.conditionsStamp, "x");
    EXPECT_FALSE(orvix::ReadLoginAnswer("gct", 3).hasConditionsStamp);

    // Here the place counts and not the key: the second field is the text and the fourth the
    // stamp.
    const orvix::ConditionsAnswer conditions = orvix::ReadConditionsAnswer("x|Text|y|S2|z", 13);
    EXPECT_EQ(conditions.text, "Text");
    EXPECT_EQ(conditions.stamp, "S2");
    EXPECT_EQ(orvix::ReadConditionsAnswer("x|Te", 4).text, "Te");
    EXPECT_EQ(orvix::ReadConditionsAnswer(nullptr, 4).text, "");
}

// A text of 1000 pixels, the thumb's length that of the window's share.
LoginConditionsScroll Tall(int height = 1000)
{
    // The thumb is worked out by UpdateThumb, so it has to follow Layout.
    LoginConditionsScroll scroll;
    scroll.Layout(height);
    scroll.UpdateThumb();
    return scroll;
}

TEST(ConditionsScroll, DraggingTheTextAndItsLimits)
{
    LoginConditionsScroll scroll = Tall();
    // The window shows 160 pixels, so the thumb takes 160 * 160 / 1000 = 25 of its track, leaving
    // 135 to travel while the text moves through 1000 - 160 = 840.
    EXPECT_EQ(scroll.ThumbLength(), 25);
    scroll.Press(100, 200);
    EXPECT_TRUE(scroll.Held(100, 150));
    EXPECT_EQ(scroll.Offset(), 50);
    scroll.UpdateThumb();
    // 6750 / 840 rounds down to 8.
    EXPECT_EQ(scroll.ThumbPosition(), 50 * 135 / 840);
    EXPECT_TRUE(scroll.Held(100, 61));
    // The finger at 61 had brought the offset to 139; going down 158 pixels would make it -19,
    // which is held at 0.
    EXPECT_TRUE(scroll.Held(100, 219));
    EXPECT_EQ(scroll.Offset(), 0) << "clamped at the top";
    scroll.Release();
    EXPECT_FALSE(scroll.Held(100, 100)) << "a held finger after the release drags nothing";
    scroll.Press(29, 100);
    EXPECT_FALSE(scroll.TextDragged()) << "left of the window";
    scroll.Press(30, 60);
    EXPECT_TRUE(scroll.TextDragged()) << "the window's top left corner";

    LoginConditionsScroll low = Tall(300);
    low.Press(100, 219);
    // The finger ends at 62, 157 pixels above the press, which is more than the 140 the text can
    // move.
    for (int y = 218; y > 60; y -= 2)
        low.Held(100, y);
    EXPECT_EQ(low.Offset(), 140) << "the drag stops at height - 160";
    EXPECT_EQ(low.Velocity(), 0);
    low.Held(100, 300);
    EXPECT_FALSE(low.TextDragged()) << "leaving the window ends the drag";
}

TEST(ConditionsScroll, DraggingTheThumb)
{
    LoginConditionsScroll scroll = Tall();
    scroll.Press(435, 55);
    EXPECT_FALSE(scroll.ThumbDragged()) << "left of the thumb";
    scroll.Press(436, 49);
    ASSERT_TRUE(scroll.ThumbDragged());
    EXPECT_TRUE(scroll.Held(440, 65 + 135));
    EXPECT_EQ(scroll.Offset(), 840) << "the bottom of the track shows the last 160 pixels";
    // The finger's own place counts, not the way from the press: 92 - 65 puts the thumb at 27, and
    // 27 * 840 / 135 gives 168.
    EXPECT_TRUE(scroll.Held(440, 65 + 27));
    EXPECT_EQ(scroll.Offset(), 27 * 840 / 135);
    EXPECT_TRUE(scroll.Held(440, 0));
    EXPECT_EQ(scroll.Offset(), 0);
}

TEST(ConditionsScroll, AFlickSlowsByFiveAFrameAndStopsShortOfTheEnd)
{
    LoginConditionsScroll scroll = Tall();
    scroll.Press(100, 200);
    scroll.Held(100, 180);
    // The speed is taken from the movement since the last step, here 20 pixels, so a step must run
    // before the release.
    scroll.Step();
    EXPECT_EQ(scroll.Velocity(), 20);
    scroll.Release();
    const int start = scroll.Offset();
    for (int v : { 15, 10, 5, 0 }) {
        scroll.Step();
        EXPECT_EQ(scroll.Velocity(), v);
    }
    // Each step slows first and moves after, so the text glides 15 + 10 + 5 + 0 = 30 pixels.
    EXPECT_EQ(scroll.Offset(), start + 30);

    scroll.Press(100, 200);
    scroll.Held(100, 61);
    scroll.Step();
    scroll.Release();
    for (int i = 0; i < 200; ++i)
        scroll.Step();
    // A glide ends at 812, 28 pixels before the 840 a drag can reach, and the speed drops to 0
    // there.
    EXPECT_EQ(scroll.Offset(), 1000 - 188);
    EXPECT_EQ(scroll.Velocity(), 0);
}

TEST(ConditionsScroll, ShortTextsNeverScroll)
{
    // 160 is the window's own height, the tallest text with nothing to scroll, and 0 is an empty
    // text. Both are limits of the thumb's sums, which involve the height and the height less 160.
    for (int height : { 0, 100, 160 }) {
        SCOPED_TRACE(height);
        LoginConditionsScroll scroll = Tall(height);
        scroll.Press(440, 60);
        EXPECT_FALSE(scroll.ThumbDragged()) << "no thumb to drag";
        scroll.Press(100, 200);
        scroll.Held(100, 61);
        scroll.Step();
        scroll.Release();
        scroll.Step();
        scroll.UpdateThumb();
        EXPECT_EQ(scroll.Offset(), 0);
        EXPECT_EQ(scroll.ThumbPosition(), 0);
    }
}

} // namespace
