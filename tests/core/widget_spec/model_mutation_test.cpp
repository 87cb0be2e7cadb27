// Mutated documents from outside (imported dashboards, pasted JSON) end in a value or a typed
// error; whatever reads as a value writes back to a map that reads again, and from then on the
// form is stable (the first write may normalise: a time range type that names no quick selection
// is written as null, which reads back as the dynamic custom range it resolves like).
#include "core/widget_spec/tavrolo_variable.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace tavrolo::widget_spec {
namespace {

using testing::parseJson;

const char *const seedDocument = R"({
  "key": "k", "metric": "sleep.score", "name": "Sleep", "color": 4280391411, "position": 1,
  "type": "stackedBar", "calculationType": "average", "showAverage": true, "stackedColumn": "",
  "showLabel": true, "showMin": false, "showMax": true, "valueLabelMode": "extremes",
  "showMovingAverage": false,
  "limits": [{"value": 80, "color": 4294901760, "type": "lessThan", "id": "l"}],
  "showLinearTrend": false, "yAxisSide": "right", "xAxisSide": "top",
  "children": [{"key": "c", "metric": "sleep.deep", "children": [{"key": "g"}]}],
  "filters": [{"metric": "training.sport", "comparison": "=", "values": ["running"], "id": "f"}],
  "timeRange": {"start": 1709589600000, "end": "05.03.2024", "type": "custom"},
  "overrideThemeColor": true
})";

Json randomValue(std::mt19937 &random)
{
    switch (random() % 9) {
    case 0:
        return nullptr;
    case 1:
        return random() % 2 == 0;
    case 2:
        return static_cast<std::int64_t>(random()) - (1LL << 31);
    case 3:
        return std::numeric_limits<std::int64_t>::min() + static_cast<std::int64_t>(random() % 3);
    case 4:
        return (random() % 1000) / 7.0;
    case 5:
        return "05.03." + std::to_string(random() % 200000);
    case 6:
        return Json::array({Json::object()});
    case 7:
        return Json::object({{"children", Json::array({Json::object()})}});
    default:
        return "GraphType.bar";
    }
}

// Picks a random value inside the document (maps and lists included) and replaces or removes it.
void mutate(Json &document, std::mt19937 &random)
{
    Json *node = testing::randomNode(document, random, 6, 3);
    if (random() % 5 == 0 && node != &document) {
        *node = Json(nullptr);
        return;
    }
    *node = randomValue(random);
}

TEST(ModelMutationTest, MutatedSeriesReadAsValuesOrTypedErrors)
{
    const Json seed = parseJson(seedDocument);
    ASSERT_TRUE(TavroloVariable::fromMap(seed).isSuccess());
    std::mt19937 random(20240515);
    testing::MutationTally tally;
    ASSERT_NO_FATAL_FAILURE(testing::expectMutatedReadsSettle<TavroloVariable>(
        3000, random, [&seed](int) { return seed; }, mutate, true, tally));
    EXPECT_GT(tally.values, 0);
    EXPECT_GT(tally.failures, 0);
}

} // namespace
} // namespace tavrolo::widget_spec
