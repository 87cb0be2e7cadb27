#pragma once

#include "platform/url_launcher.h"

#include <vector>

namespace tavrolo::testing {

/// Records the URLs it is given and opens nothing.
class FakeUrlLauncher final : public platform::UrlLauncher
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }

    std::vector<QUrl> opened;
};

} // namespace tavrolo::testing
