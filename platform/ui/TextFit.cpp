/*
 * Fit tries whole font sizes downwards, wrapping the text anew at each, until the block fits or
 * the smallest size is reached.
 */
#include "platform/ui/TextFit.h"

#include <algorithm>
#include <sstream>

namespace platform {

TextFit TextFitter::Wrap(const std::string& text, int fontSize, float boxWidth, const TextMetrics& metrics)
{
    TextFit fit;
    fit.fontSize = fontSize;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + ' ' + word;
            // The first word is taken whatever its width, so one wider than the box overflows its
            // line and makes Fit go smaller.
            if (line.empty() || metrics.width(longer, fontSize) <= boxWidth) {
                line = longer;
                continue;
            }
            fit.lines.push_back(line);
            line = word;
        }
        // Also runs for a blank paragraph, whose empty line keeps its height.
        fit.lines.push_back(line);
    }
    for (const std::string& line : fit.lines)
        fit.width = std::max(fit.width, metrics.width(line, fontSize));
    fit.height = static_cast<float>(fit.lines.size()) * metrics.lineHeight(fontSize);
    return fit;
}

TextFit TextFitter::Fit(const std::string& text, int fontSize, float boxWidth, float boxHeight, const TextMetrics& metrics)
{
    TextFit fit;
    // The maximum guarantees one pass: a label of size 8 is laid out at 12.
    for (int size = std::max(fontSize, SmallestFontSize); size >= SmallestFontSize; --size) {
        fit = Wrap(text, size, boxWidth, metrics);
        fit.fits = fit.width <= boxWidth && fit.height <= boxHeight;
        if (fit.fits)
            break;
    }
    return fit;
}

} // namespace platform
