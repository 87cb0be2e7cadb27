#pragma once

#include "common/sample_channels.h"

#include <QString>

namespace tavrolo::samplestore {

/// The requestable columns of the training samples reader: the sample channels.
using SampleColumn = common::SampleChannel;

inline constexpr int sampleColumnCount = static_cast<int>(common::sampleChannelCount);

/// "SampleColumn.hr", "SampleColumn.activeEnergy", ...
[[nodiscard]] QString toString(SampleColumn column);

} // namespace tavrolo::samplestore
