#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace tavrolo::kit_core::testing {

/// Checks the text that `format` makes of each input against the case's expected text.
template<typename Input, std::size_t N, typename Format>
void expectTexts(const std::pair<Input, const char *> (&cases)[N], Format format)
{
    for (const auto &[input, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(format(input), QString::fromUtf8(text));
    }
}

} // namespace tavrolo::kit_core::testing
