/*
 * Turns a progress record into a JSON tree and back through two mirrored sets of helpers. Writing
 * goes down from ToSaveFileJson through Stage, Level and PromoCode, with small helpers for the
 * single values. Reading goes down from FromSaveFileJson through a Reader per object, which hands
 * each member it finds to a strict read function. Each value travels with a Location linked to its
 * parent's, so a misfit raises an error that names its place. The property names tie the two
 * sides: one changed on a single side makes the reader silently skip that member.
 */
#include "progress/SaveFileFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace Source::Scripts::Progress {
namespace {

using platform::Json;
using Menu::Data::PromoCodeData;

// --- writing -----------------------------------------------------------------------------

Json Text(const OptionalString& text) { return text ? Json(*text) : Json(); }

// Tests for presence, not for truth: a balance of 0 or an IsPassed of false is written as that
// value, and only an absent one becomes null.
template <class T>
Json Optional(const std::optional<T>& value)
{
    return value ? Json(*value) : Json();
}

Json Date(const platform::DateTime& value) { return Json(value.ToIsoString()); }

// Keeps a null array apart from an empty one: the first is written as null, the second as [].
// Every item goes through write in order, null entries included, so a function that writes
// pointers has to handle null itself.
template <class T, class Write>
Json Array(const SharedArray<T>& items, Write write)
{
    if (!items)
        return Json();
    Json array = Json::MakeArray();
    for (const auto& item : *items)
        array.Push(write(item));
    return array;
}

Json Ids(const SharedArray<std::string>& ids)
{
    return Array(ids, [](const std::string& id) { return Json(id); });
}

Json PromoCode(const std::shared_ptr<PromoCodeData>& code)
{
    if (!code)
        return Json();
    Json json = Json::MakeObject();
    json.Set("Id", Text(code->Id));
    json.Set("Value", Text(code->Value));
    json.Set("ExpireDate", Date(code->ExpireDate));
    json.Set("ExternalLink", Text(code->ExternalLink));
    json.Set("Description", Text(code->Description));
    json.Set("Image", Json());
    return json;
}

Json Stage(const std::shared_ptr<StageSettings>& stage)
{
    if (!stage)
        return Json();
    Json json = Json::MakeObject();
    json.Set("StageId", Text(stage->StageId));
    json.Set("PassPercent", Json::FromFloat(stage->PassPercent));
    json.Set("RewardAmount", Json(stage->RewardAmount));
    json.Set("IsPassed", Json(stage->IsPassed));
    json.Set("PromoCode", PromoCode(stage->PromoCode));
    return json;
}

Json Level(const std::shared_ptr<LevelProgressData>& level)
{
    if (!level)
        return Json();
    Json json = Json::MakeObject();
    json.Set("LevelId", Text(level->LevelId));
    json.Set("StageId", Text(level->StageId));
    json.Set("MaxCollectedCoinsAmount", Optional(level->MaxCollectedCoinsAmount));
    json.Set("Attempts", Optional(level->Attempts));
    json.Set("CollectedLivesBoxesIds", Ids(level->CollectedLivesBoxesIds));
    json.Set("CollectedCoinsBoxesIds", Ids(level->CollectedCoinsBoxesIds));
    json.Set("IsPassed", Optional(level->IsPassed));
    return json;
}

// --- reading -----------------------------------------------------------------------------

// Where in the file a value is ("PlayerProgressData.LevelsProgressData[3].Attempts"), spelled
// out only when a value does not fit, so that reading a good file builds no such text.
struct Location {
    // Points to the caller's Location, often a temporary, so a Location is good only during the
    // read call it is passed to and must not be kept beyond it.
    const Location* parent = nullptr;
    std::string_view name;
    // Counts only when name is empty, which marks an array item.
    std::size_t index = 0;

    // Builds the path from the root down by recursion: a member adds a dot and its name, an item
    // its index in brackets. The fourth level's attempts give PlayerProgressData, then
    // .LevelsProgressData, then [3], then .Attempts.
    std::string ToString() const
    {
        if (!parent)
            return std::string(name);
        return parent->ToString() + (name.empty() ? "[" + std::to_string(index) + "]" : "." + std::string(name));
    }
};

// Never returns, so the code after a failed check may use the value as if the check had passed:
// ReadDate dereferences its optional on the strength of this.
[[noreturn]] void Refuse(const Location& where, const char* expected)
{
    throw SaveFileFormatError(where.ToString() + " must be " + expected);
}

// The members of one object of the file, read field by field.
class Reader {
public:
    // Checks the type once here, so Field can look members up without testing again. Both
    // arguments are kept by reference and have to outlive the reader.
    Reader(const Json& json, const Location& where) : _json(json), _where(where)
    {
        if (!json.IsObject())
            Refuse(_where, "an object");
    }

    // Calls read with the member's value when the property is there.
    template <class Read>
    void Field(std::string_view name, Read read) const
    {
        // A missing member makes no call, so the field keeps its constructed value, while a member
        // that is present but null does reach read, which accepts or refuses it. The Location
        // built here lives until read returns.
        if (const Json* value = _json.FindIgnoreCase(name))
            read(*value, Location{&_where, name});
    }

private:
    const Json& _json;
    const Location& _where;
};

OptionalString ReadText(const Json& value, const Location& where)
{
    if (value.IsNull())
        return std::nullopt;
    if (!value.IsString())
        Refuse(where, "text or null");
    return value.AsString();
}

std::int32_t ReadInt32(const Json& value, const Location& where)
{
    // IsInteger comes first so that AsInteger is asked only of a whole number. The range is tested
    // before the cast narrows the value: 2147483647 passes, 2147483648 is refused instead of
    // turning into another number.
    if (!value.IsInteger() || value.AsInteger() < std::numeric_limits<std::int32_t>::min()
        || value.AsInteger() > std::numeric_limits<std::int32_t>::max())
        Refuse(where, "a 32-bit whole number");
    return static_cast<std::int32_t>(value.AsInteger());
}

std::optional<std::int32_t> ReadOptionalInt32(const Json& value, const Location& where)
{
    return value.IsNull() ? std::nullopt : std::optional(ReadInt32(value, where));
}

bool ReadBool(const Json& value, const Location& where)
{
    if (!value.IsBool())
        Refuse(where, "true or false");
    return value.AsBool();
}

std::optional<bool> ReadOptionalBool(const Json& value, const Location& where)
{
    return value.IsNull() ? std::nullopt : std::optional(ReadBool(value, where));
}

float ReadFloat(const Json& value, const Location& where)
{
    // The range is tested before the cast, because a valid JSON number can be too large for the
    // field: 1e39 is refused, as a float ends near 3.4e38.
    if (!value.IsNumber() || std::abs(value.AsNumber()) > std::numeric_limits<float>::max())
        Refuse(where, "a number within a 32-bit float's range");
    return static_cast<float>(value.AsNumber());
}

platform::DateTime ReadDate(const Json& value, const Location& where)
{
    // A value that is not text and a text that does not parse both end as an empty optional, so
    // one check refuses both. Null is refused too; ReadOptionalDate handles it before calling
    // here.
    const auto date = value.IsString() ? platform::DateTime::ParseIso(value.AsString()) : std::nullopt;
    if (!date)
        Refuse(where, "an ISO 8601 date-time");
    return *date;
}

std::optional<platform::DateTime> ReadOptionalDate(const Json& value, const Location& where)
{
    return value.IsNull() ? std::nullopt : std::optional(ReadDate(value, where));
}

// Null gives a null array and [] an empty one, mirroring Array. An entry read as null still takes
// its place, so positions match the file. One bad item fails the whole array, since its error
// passes straight through.
template <class T, class Read>
SharedArray<T> ReadArray(const Json& value, const Location& where, Read read)
{
    if (value.IsNull())
        return nullptr;
    if (!value.IsArray())
        Refuse(where, "an array or null");
    auto items = MakeArray<T>();
    items->reserve(value.Items().size());
    for (std::size_t i = 0; i < value.Items().size(); ++i)
        items->push_back(read(value.Items()[i], Location{&where, {}, i}));
    return items;
}

// An id is a plain string with no absent state, so a null item is refused here, unlike a null
// stage or level in its array.
SharedArray<std::string> ReadIds(const Json& value, const Location& where)
{
    return ReadArray<std::string>(value, where, [](const Json& item, const Location& at) {
        if (!item.IsString())
            Refuse(at, "text");
        return item.AsString();
    });
}

std::shared_ptr<PromoCodeData> ReadPromoCode(const Json& json, const Location& where)
{
    if (json.IsNull())
        return nullptr;
    const Reader reader(json, where);
    auto code = std::make_shared<PromoCodeData>();
    reader.Field("Id", [&](const Json& v, const Location& at) { code->Id = ReadText(v, at); });
    reader.Field("Value", [&](const Json& v, const Location& at) { code->Value = ReadText(v, at); });
    reader.Field("ExpireDate", [&](const Json& v, const Location& at) { code->ExpireDate = ReadDate(v, at); });
    reader.Field("ExternalLink", [&](const Json& v, const Location& at) { code->ExternalLink = ReadText(v, at); });
    reader.Field("Description", [&](const Json& v, const Location& at) { code->Description = ReadText(v, at); });
    // "Image" is not read: the picture comes again from the back end.
    return code;
}

// A file without PassPercent or RewardAmount leaves the stage at 0.8 and 100, while a null for
// either is an error.
std::shared_ptr<StageSettings> ReadStage(const Json& json, const Location& where)
{
    if (json.IsNull())
        return nullptr;
    const Reader reader(json, where);
    auto stage = std::make_shared<StageSettings>();
    reader.Field("StageId", [&](const Json& v, const Location& at) { stage->StageId = ReadText(v, at); });
    reader.Field("PassPercent", [&](const Json& v, const Location& at) { stage->PassPercent = ReadFloat(v, at); });
    reader.Field("RewardAmount", [&](const Json& v, const Location& at) { stage->RewardAmount = ReadInt32(v, at); });
    reader.Field("IsPassed", [&](const Json& v, const Location& at) { stage->IsPassed = ReadBool(v, at); });
    reader.Field("PromoCode", [&](const Json& v, const Location& at) { stage->PromoCode = ReadPromoCode(v, at); });
    return stage;
}

std::shared_ptr<LevelProgressData> ReadLevel(const Json& json, const Location& where)
{
    if (json.IsNull())
        return nullptr;
    const Reader reader(json, where);
    auto level = LevelProgressData::Create();
    reader.Field("LevelId", [&](const Json& v, const Location& at) { level->LevelId = ReadText(v, at); });
    reader.Field("StageId", [&](const Json& v, const Location& at) { level->StageId = ReadText(v, at); });
    reader.Field("MaxCollectedCoinsAmount", [&](const Json& v, const Location& at) { level->MaxCollectedCoinsAmount = ReadOptionalInt32(v, at); });
    reader.Field("Attempts", [&](const Json& v, const Location& at) { level->Attempts = ReadOptionalInt32(v, at); });
    reader.Field("CollectedLivesBoxesIds", [&](const Json& v, const Location& at) { level->CollectedLivesBoxesIds = ReadIds(v, at); });
    reader.Field("CollectedCoinsBoxesIds", [&](const Json& v, const Location& at) { level->CollectedCoinsBoxesIds = ReadIds(v, at); });
    reader.Field("IsPassed", [&](const Json& v, const Location& at) { level->IsPassed = ReadOptionalBool(v, at); });
    return level;
}

} // namespace

Json ToSaveFileJson(const PlayerProgressData& record)
{
    Json json = Json::MakeObject();
    json.Set("UserId", Text(record.UserId));
    json.Set("UserPhoneDigits", Text(record.UserPhoneDigits));
    json.Set("UserName", Text(record.UserName));
    json.Set("Balance", Optional(record.Balance));
    json.Set("Lives", Optional(record.Lives));
    json.Set("LastLifeSpentAt", record.LastLifeSpentAt ? Date(*record.LastLifeSpentAt) : Json());
    json.Set("StagesSettings", Array(record.StagesSettings, Stage));
    json.Set("LastOpenedLevelId", Text(record.LastOpenedLevelId));
    json.Set("LevelsProgressData", Array(record.LevelsProgressData, Level));
    json.Set("CompletedStagesIds", Ids(record.CompletedStagesIds));
    json.Set("CollectedPromoCodes", Array(record.CollectedPromoCodes, PromoCode));
    return json;
}

std::shared_ptr<PlayerProgressData> FromSaveFileJson(const Json& json)
{
    if (json.IsNull())
        return nullptr;
    // Has no parent, which ends ToString's recursion, and has to stay alive through the whole read
    // because every nested Location leads back to it.
    const Location root{nullptr, "PlayerProgressData"};
    const Reader reader(json, root);
    // Filled field by field and returned only at the end: an error partway drops it, so the caller
    // never gets a half-read record.
    auto record = PlayerProgressData::Create();
    reader.Field("UserId", [&](const Json& v, const Location& at) { record->UserId = ReadText(v, at); });
    reader.Field("UserPhoneDigits", [&](const Json& v, const Location& at) { record->UserPhoneDigits = ReadText(v, at); });
    reader.Field("UserName", [&](const Json& v, const Location& at) { record->UserName = ReadText(v, at); });
    reader.Field("Balance", [&](const Json& v, const Location& at) { record->Balance = ReadOptionalInt32(v, at); });
    reader.Field("Lives", [&](const Json& v, const Location& at) { record->Lives = ReadOptionalInt32(v, at); });
    reader.Field("LastLifeSpentAt", [&](const Json& v, const Location& at) { record->LastLifeSpentAt = ReadOptionalDate(v, at); });
    reader.Field("StagesSettings", [&](const Json& v, const Location& at) {
        record->StagesSettings = ReadArray<std::shared_ptr<StageSettings>>(v, at, ReadStage);
    });
    reader.Field("LastOpenedLevelId", [&](const Json& v, const Location& at) { record->LastOpenedLevelId = ReadText(v, at); });
    reader.Field("LevelsProgressData", [&](const Json& v, const Location& at) {
        record->LevelsProgressData = ReadArray<std::shared_ptr<LevelProgressData>>(v, at, ReadLevel);
    });
    reader.Field("CompletedStagesIds", [&](const Json& v, const Location& at) { record->CompletedStagesIds = ReadIds(v, at); });
    reader.Field("CollectedPromoCodes", [&](const Json& v, const Location& at) {
        record->CollectedPromoCodes = ReadArray<std::shared_ptr<PromoCodeData>>(v, at, ReadPromoCode);
    });
    return record;
}

} // namespace Source::Scripts::Progress
