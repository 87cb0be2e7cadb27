#pragma once

#include "runtime/clock.h"
#include "support/themed_test.h"

#include <memory>

namespace tavrolo::agent_chat::testing {

/// A light theme and a clock that moves only when the test says, for the message parts.
class MessagePartsTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        runtime::Clock::setShared(m_clock);
    }

    void TearDown() override
    {
        runtime::Clock::setShared(nullptr);
        ThemedTest::TearDown();
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
};

} // namespace tavrolo::agent_chat::testing
