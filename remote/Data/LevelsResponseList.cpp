/*
 * Reads the level list by handing each non-null array element to LevelResponse::FromJson; one
 * element that does not fit fails the whole list.
 */
#include "remote/Data/LevelsResponseList.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<LevelsResponseList> LevelsResponseList::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "LevelsResponseList");
    auto record = std::make_shared<LevelsResponseList>();
    record->Levels = reader.ObjectArray<LevelResponse>("levels");
    return record;
}

} // namespace Source::Scripts::Remote::Data
