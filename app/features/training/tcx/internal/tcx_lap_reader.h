#pragma once

#include "features/training/model/lap.h"
#include "features/training/tcx/internal/tcx_values.h"
#include "features/training/tcx/xml_document.h"

#include <optional>

namespace tavrolo::tcx {

/// The lap with its totals and trackpoint samples; none for a TCX lap without a "Track",
/// which is skipped. `subSessionId` is left empty.
[[nodiscard]] TcxResult<std::optional<training::Lap>> readLap(const XmlElement &lap);

} // namespace tavrolo::tcx
