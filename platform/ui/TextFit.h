#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// How a label's text lies in its box: the font size it is drawn at, its lines, and the size of
// the block they make.
struct TextFit {
    int fontSize = 0;
    std::vector<std::string> lines;
    float width = 0;
    float height = 0;
    // Whether the block lies inside the box; at the smallest size a text may still not.
    bool fits = false;
};

// What a font tells of a line of text at a size, in canvas units.
struct TextMetrics {
    std::function<float(const std::string& line, int fontSize)> width;
    std::function<float(int fontSize)> lineHeight;
};

// Lays the text out in a box of that size: lines break at spaces (and wherever the text starts
// a new line), never inside a word; a text that does not fit at its own size shrinks until it
// does, down to the smallest size a player still reads.
class TextFitter {
public:
    static constexpr int SmallestFontSize = 12;

    static TextFit Fit(const std::string& text, int fontSize, float boxWidth, float boxHeight, const TextMetrics& metrics);

private:
    static TextFit Wrap(const std::string& text, int fontSize, float boxWidth, const TextMetrics& metrics);
};

} // namespace platform
