/*
 * Checks that fields whose key ends in "_samples" are removed in place, through nested objects and
 * arrays.
 */
#include "features/agent_chat/chat_utilities.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

TEST(RemoveSamplePayloadFieldsTest, RemovesSampleEntriesAtEveryDepthAndKeepsTheRest)
{
    // The value's kind does not matter, as the empty object under x_samples goes too. The bare
    // number 7 among the laps must pass through, and samples_count stays because its ending
    // differs.
    ToolMap value = ToolMap::parse(R"({
        "training_hr_samples": [1, 2],
        "training_distance": 5,
        "samples": "kept: the key only is samples",
        "laps": [{"lap_power_samples": [3], "lap_index": 0}, 7],
        "nested": {"deeper": {"x_samples": {}, "y": null}, "samples_count": 2}
    })");
    removeSamplePayloadFields(value);
    EXPECT_EQ(value, ToolMap::parse(R"({
        "training_distance": 5,
        "samples": "kept: the key only is samples",
        "laps": [{"lap_index": 0}, 7],
        "nested": {"deeper": {"y": null}, "samples_count": 2}
    })"));
}

} // namespace
} // namespace tavrolo::agent_chat
