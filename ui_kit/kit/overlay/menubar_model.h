#pragma once

#include <optional>

namespace tavrolo::kit {

/// Which menu of a menubar is open. A press on a closed title opens its menu, a press on the
/// open title closes it, and a press on another title moves the open menu there. The host
/// reports a menu closed by a pick, a tap outside or Escape through menuClosed().
class MenubarModel final
{
public:
    /// What the menubar does after a press.
    struct Step
    {
        std::optional<int> close{}; ///< the menu to close first
        std::optional<int> open{};  ///< the menu to open then

        bool operator==(const Step &) const = default;
    };

    [[nodiscard]] std::optional<int> openIndex() const { return m_open; }

    Step press(int index);

    /// The menu at `index` closed by itself; a stale report (another menu opened since) is
    /// ignored.
    void menuClosed(int index);

private:
    std::optional<int> m_open;
};

} // namespace tavrolo::kit
