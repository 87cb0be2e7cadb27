#pragma once

#include "features/training/model/lap.h"
#include "features/training/tcx/internal/tcx_values.h"
#include "features/training/tcx/xml_document.h"

#include <QString>

#include <optional>

namespace tavrolo::tcx {

/// Trackpoint values that could not be read and were left out, over a whole file: one value
/// never costs the file.
struct LeftOutValues
{
    int count = 0;
    QString first;

    void add(const TcxParseError &error)
    {
        if (count++ == 0)
            first = error.message;
    }
};

/// The lap with its totals and trackpoint samples; none for a TCX lap without a "Track",
/// which is skipped. `subSessionId` is left empty. A trackpoint whose time cannot be read is
/// left out, and so is a value of a trackpoint that cannot be read; each counts in `leftOut`.
[[nodiscard]] TcxResult<std::optional<training::Lap>> readLap(const XmlElement &lap,
                                                              LeftOutValues &leftOut);

} // namespace tavrolo::tcx
