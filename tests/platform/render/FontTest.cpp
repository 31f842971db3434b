/*
 * Checks font metrics, line breaking and UTF-8 decoding without opening a window. Widths are
 * compared with each other rather than with fixed numbers, so the tests do not depend on the exact
 * metrics of the font. Lines come back as begin and end offsets into the caller's string, which
 * must therefore outlive them.
 */
#include <gtest/gtest.h>

#include "platform/render/Font.h"

namespace platform {
namespace {

TEST(FontTest, DefaultFontLoadsAndMeasuresWithoutAWindow) {
    const Font& f = Font::Default();
    ASSERT_TRUE(f.loaded());
    const float w = f.LineWidth("AV", 20.f);
    EXPECT_FLOAT_EQ(w, f.Advance('A', 20.f) + f.Kerning('A', 'V', 20.f) + f.Advance('V', 20.f));
    EXPECT_NEAR(f.LineWidth("Hello", 40.f), 2.f * f.LineWidth("Hello", 20.f), 1e-3f) << "scales with size";
    EXPECT_GT(f.Ascent(20.f), 0.f);
    EXPECT_LT(f.Descent(20.f), 0.f);
    // Descent is negative, so subtracting it adds the part below the baseline.
    EXPECT_GE(f.LineHeight(20.f), f.Ascent(20.f) - f.Descent(20.f));
    EXPECT_GT(Font::Bold().LineWidth("Hello", 20.f), f.LineWidth("Hello", 20.f));
}

TEST(FontTest, BreaksLinesAtNewlinesAndSpacesWithinTheWidth) {
    const Font& f = Font::Default();
    std::vector<Font::Line> lines;
    const std::string text = "Deliver the car to the garage before the timer runs out";
    const float max = f.LineWidth("Deliver the car to", 18.f) + 1.f;
    f.BreakLines(text, 18.f, max, lines);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "Deliver the car to");
    for (const auto& l : lines) {
        EXPECT_LE(l.width, max);
        EXPECT_NE(text[l.begin], ' ') << "a wrapped line does not start with the space";
    }

    // A limit of 0 means no wrapping, and the final newline opens an empty third line. The count
    // also shows that the earlier contents of the vector are replaced.
    f.BreakLines("one\ntwo\n", 18.f, 0.f, lines);
    EXPECT_EQ(lines.size(), 3u);
    const Vec2 size = f.MeasureText("one\ntwo", 18.f);
    EXPECT_FLOAT_EQ(size.y, 2.f * f.LineHeight(18.f));
    EXPECT_FLOAT_EQ(size.x, std::max(f.LineWidth("one", 18.f), f.LineWidth("two", 18.f)));

    // A word wider than the line is split rather than overflowing.
    f.BreakLines("Supercalifragilistic", 18.f, 40.f, lines);
    EXPECT_GT(lines.size(), 1u);
    for (const auto& l : lines) EXPECT_LE(l.width, 40.f);
}

TEST(FontTest, DecodesUtf8AndSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // For example, C3 A9 gives 3 << 6 | 0x29 = 0xE9. The literal before "5" is split because the
    // hex escape would otherwise take the 5 as another digit. A broken sequence costs only its
    // lead byte, so the "(" after E2 is still decoded.
    const Case cases[] = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xE2\x82\xAC" "5", {0x20AC, '5'}},
        {"\xF0\x9F\x9A\x97", {0x1F697}},
        {"\xC3", {0xFFFD}},         // cut short
        {"\xFFx", {0xFFFD, 'x'}},   // not a lead byte
        {"\xE2(x", {0xFFFD, '(', 'x'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // The call advances i itself; it has to move on even for a bad byte, or this loop would
        // not end.
        for (size_t i = 0; i < c.text.size();) got.push_back(Font::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
    EXPECT_GT(Font::Default().LineWidth("\xE2\x82\xAC", 20.f), 0.f);
}

}  // namespace
}  // namespace platform
