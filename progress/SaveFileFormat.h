#pragma once

#include <memory>
#include <stdexcept>

#include "platform/Json.h"
#include "progress/PlayerProgressData.h"

namespace Source::Scripts::Progress {

// A save file whose text does not fit the progress record (a wrong type, a null where a value
// must be, a number out of its field's range).
class SaveFileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player's record as the save file holds it: every field by its own name and in field order,
// absent values and null arrays written as null, date-times as ISO 8601 text that keeps its
// kind. A promo code's picture is written as null: pictures come again from the back end.
platform::Json ToSaveFileJson(const PlayerProgressData& record);

// Reads a record back. Names match ignoring case, as they always have; properties that match no
// field are ignored and a missing property leaves its field as constructed. Throws
// SaveFileFormatError when the document does not fit; a JSON null gives a null record.
std::shared_ptr<PlayerProgressData> FromSaveFileJson(const platform::Json& json);

} // namespace Source::Scripts::Progress
