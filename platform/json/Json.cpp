// The platform's JSON value, parsed and printed by nlohmann-json.
#include "platform/Json.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Builds our value straight from the parser's events, refusing nesting past the limit.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(int maxDepth) : _maxDepth(maxDepth) {}

    bool null() override { return Add(Json()); }
    bool boolean(bool value) override { return Add(Json(value)); }
    bool number_integer(number_integer_t value) override { return Add(Json(static_cast<std::int64_t>(value))); }
    bool number_unsigned(number_unsigned_t value) override
    {
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(Json(static_cast<double>(value)));
        return Add(Json(static_cast<std::int64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) override { return Open(Json::MakeObject()); }
    bool key(string_t& name) override
    {
        _keys.push_back(std::move(name));
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::MakeArray()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        return Fail(error.what());
    }

    std::optional<Json> Result() { return _failed ? std::nullopt : std::move(_root); }
    const std::string& Error() const { return _error; }

private:
    bool Fail(std::string reason)
    {
        _failed = true;
        _error = std::move(reason);
        return false;
    }

    bool Open(Json container)
    {
        if (static_cast<int>(_stack.size()) >= _maxDepth)
            return Fail("JSON nested deeper than " + std::to_string(_maxDepth) + " levels");
        _stack.push_back(std::move(container));
        return true;
    }

    bool Close()
    {
        Json done = std::move(_stack.back());
        _stack.pop_back();
        return Add(std::move(done));
    }

    bool Add(Json value)
    {
        if (_stack.empty()) {
            _root = std::move(value);
        } else if (_stack.back().IsArray()) {
            _stack.back().Push(std::move(value));
        } else {
            // Duplicate names keep the last value, as the library does.
            _stack.back().Set(std::move(_keys.back()), std::move(value));
            _keys.pop_back();
        }
        return true;
    }

    int _maxDepth;
    std::vector<Json> _stack;
    std::vector<std::string> _keys;
    std::optional<Json> _root;
    bool _failed = false;
    std::string _error;
};

nlohmann::ordered_json ToLibrary(const Json& value)
{
    switch (value.GetType()) {
    case Json::Type::Null:
        return nullptr;
    case Json::Type::Boolean:
        return value.AsBool();
    case Json::Type::Integer:
        return value.AsInteger();
    case Json::Type::Number:
        return value.AsNumber();
    case Json::Type::String:
        return value.AsString();
    case Json::Type::Array: {
        auto array = nlohmann::ordered_json::array();
        for (const auto& item : value.Items())
            array.push_back(ToLibrary(item));
        return array;
    }
    case Json::Type::Object: {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [name, member] : value.Members())
            object[name] = ToLibrary(member);
        return object;
    }
    }
    return nullptr;
}

} // namespace

Json Json::FromFloat(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return Json(std::strtod(buffer, nullptr));
}

std::int64_t Json::AsInteger() const
{
    if (const auto* number = std::get_if<double>(&_value))
        return static_cast<std::int64_t>(*number);
    return std::get<std::int64_t>(_value);
}

double Json::AsNumber() const
{
    if (const auto* integer = std::get_if<std::int64_t>(&_value))
        return static_cast<double>(*integer);
    return std::get<double>(_value);
}

const Json* Json::Find(std::string_view name) const
{
    if (!IsObject())
        return nullptr;
    for (const auto& [key, value] : Members())
        if (key == name)
            return &value;
    return nullptr;
}

const Json* Json::FindIgnoreCase(std::string_view name) const
{
    if (!IsObject())
        return nullptr;
    if (const Json* exact = Find(name))
        return exact;
    for (const auto& [key, value] : Members())
        if (EqualsIgnoreCase(key, name))
            return &value;
    return nullptr;
}

Json& Json::Set(std::string name, Json value)
{
    auto& members = std::get<Object>(_value);
    for (auto& [key, existing] : members)
        if (key == name) {
            existing = std::move(value);
            return existing;
        }
    members.emplace_back(std::move(name), std::move(value));
    return members.back().second;
}

Json& Json::Push(Json value)
{
    auto& items = std::get<Array>(_value);
    items.push_back(std::move(value));
    return items.back();
}

std::optional<Json> Json::Parse(std::string_view text, std::string* error, int maxDepth)
{
    Builder builder(maxDepth);
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    auto result = builder.Result();
    if (!result && error)
        *error = builder.Error();
    return result;
}

std::string Json::Dump(int indent) const
{
    return ToLibrary(*this).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace platform
