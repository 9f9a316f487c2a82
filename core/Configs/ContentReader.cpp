/*
 * Copies JSON fields into typed config fields, one Read overload per type, and reports mismatches
 * under the record's name. The overloads look the field up, leave quietly when it is missing, and
 * assign only after a type check, so the caller's default survives a bad value. Sprite reading is
 * layered on the text overloads: they deliver the paths, and the store turns those into sprites.
 * IsRecord is meant to pass before a reader is made for a whole file.
 */
#include "core/Configs/ContentReader.h"

#include <limits>

#include "platform/Log.h"

namespace Source::Scripts::Configs {

namespace {

std::string_view KindOf(const platform::Json& json)
{
    switch (json.GetType()) {
    case platform::Json::Type::Null: return "null";
    case platform::Json::Type::Boolean: return "true or false";
    case platform::Json::Type::Integer:
    case platform::Json::Type::Number: return "a number";
    case platform::Json::Type::String: return "text";
    case platform::Json::Type::Array: return "an array";
    case platform::Json::Type::Object: return "an object";
    }
    return "unknown";
}

} // namespace

// The caller gets false after the error is logged and has to give up the record itself; the
// FromContent functions do so by returning null.
bool ContentReader::IsRecord(const platform::Json& json, std::string_view recordName)
{
    if (json.IsObject())
        return true;
    platform::Log::Error("Content record '" + std::string(recordName) + "' holds " + std::string(KindOf(json))
        + " instead of an object; it is skipped");
    return false;
}

// Only logs and leaves the field alone, which is how a wrong value keeps the default.
void ContentReader::WrongType(std::string_view name, std::string_view expected) const
{
    platform::Log::Warning("Content record '" + _recordName + "': field '" + std::string(name) + "' should be "
        + std::string(expected));
}

// An explicit null clears the field, while a missing name leaves it as it was. The number, flag
// and list overloads have no such case and report null as a wrong type.
void ContentReader::Read(std::string_view name, OptionalString& field) const
{
    const platform::Json* value = _json.Find(name);
    if (!value)
        return;
    if (value->IsNull())
        field.reset();
    else if (value->IsString())
        field = value->AsString();
    else
        WrongType(name, "text");
}

void ContentReader::Read(std::string_view name, std::int32_t& field) const
{
    const platform::Json* value = _json.Find(name);
    if (!value)
        return;
    // The range is checked before the cast, which would otherwise change the value: 3000000000 is
    // reported and the default stays.
    if (value->IsInteger() && value->AsInteger() >= std::numeric_limits<std::int32_t>::min()
        && value->AsInteger() <= std::numeric_limits<std::int32_t>::max())
        field = static_cast<std::int32_t>(value->AsInteger());
    else
        WrongType(name, "a 32-bit whole number");
}

void ContentReader::Read(std::string_view name, float& field) const
{
    const platform::Json* value = _json.Find(name);
    if (!value)
        return;
    if (value->IsNumber())
        field = static_cast<float>(value->AsNumber());
    else
        WrongType(name, "a number");
}

void ContentReader::Read(std::string_view name, bool& field) const
{
    const platform::Json* value = _json.Find(name);
    if (!value)
        return;
    if (value->IsBool())
        field = value->AsBool();
    else
        WrongType(name, "true or false");
}

void ContentReader::Read(std::string_view name, platform::Vector2& field) const
{
    const platform::Json* value = _json.Find(name);
    if (!value)
        return;
    const platform::Json* x = value->Find("x");
    const platform::Json* y = value->Find("y");
    // Both coordinates are needed before either is written, so {"x": 1} leaves the whole vector at
    // its default.
    if (x && y && x->IsNumber() && y->IsNumber())
        field = {static_cast<float>(x->AsNumber()), static_cast<float>(y->AsNumber())};
    else
        WrongType(name, "an object with numbers x and y");
}

void ContentReader::Read(std::string_view name, std::vector<std::string>& field) const
{
    const platform::Json* value = _json.Find(name);
    if (!value)
        return;
    if (!value->IsArray()) {
        WrongType(name, "an array of text");
        return;
    }
    // Cleared only once the value is known to be an array, so a wrong type keeps the default list.
    // Bad items are dropped one by one with a warning each: ["a", 5, "b"] gives "a" and "b".
    field.clear();
    for (const auto& item : value->Items())
        if (item.IsString())
            field.push_back(item.AsString());
        else
            WrongType(name, "an array of text");
}

void ContentReader::Read(std::string_view name, std::shared_ptr<platform::Sprite>& field) const { ReadSprite(name, field, false); }

void ContentReader::Read(std::string_view name, std::vector<std::shared_ptr<platform::Sprite>>& field) const
{
    ReadSprites(name, field, false);
}

void ContentReader::ReadOnDemand(std::string_view name, std::shared_ptr<platform::Sprite>& field) const { ReadSprite(name, field, true); }

void ContentReader::ReadOnDemand(std::string_view name, std::vector<std::shared_ptr<platform::Sprite>>& field) const
{
    ReadSprites(name, field, true);
}

// A missing, null or mistyped path leaves the field alone, since path stays unset in all three
// cases. A given path overwrites it with whatever the store returns.
void ContentReader::ReadSprite(std::string_view name, std::shared_ptr<platform::Sprite>& field, bool onDemand) const
{
    OptionalString path;
    Read(name, path);
    if (path)
        field = onDemand ? _store.LoadSpriteOnDemand(*path) : _store.LoadSprite(*path);
}

// Unlike the list of text, this list is emptied even when the name is missing or mistyped. Paths
// for which the store returns null are left out, so an index in field need not match the index in
// the content.
void ContentReader::ReadSprites(std::string_view name, std::vector<std::shared_ptr<platform::Sprite>>& field, bool onDemand) const
{
    std::vector<std::string> paths;
    Read(name, paths);
    field.clear();
    for (const auto& path : paths)
        if (auto sprite = onDemand ? _store.LoadSpriteOnDemand(path) : _store.LoadSprite(path))
            field.push_back(std::move(sprite));
}

// The pointers refer to items inside the reader's JSON and must not outlive it. Items that are not
// objects are reported and left out, so the result can be shorter than the array.
std::vector<const platform::Json*> ContentReader::Objects(std::string_view name) const
{
    std::vector<const platform::Json*> objects;
    const platform::Json* value = _json.Find(name);
    if (!value)
        return objects;
    if (!value->IsArray()) {
        WrongType(name, "an array of objects");
        return objects;
    }
    for (const auto& item : value->Items())
        if (item.IsObject())
            objects.push_back(&item);
        else
            WrongType(name, "an array of objects");
    return objects;
}

} // namespace Source::Scripts::Configs
