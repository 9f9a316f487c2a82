// The platform's JSON value, parsed and printed by nlohmann-json.
#include "platform/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

namespace platform {
namespace {

// Parsing runs the library's event parser over the text and assembles the value as the events
// arrive, with no library document in between. Printing goes the other way: the value is copied
// recursively into the library's order-keeping document, which writes the text. The accessors
// between them work on the stored variant: lookups answer null when a name is missing or the value
// is no object, while reading or changing a value as the wrong type throws. Parse reports bad text
// through its result and error string, but Dump throws for a number that JSON cannot express.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only A to Z are folded, so bytes of non-ASCII UTF-8 letters must match exactly.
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
        // The library reports non-negative integers here. One above the signed range, such as
        // 9223372036854775808, is kept as a double, because the cast below would turn it negative.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Add(Json(static_cast<double>(value)));
        return Add(Json(static_cast<std::int64_t>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return Add(Json(value)); }
    bool string(string_t& value) override { return Add(Json(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& name) override
    {
        // The name waits here until its value is complete. In {"a":{"b":1}} "a" lies beneath "b"
        // until the inner object closes, so the last name is the one the next finished member
        // needs.
        _keys.push_back(std::move(name));
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        return Fail(error.what());
    }

    // Text after a complete value fails when the root is already set, so the failure flag decides,
    // not the root. The value is moved out: call this once.
    std::optional<Json> Result() { return _failed ? std::nullopt : std::move(_root); }
    const std::string& Error() const { return _error; }

private:
    bool Fail(std::string reason)
    {
        _failed = true;
        _error = std::move(reason);
        // Returning false makes the parser stop, so the first reason is the one kept.
        return false;
    }

    bool Open(bool isArray)
    {
        // Checked before the container is pushed: with a limit of 2, [[1]] is read and [[[1]]] is
        // refused at its third bracket.
        if (static_cast<int>(_stack.size()) >= _maxDepth)
            return Fail("JSON nested deeper than " + std::to_string(_maxDepth) + " levels");
        _stack.emplace_back().isArray = isArray;
        return true;
    }

    bool Close()
    {
        Container& open = _stack.back();
        // The contents are moved out before the pop destroys their container, and the pop comes
        // before Add, so that the finished value lands in its parent, or becomes the root when
        // none is left open.
        Json done = open.isArray ? Json(std::move(open.items)) : Json(std::move(open.members));
        _stack.pop_back();
        return Add(std::move(done));
    }

    bool Add(Json value)
    {
        if (_stack.empty()) {
            _root = std::move(value);
            return true;
        }
        Container& open = _stack.back();
        if (open.isArray) {
            open.items.push_back(std::move(value));
            return true;
        }
        // Duplicate names keep the last value, as the library does. A small object is searched
        // as it is; past a few members its names are indexed, so that an object of very many
        // members still reads in linear time.
        std::string name = std::move(_keys.back());
        _keys.pop_back();
        // A repeated name keeps its first position: {"a":1,"b":2,"a":3} gives a = 3, then b = 2.
        if (Json* existing = open.Find(name)) {
            *existing = std::move(value);
            return true;
        }
        open.members.emplace_back(std::move(name), std::move(value));
        open.Index(open.members.size() - 1);
        return true;
    }

    // An array or object being read; for a large object, where each of its names stands.
    struct Container {
        static constexpr std::size_t IndexFrom = 16;

        bool isArray = false;
        Json::Array items;
        Json::Object members;
        // Positions are stored, not pointers, since members may move as the list grows.
        std::unordered_map<std::string, std::size_t> indexOfName;

        Json* Find(const std::string& name)
        {
            // This bound must match the one in Index: with 16 members or fewer the map is empty
            // and would find nothing.
            if (members.size() <= IndexFrom) {
                for (auto& [key, value] : members)
                    if (key == name)
                        return &value;
                return nullptr;
            }
            const auto found = indexOfName.find(name);
            return found == indexOfName.end() ? nullptr : &members[found->second].second;
        }

        // Called for each member added: once searching stops paying, every name so far is
        // indexed, then each new one.
        void Index(std::size_t added)
        {
            if (members.size() <= IndexFrom)
                return;
            // Empty just once past the limit: the 17th member indexes all 17, and the 18th adds
            // itself alone.
            if (indexOfName.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    indexOfName.emplace(members[i].first, i);
                return;
            }
            indexOfName.emplace(members[added].first, added);
        }
    };

    int _maxDepth;
    std::vector<Container> _stack;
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
        // JSON has no spelling for them, and a null in their place would be read back as absent.
        if (!std::isfinite(value.AsNumber()))
            throw std::invalid_argument("JSON cannot hold NaN or infinity");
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
    // The shortest decimal that reads back as the same float is taken and read as a double, so
    // 0.1f becomes 0.1 and not 0.10000000149011612.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return Json(std::strtod(buffer, nullptr));
}

std::int64_t Json::AsInteger() const
{
    if (const auto* number = std::get_if<double>(&_value)) {
        // 2^63 is exactly representable; anything from it up (and NaN) has no 64-bit value.
        constexpr double Limit = 9223372036854775808.0;
        // Written as a negated range test because NaN fails both comparisons. It must precede the
        // cast, which is undefined for a double out of range.
        if (!(*number >= -Limit && *number < Limit))
            throw std::out_of_range("The JSON number " + std::to_string(*number) + " does not fit a 64-bit integer");
        // A whole double such as 5.0 is accepted as 5, while 5.5 throws.
        if (std::trunc(*number) != *number)
            throw std::out_of_range("The JSON number " + std::to_string(*number) + " is not a whole number");
        return static_cast<std::int64_t>(*number);
    }
    return std::get<std::int64_t>(_value);
}

double Json::AsNumber() const
{
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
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
    // An exact match wins over an earlier one that differs in case: with "ID" before "id", asking
    // for "id" gives the second, and "Id" the first.
    if (const Json* exact = Find(name))
        return exact;
    for (const auto& [key, value] : Members())
        if (EqualsIgnoreCase(key, name))
            return &value;
    return nullptr;
}

Json& Json::Set(std::string name, Json value)
{
    // Throws std::bad_variant_access unless this is already an object; a null is not turned into
    // one. Don't keep the returned reference across later additions, which may move the members.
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
    // The last argument makes text left after the value an error. The returned flag can be
    // ignored, since the builder records each failure itself.
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    auto result = builder.Result();
    if (!result && error)
        *error = builder.Error();
    return result;
}

std::string Json::Dump(int indent) const
{
    // Non-ASCII text is written as it is, not escaped, and invalid UTF-8 is replaced by U+FFFD
    // instead of throwing. A negative indent prints on one line.
    return ToLibrary(*this).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace platform
