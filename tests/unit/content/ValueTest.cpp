// Conversions of the content value variant, as map and scene readers rely on them.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Value.h"

namespace {

TEST(Value, ConvertsBetweenKindsTheWayContentIsRead) {
    struct Case {
        nv::Value v;
        int i;
        float f;
        bool b;
        std::string s;
    };
    const Case cases[] = {
        {nv::Value(), 0, 0.f, false, ""},
        {nv::Value(7), 7, 7.f, true, "7"},
        {nv::Value(64.7f), 64, 64.7f, true, "64.7"},
        {nv::Value(-0.5f), 0, -0.5f, true, "-0.5"},  // truncation toward zero
        {nv::Value(1e20f), std::numeric_limits<int>::max(), 1e20f, true, "1e+20"},
        {nv::Value(true), 1, 1.f, true, "true"},
        {nv::Value("12"), 12, 12.f, true, "12"},
        {nv::Value("3.9"), 3, 3.9f, true, "3.9"},
        {nv::Value("false"), 0, 0.f, false, "false"},
        {nv::Value("abc"), 0, 0.f, true, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_FLOAT_EQ(c.v.asFloat(), c.f);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asString(), c.s);
    }
    nv::ValueMap dict;
    EXPECT_EQ(dict["missing"].asInt(), 0);  // the game reads absent keys as 0
}

}  // namespace
