#pragma once

#include <QCoreApplication>

namespace tavrolo::testing {

/// Lets queued events run for a few turns of the event loop, without waiting for time to pass
/// (a manual clock stays where it is).
inline void settleEvents(int turns = 5)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
}

} // namespace tavrolo::testing
