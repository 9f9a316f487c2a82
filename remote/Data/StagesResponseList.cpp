/*
 * Reads the stage list in the order of the JSON array; null elements stay as null entries, so
 * callers must check each one.
 */
#include "remote/Data/StagesResponseList.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<StagesResponseList> StagesResponseList::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "StagesResponseList");
    auto record = std::make_shared<StagesResponseList>();
    record->Stages = reader.ObjectArray<StageResponse>("stages");
    return record;
}

} // namespace Source::Scripts::Remote::Data
