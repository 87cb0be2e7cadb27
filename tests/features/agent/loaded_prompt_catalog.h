#pragma once

#include "features/agent/prompt_catalog.h"
#include "support/await_task.h"

#include <memory>
#include <vector>

namespace tavrolo::agent::testing {

/// The prompt catalogue loaded from the application's own prompt files, with no metrics listed.
inline std::shared_ptr<PromptCatalog> loadedPromptCatalog()
{
    auto catalog = std::make_shared<PromptCatalog>(PromptCatalogSources{
        .configuration = {},
        .metrics = [] { return std::vector<metric_query::TavroloQuerableMetric>{}; },
        .readAsset = {}});
    tavrolo::testing::awaitTask(catalog->ensureLoaded());
    return catalog;
}

} // namespace tavrolo::agent::testing
