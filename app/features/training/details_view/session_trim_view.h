#pragma once

#include <functional>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

/// Opens the trim view of a cut session; the trim view registers it. `onSessionSaved` runs
/// when the user stores the cut.
class SessionTrimViewOpener
{
public:
    virtual ~SessionTrimViewOpener() = default;

    virtual void openTrimView(const training::TrainingSession &session,
                              std::function<void()> onSessionSaved) = 0;
};

} // namespace tavrolo::training_details_view
