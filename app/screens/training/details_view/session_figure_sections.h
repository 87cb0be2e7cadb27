#pragma once

#include "screens/training/details_view/session_section_factory.h"

#include <memory>

namespace tavrolo::training_details_view {

struct SessionFigures;

/// What the page's own sections are built from.
struct FigureSectionInputs
{
    const training::TrainingSession &session;
    /// Null while they are computed.
    std::shared_ptr<const SessionFigures> figures;
    bool miles = false;
    bool phone = false;
};

/// The page's own section for the slot, built under `parent`: statistics, efficiency, effort,
/// biomechanics and laps; null for the other slots and for a session without laps in the laps
/// slot.
[[nodiscard]] QWidget *
buildFigureSection(SessionSection section, const FigureSectionInputs &inputs, QWidget *parent);

} // namespace tavrolo::training_details_view
