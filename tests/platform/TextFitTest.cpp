#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextFit.h"

using platform::TextFit;
using platform::TextFitter;

namespace {

// A font whose every letter is half its size wide and whose lines are its size high (the
// letters are counted as UTF-8 characters, so Cyrillic counts as it reads).
const platform::TextMetrics Monospace{
    .width = [](const std::string& line, int size) {
        float letters = 0;
        for (const char byte : line)
            letters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1.0F : 0.0F;
        return letters * static_cast<float>(size) / 2;
    },
    .lineHeight = [](int size) { return static_cast<float>(size); },
};

} // namespace

// Captions of the promo list: each word whole on its line, and a word too wide for the box
// shrinks the text rather than breaking.
TEST(TextFitTest, LinesBreakAtSpacesAndTextShrinksUntilItFits)
{
    struct Case {
        std::string text;
        int size;
        float width;
        float height;
        int fittedSize;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"Играть", 40, 400, 60, 40, {"Играть"}},
        {"В магазин", 30, 120, 80, 30, {"В", "магазин"}},
        // "Подробнее" is 9 letters: 135 wide at 30, too wide for 120 at any size above 26.
        {"Подробнее", 30, 120, 80, 26, {"Подробнее"}},
        {"Копировать", 30, 160, 80, 30, {"Копировать"}},
        {"one two three four", 20, 100, 100, 20, {"one two", "three four"}},
        // Two lines of 20 do not fit 30 high: at 15 the words fit two lines of 15.
        {"one two three four", 20, 100, 30, 15, {"one two three", "four"}},
        {"first\nsecond line", 20, 200, 100, 20, {"first", "second line"}},
        {"many   spaces  between", 20, 400, 40, 20, {"many spaces between"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const TextFit fit = TextFitter::Fit(test.text, test.size, test.width, test.height, Monospace);
        EXPECT_TRUE(fit.fits);
        EXPECT_EQ(fit.fontSize, test.fittedSize);
        EXPECT_EQ(fit.lines, test.lines);
        EXPECT_LE(fit.width, test.width);
        EXPECT_LE(fit.height, test.height);
    }
}

TEST(TextFitTest, ATextThatCannotFitStopsAtTheSmallestSizeAndSaysSo)
{
    const TextFit fit = TextFitter::Fit("Неразрывноедлинноеслово", 40, 30, 20, Monospace);
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.fontSize, TextFitter::SmallestFontSize);
    EXPECT_EQ(fit.lines, std::vector<std::string>{"Неразрывноедлинноеслово"});

    EXPECT_TRUE(TextFitter::Fit("", 40, 30, 20, Monospace).fits) << "nothing to draw fits anywhere";
}
