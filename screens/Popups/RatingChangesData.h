#pragma once

namespace Source::Scripts::Popups {

// What a rating change popup will show once the leaderboard is connected; nothing yet.
struct RatingChangesData {
};

} // namespace Source::Scripts::Popups
