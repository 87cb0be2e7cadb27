#pragma once

#include "navigation/pages.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::navigation {

/// A tag chip under a command's title.
struct CommandTag
{
    QString color; ///< hex text
    QString label;
};

using CommandAction = std::function<QCoro::Task<void>()>;

/// One entry of the command palette. Made whole and never changed; two commands are the same
/// command only when they are the same object, so they are passed as CommandRef.
struct Command
{
    QString name;
    std::optional<QString> secondaryText{};
    /// Small texts in a row under the title, shown instead of the secondary text.
    std::vector<QString> secondaryWidgets{};
    /// Tag chips in a row under those.
    std::vector<CommandTag> subWidgets{};
    char32_t icon = 0;
    RequiredPage requiredPage = RequiredPage::any;
    CommandAction action{};
};

using CommandRef = std::shared_ptr<const Command>;

[[nodiscard]] CommandRef makeCommand(Command command);

/// "Command(name: …, secondaryText: …, …, requiredPage: …, action: …)".
[[nodiscard]] QString toString(const Command &command);

/// The palette's de-duplication key: name, secondary text and page.
[[nodiscard]] QString commandKey(const Command &command);

} // namespace tavrolo::navigation
