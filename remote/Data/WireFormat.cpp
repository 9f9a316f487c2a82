/*
 * Converts between JSON and the field types of the wire records, in both directions. The readers
 * look a property up with Find, settle the absent case first, then check the type before taking
 * the value; a mismatch goes to Fail, which throws. The ToJson overloads do the reverse for
 * request bodies.
 */
#include "remote/Data/WireFormat.h"

#include <cmath>
#include <limits>

namespace Source::Scripts::Remote::Data {

// The reader keeps a reference to the JSON, not a copy, so it must not outlive it.
WireReader::WireReader(const platform::Json& json, std::string_view record) : _json(json), _record(record)
{
    if (!json.IsObject())
        throw WireFormatError(_record + " must be a JSON object");
}

// For record "LevelResponse" and name "attempts" the message starts "LevelResponse.attempts must
// be". It never returns, so the checks that call it need no else branch.
void WireReader::Fail(std::string_view name, std::string_view expected) const
{
    throw WireFormatError(_record + "." + std::string(name) + " must be " + std::string(expected));
}

OptionalString WireReader::Text(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value || value->IsNull())
        return std::nullopt;
    if (!value->IsString())
        Fail(name, "text or null");
    return value->AsString();
}

std::int32_t WireReader::Int32(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value)
        return 0;
    // The range is checked before the narrowing cast, so 2147483648 is refused instead of coming
    // out as another number. An explicit null is not an integer and fails too.
    if (!value->IsInteger() || value->AsInteger() < std::numeric_limits<std::int32_t>::min()
        || value->AsInteger() > std::numeric_limits<std::int32_t>::max())
        Fail(name, "a 32-bit whole number");
    return static_cast<std::int32_t>(value->AsInteger());
}

float WireReader::Float(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value)
        return 0;
    // Past the float's range the cast is undefined (and would come out as infinity).
    if (!value->IsNumber() || std::abs(value->AsNumber()) > std::numeric_limits<float>::max())
        Fail(name, "a number within a 32-bit float's range");
    return static_cast<float>(value->AsNumber());
}

bool WireReader::Bool(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value)
        return false;
    if (!value->IsBool())
        Fail(name, "true or false");
    return value->AsBool();
}

std::optional<platform::DateTime> WireReader::OptionalDateTime(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value || value->IsNull())
        return std::nullopt;
    // The property is known to be present and not null here, so this either parses it or throws.
    return DateTime(name);
}

platform::DateTime WireReader::DateTime(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value)
        return {};
    if (!value->IsString())
        Fail(name, "an ISO 8601 date-time");
    const auto parsed = platform::DateTime::ParseIso(value->AsString());
    if (!parsed)
        Fail(name, "an ISO 8601 date-time");
    return *parsed;
}

SharedArray<std::string> WireReader::TextArray(std::string_view name) const
{
    const platform::Json* value = Find(name);
    if (!value || value->IsNull())
        return nullptr;
    if (!value->IsArray())
        Fail(name, "an array of text");
    auto texts = MakeArray<std::string>();
    for (const auto& item : value->Items()) {
        // One null or non-text element fails the whole array, unlike ObjectArray, which keeps null
        // elements.
        if (!item.IsString())
            Fail(name, "an array of text");
        texts->push_back(item.AsString());
    }
    return texts;
}

platform::Json ToJson(const OptionalString& text) { return text ? platform::Json(*text) : platform::Json(); }

platform::Json ToJson(const std::optional<platform::DateTime>& dateTime)
{
    return dateTime ? platform::Json(dateTime->ToIsoString()) : platform::Json();
}

platform::Json ToJson(const SharedArray<std::string>& texts)
{
    // A null array is written as null and an empty one as an empty JSON array, so the two stay
    // distinct.
    if (!texts)
        return {};
    auto array = platform::Json::MakeArray();
    for (const auto& text : *texts)
        array.Push(text);
    return array;
}

} // namespace Source::Scripts::Remote::Data
