#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/Task.h"
#include "progress/PlayerProgressData.h"
#include "remote/IRemoteDataProvider.h"

namespace Source::Scripts::Progress {

// Brings the back end up to what the device holds after play it has not heard of (offline play,
// a save it did not take, a stage reward or promo code whose report was lost): it reads what the
// back end has, then sends every level entry that is missing there or behind (fewer attempts, a
// lower best, boxes it lacks), the profile, every completed stage and every collected promo code
// it lacks. A level is sent as the better of both sides, so nothing the back end has is ever
// taken back. Requests go one after another on the back-end client's connection.
class BackEndCatchUp {
public:
    // What the back end holds once the catch-up ends, as far as it saw: the stages it counts as
    // passed and the promo codes it lists as collected, with those the device holds but the back
    // end cannot take (a stage or code it does not know), so that they are not tried again.
    struct Outcome {
        Outcome() = default;
        // The back end could be read, so both sides were compared.
        bool backEndRead = false;
        // The back end has everything the device sent it.
        bool complete = false;
        std::set<std::string> passedStages;
        std::set<std::string> collectedPromoCodes;
    };

    explicit BackEndCatchUp(std::shared_ptr<Remote::IRemoteDataProvider> remoteDataProvider);

    // Whose lives the profile keeps: the device's (the latest play), or the back end's when the
    // record's lives are not the player's (an offline run on the placeholder).
    enum class Lives { Device, BackEnd };

    // The record is read when the call begins. An answer that does not fit its record ends the
    // call with an error.
    platform::Task<Outcome> Send(std::shared_ptr<const PlayerProgressData> record, Lives lives = Lives::Device) const;

private:
    std::shared_ptr<Remote::IRemoteDataProvider> _remoteDataProvider;
};

} // namespace Source::Scripts::Progress
