#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::kit {

class SizeReveal;

struct TavroloExpansionTileOptions
{
    QWidget *header = nullptr; ///< the row's content before the chevron; taken
    QWidget *body = nullptr;   ///< shown under the header while open; taken
    bool initiallyExpanded = false;
    std::function<void(bool expanded)> onExpansionChanged{}; ///< after each open and close
};

/// A header row that opens and closes the body under it with a tap; a chevron at its end points
/// down while closed and up while open.
class TavroloExpansionTile final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloExpansionTile(TavroloExpansionTileOptions options, QWidget *parent = nullptr);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    /// Opens or closes without reporting it.
    void setExpanded(bool expanded, bool animate = true);

    /// Opens or closes and reports it, as a tap on the header does.
    void toggle();

private:
    class HeaderRow;

    HeaderRow *m_header;
    SizeReveal *m_reveal;
    std::function<void(bool)> m_onExpansionChanged;
    bool m_expanded;
};

} // namespace tavrolo::kit
