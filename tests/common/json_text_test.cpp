#include "common/json_text.h"

#include <gtest/gtest.h>

namespace tavrolo::common {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonValueTextTest, WritesEachKindAsTheLogsReadIt)
{
    const std::pair<const char *, const char *> cases[] = {
        {R"({"a": 1, "b": [1, 2.0]})", "{a: 1, b: [1, 2.0]}"},
        {"null", "null"},
        {R"("plain text")", "plain text"},
        {R"({"b": true, "a": false})", "{b: true, a: false}"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"1e21", "1e+21"},
        {"0.0000015", "0.0000015"},
        {"1.5e-7", "1.5e-7"},
        {"18446744073709551615", "18446744073709551615"},
        {"-42", "-42"},
        {R"({"nested": {"list": [{"x": null}]}})", "{nested: {list: [{x: null}]}}"},
    };
    for (const auto &[json, text] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(jsonValueText(Json::parse(json)), QString::fromUtf8(text));
    }
}

TEST(JsonValueTextTest, ADeepValueIsCutAtTheDepthLimit)
{
    Json value = Json::array();
    for (int level = 0; level < 10'000; ++level)
        value = Json::array({std::move(value)});
    const QString text = jsonValueText(value);
    EXPECT_EQ(text.count(QLatin1Char('[')), jsonTextDepthLimit + 1);
    EXPECT_TRUE(text.contains(QStringLiteral("[...]")));
}

} // namespace
} // namespace tavrolo::common
