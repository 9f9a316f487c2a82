#include "platform/Preferences.h"

#include <limits>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace platform {
namespace {

// A real store holds a handful of flags per user; this bounds what a damaged file can make us read.
constexpr std::size_t MaxPreferencesBytes = 1024 * 1024;

// The values of the file; a value that is not a 32-bit integer is dropped, a file that cannot be
// read at all leaves the store empty (and says so).
std::map<std::string, std::int32_t> ReadValues(const std::filesystem::path& file)
{
    std::map<std::string, std::int32_t> values;
    try {
        const auto text = Files::ReadAll(file, MaxPreferencesBytes);
        if (!text)
            return values;
        const auto json = Json::Parse(*text);
        if (!json || !json->IsObject()) {
            Log::Warning("The preferences file '" + file.string() + "' is not a JSON object; it is read as empty");
            return values;
        }
        for (const auto& [key, value] : json->Members())
            if (value.IsInteger() && value.AsInteger() >= std::numeric_limits<std::int32_t>::min()
                && value.AsInteger() <= std::numeric_limits<std::int32_t>::max())
                values[key] = static_cast<std::int32_t>(value.AsInteger());
    } catch (const FileError& error) {
        Log::Warning(std::string(error.what()) + "; the preferences are read as empty");
    }
    return values;
}

} // namespace

std::map<std::string, std::int32_t>& Preferences::Values()
{
    if (!_values)
        _values = ReadValues(_file);
    return *_values;
}

std::int32_t Preferences::GetInt(const std::string& key)
{
    const auto& values = Values();
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

void Preferences::SetInt(const std::string& key, std::int32_t value) { Values()[key] = value; }

bool Preferences::HasKey(const std::string& key) { return Values().contains(key); }

bool Preferences::Flush()
{
    Json::Object members;
    for (const auto& [key, value] : Values())
        members.emplace_back(key, Json(value));
    try {
        Files::WriteAtomically(_file, Json(std::move(members)).Dump());
        return true;
    } catch (const FileError& error) {
        Log::Error(error.what());
        return false;
    }
}

} // namespace platform
