#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// A back-end answer that does not fit its record.
class WireFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the properties of one wire record. Names match ignoring letter case; unknown ones are
// ignored; an absent property leaves the default; an explicit null for a number or a boolean,
// or a value of the wrong type, makes the whole answer unreadable.
class WireReader {
public:
    // Fails unless the value is an object.
    explicit WireReader(const platform::Json& json, std::string_view record);

    OptionalString Text(std::string_view name) const;
    std::int32_t Int32(std::string_view name) const;
    float Float(std::string_view name) const;
    bool Bool(std::string_view name) const;
    // Keeps the zone: "Z" is UTC, an offset is device-local time, none is unspecified.
    std::optional<platform::DateTime> OptionalDateTime(std::string_view name) const;
    platform::DateTime DateTime(std::string_view name) const;
    SharedArray<std::string> TextArray(std::string_view name) const;

    template <class Record>
    std::shared_ptr<Record> Object(std::string_view name) const
    {
        const platform::Json* value = Find(name);
        if (!value || value->IsNull())
            return nullptr;
        return Record::FromJson(*value);
    }

    template <class Record>
    SharedArray<std::shared_ptr<Record>> ObjectArray(std::string_view name) const
    {
        const platform::Json* value = Find(name);
        if (!value || value->IsNull())
            return nullptr;
        if (!value->IsArray())
            Fail(name, "an array");
        auto items = MakeArray<std::shared_ptr<Record>>();
        for (const auto& item : value->Items())
            items->push_back(item.IsNull() ? nullptr : Record::FromJson(item));
        return items;
    }

private:
    const platform::Json* Find(std::string_view name) const { return _json.FindIgnoreCase(name); }
    [[noreturn]] void Fail(std::string_view name, std::string_view expected) const;

    const platform::Json& _json;
    std::string _record;
};

// Writers for request bodies: every field is written, absent ones as null.
platform::Json ToJson(const OptionalString& text);
platform::Json ToJson(const std::optional<platform::DateTime>& dateTime);
platform::Json ToJson(const SharedArray<std::string>& texts);

} // namespace Source::Scripts::Remote::Data
