#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A JSON value. Objects keep their members in order, so records write their fields in
// declaration order. Parsing and printing are done by the platform's JSON library.
class Json {
public:
    enum class Type { Null, Boolean, Integer, Number, String, Array, Object };
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    // Nesting beyond this is refused when parsing text from outside.
    static constexpr int DefaultMaxDepth = 64;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : _value(value) {}
    Json(int value) : _value(static_cast<std::int64_t>(value)) {}
    Json(std::int64_t value) : _value(value) {}
    Json(double value) : _value(value) {}
    Json(std::string value) : _value(std::move(value)) {}
    Json(std::string_view value) : _value(std::string(value)) {}
    Json(const char* value) : _value(std::string(value)) {}
    Json(Array value) : _value(std::move(value)) {}
    Json(Object value) : _value(std::move(value)) {}

    static Json MakeArray() { return Json(Array{}); }
    static Json MakeObject() { return Json(Object{}); }
    // A float written with the fewest digits that read back as the same float ("0.8").
    static Json FromFloat(float value);
    template <class T>
    static Json FromOptional(const std::optional<T>& value)
    {
        return value ? Json(*value) : Json();
    }

    Type GetType() const { return static_cast<Type>(_value.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Boolean; }
    bool IsInteger() const { return GetType() == Type::Integer; }
    bool IsNumber() const { return IsInteger() || GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }

    // Reading a value of another type is a programming error (std::bad_variant_access); check first.
    bool AsBool() const { return std::get<bool>(_value); }
    // A whole number; a fraction or a number beyond 64 bits is refused (std::out_of_range).
    std::int64_t AsInteger() const;
    double AsNumber() const;
    const std::string& AsString() const { return std::get<std::string>(_value); }
    const Array& Items() const { return std::get<Array>(_value); }
    const Object& Members() const { return std::get<Object>(_value); }

    // The member with this exact name, or null (also when this is not an object).
    const Json* Find(std::string_view name) const;
    // The first member whose name matches ignoring ASCII case, or null.
    const Json* FindIgnoreCase(std::string_view name) const;

    // Adds a member to an object, or replaces the value of the one with that name.
    Json& Set(std::string name, Json value);
    // Appends to an array.
    Json& Push(Json value);

    // Text to value. Null result on bad text; the reason goes to *error when given.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr, int maxDepth = DefaultMaxDepth);
    // Value to text: compact for indent < 0, else pretty with that many spaces.
    std::string Dump(int indent = -1) const;

    bool operator==(const Json&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> _value;
};

} // namespace platform
