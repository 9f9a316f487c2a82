/*
 * Holds each hazard's picture against the collider it is paired with in ObstacleLooks, pixel by
 * pixel. Check finds and decodes a picture, and Measure reduces it to two shares, the area drawn
 * wrongly and the widest gap at a side. Check then words a problem when either share exceeds
 * Tolerance, and Problems keeps just those messages. Nothing is stored between calls, so each one
 * reads the pictures again.
 */
#include "tools/levels/ObstacleShapes.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "gameplay/Levels/ObstacleLook.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace Morvane::Levels {
namespace {

using Source::Scripts::Main::Levels::ColliderShape;
using Source::Scripts::Main::Levels::ObstacleKind;

const char* NameOf(ObstacleKind kind)
{
    switch (kind) {
    case ObstacleKind::Rock:
        return "rock";
    case ObstacleKind::Pit:
        return "pit floor";
    case ObstacleKind::Round:
        return "round hazard";
    }
    return "hazard";
}

// Half the alpha range: what a player sees as drawn.
constexpr std::uint8_t OpaqueAlpha = 128;

// Tests the pixel's centre, scaled so that the box runs from -1 to 1 both ways; a picture that is
// not square therefore gets an ellipse touching all four sides. In a 4 by 4 picture, pixel (0, 0)
// gives 0.75² + 0.75² = 1.125 and is outside, while (1, 0) gives 0.625 and is inside.
bool InsideCollider(ColliderShape shape, int x, int y, int width, int height)
{
    if (shape == ColliderShape::Rectangle)
        return true;
    const double dx = (x + 0.5 - width / 2.0) / (width / 2.0);
    const double dy = (y + 0.5 - height / 2.0) / (height / 2.0);
    return dx * dx + dy * dy <= 1;
}

void Measure(const platform::Texture& picture, ColliderShape shape, ObstacleShapes::Result& result)
{
    const int width = picture.Width();
    const int height = picture.Height();
    const auto& pixels = picture.Pixels();
    long inside = 0;
    long wrong = 0;
    // The bounds start inside out, so the first opaque pixel sets all four, and right stays -1
    // when there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel, row after row, with alpha last: in a picture 100 wide, pixel (2,
            // 1) has its alpha at 102 * 4 + 3 = 411.
            const bool opaque = pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3] >= OpaqueAlpha;
            const bool hits = InsideCollider(shape, x, y, width, height);
            inside += hits;
            // Counts both errors: drawn where nothing hits, and hit where nothing is drawn.
            wrong += opaque != hits;
            if (opaque) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    result.Mismatch = inside ? static_cast<double>(wrong) / static_cast<double>(inside) : 1;
    // With nothing opaque, WorstEdge keeps its initial 1, which exceeds Tolerance.
    if (right < 0)
        return;
    // At width 100, opaque columns 3 to 94 leave gaps of 0.03 and 0.05, and the larger counts.
    result.WorstEdge = std::max({static_cast<double>(left) / width, static_cast<double>(width - 1 - right) / width,
        static_cast<double>(top) / height, static_cast<double>(height - 1 - bottom) / height});
}

} // namespace

std::vector<ObstacleShapes::Result> ObstacleShapes::Check(const std::filesystem::path& content)
{
    std::vector<Result> results;
    for (const auto& look : Source::Scripts::Main::Levels::ObstacleLooks) {
        Result result;
        result.Kind = NameOf(look.Kind);
        result.Sprite = look.Sprite;
        // A packed content folder holds the picture as the PNG drawn from its SVG.
        std::filesystem::path file = content / (std::string(look.Sprite) + ".png");
        if (!std::filesystem::exists(file))
            file = content / (std::string(look.Sprite) + ".svg");
        const auto sprite = platform::DecodeSpriteFile(file, look.Sprite);
        // An unreadable picture becomes a problem of its own, and the remaining kinds are still
        // checked.
        if (!sprite || !sprite->GetTexture()) {
            result.Problem = result.Sprite + " (" + result.Kind + "): the picture " + file.string() + " cannot be read";
            results.push_back(std::move(result));
            continue;
        }
        Measure(*sprite->GetTexture(), look.Shape, result);
        if (result.Mismatch > Tolerance || result.WorstEdge > Tolerance) {
            std::ostringstream problem;
            problem << result.Sprite << " (" << result.Kind << "): the drawing differs from its "
                    << (look.Shape == ColliderShape::Rectangle ? "rectangular" : "round") << " collider over "
                    << std::lround(result.Mismatch * 100) << " % of its area and stops " << std::lround(result.WorstEdge * 100)
                    << " % short of a side (at most " << std::lround(Tolerance * 100) << " %)";
            result.Problem = problem.str();
        }
        results.push_back(std::move(result));
    }
    return results;
}

std::vector<std::string> ObstacleShapes::Problems(const std::filesystem::path& content)
{
    std::vector<std::string> problems;
    for (const Result& result : Check(content))
        if (!result.Problem.empty())
            problems.push_back(result.Problem);
    return problems;
}

} // namespace Morvane::Levels
