// A small variant for loosely typed content values: map object attributes and properties,
// scene-file extras. Holds nothing, an int, a float, a bool or a string, and converts
// between them on request the way content readers expect ("12" reads as 12, 3.9 as 3).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace nv {

class Value {
public:
    enum class Type { Null, Int, Float, Bool, String };

    Value() = default;
    Value(int v) : v_(v) {}                       // NOLINT: implicit so dictionaries read naturally
    Value(float v) : v_(v) {}                     // NOLINT
    Value(double v) : v_(float(v)) {}             // NOLINT
    Value(bool v) : v_(v) {}                      // NOLINT
    Value(std::string v) : v_(std::move(v)) {}    // NOLINT
    Value(const char* v) : v_(std::string(v)) {}  // NOLINT

    Type getType() const { return Type(v_.index()); }

    // Conversions never fail: a value that does not convert gives 0, 0.0, false or "".
    // Floats convert to int by truncation toward zero, saturating at the int range.
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asString() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, int, float, bool, std::string> v_;
};

using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

}  // namespace nv
