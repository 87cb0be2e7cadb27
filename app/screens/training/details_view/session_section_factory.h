#pragma once

#include <memory>

class QWidget;

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

struct SessionFigures;

/// The details page's sections that other parts of the session screens build. The page asks
/// the registered factory for each slot in its own order; an empty slot shows nothing.
enum class SessionSection {
    statistics,
    metadata,
    efficiency,
    powerCurve,
    effort,
    biomechanics,
    analysis,
    laps,
};

class SessionSectionFactory
{
public:
    virtual ~SessionSectionFactory() = default;

    /// The section's widget for the session, built under `parent` (its slot on the page), or
    /// null when it has none. Built in place, its widgets take the style sheet once, where one
    /// moved in from outside is restyled through its whole subtree. The figures are the
    /// session's, computed off the window's thread; null while they are computed (the page asks
    /// again once they land).
    virtual QWidget *buildSection(SessionSection section,
                                  const training::TrainingSession &session,
                                  const std::shared_ptr<const SessionFigures> &figures,
                                  QWidget *parent) = 0;
};

} // namespace tavrolo::training_details_view
