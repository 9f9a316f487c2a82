#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Morvane::Levels {

// What is drawn of each kind of hazard against what hits: every kind's picture, decoded as the
// game decodes it, has the opaque shape of its collider (the whole rectangle, or the circle
// inside it), so that a player is hit where the drawing is and nowhere else.
class ObstacleShapes {
public:
    // At most this share of the collider's area may differ from the drawing's opaque area, and
    // the drawing reaches each side of the collider's box within this share of the box's side.
    static constexpr double Tolerance = 0.04;

    struct Result {
        std::string Kind;
        std::string Sprite;
        double Mismatch = 1;  // the share of the collider's area drawn wrongly
        double WorstEdge = 1; // the largest gap between the drawing and a side, as a share of the side
        std::string Problem;  // empty when the picture matches
    };

    static std::vector<Result> Check(const std::filesystem::path& content);
    // The problems alone, one line each; empty when every kind matches.
    static std::vector<std::string> Problems(const std::filesystem::path& content);
};

} // namespace Morvane::Levels
