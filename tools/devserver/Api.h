#pragma once

#include <string>

#include <httplib.h>

#include "Leaderboard.h"
#include "Options.h"
#include "Store.h"

namespace devserver {

// Puts the game's REST API under "/api/arcades/v1/trivox/" and the promo pictures under
// "/images/" on the server. Every API request must pass the identity checks; bad bodies and
// unknown ids get a 4xx answer with a short JSON error and change nothing. Bodies count
// against maxBodyBytes however they are sent, and compressed ones are refused.
void RegisterRoutes(httplib::Server& server, Store& store, Leaderboard& leaderboard, const std::string& secret, const std::string& publicUrl,
    const Faults& faults, std::size_t maxBodyBytes);

} // namespace devserver
