#pragma once

#include "platform/url_launcher.h"

#include <vector>

namespace tavrolo::testing {

/// Records the URLs it is asked to open; answers `canOpen` for every URL.
class FakeUrlLauncher final : public platform::UrlLauncher
{
public:
    [[nodiscard]] bool canLaunch(const QUrl &) const override { return canOpen; }

    bool launch(const QUrl &url) override
    {
        if (!canOpen)
            return false;
        launched.push_back(url);
        return true;
    }

    bool canOpen = true;
    std::vector<QUrl> launched;
};

} // namespace tavrolo::testing
