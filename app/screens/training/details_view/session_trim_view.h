#pragma once

#include <QString>

#include <functional>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::training_details_view {

struct TrimSaveOutcome;

/// Opens the trim view of a cut session. `onSessionSaved` runs when the user stores the cut,
/// with what was stored.
class SessionTrimViewOpener
{
public:
    virtual ~SessionTrimViewOpener() = default;

    virtual void openTrimView(const training::TrainingSession &session,
                              std::function<void(const TrimSaveOutcome &)> onSessionSaved) = 0;
};

} // namespace tavrolo::training_details_view
