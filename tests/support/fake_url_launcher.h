#pragma once

#include "platform/url_launcher.h"

#include <vector>

namespace tavrolo::testing {

/// Records the URLs it is asked to open; answers `canOpen` for every URL. With `launchFails` it
/// claims it can open them but every launch fails, as when no browser starts.
class FakeUrlLauncher final : public platform::UrlLauncher
{
public:
    [[nodiscard]] bool canLaunch(const QUrl &) const override { return canOpen; }

    bool launch(const QUrl &url) override
    {
        if (!canOpen || launchFails)
            return false;
        launched.push_back(url);
        return true;
    }

    bool canOpen = true;
    bool launchFails = false;
    std::vector<QUrl> launched;
};

} // namespace tavrolo::testing
