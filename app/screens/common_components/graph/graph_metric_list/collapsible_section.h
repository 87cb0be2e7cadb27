#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QVariantAnimation;

namespace tavrolo::kit {
class SizeReveal;
}

namespace tavrolo::graph {

struct CollapsibleSectionOptions
{
    QString title{};
    std::vector<QWidget *> children{}; ///< the rows of the body; taken
    bool isExpanded = false;
    std::function<void()> onToggle{};
};

/// A titled section whose header opens and closes a grouped list of rows. The owner holds the
/// expanded flag: a tap on the header calls onToggle, and the owner sets the flag again.
class CollapsibleSection final : public QWidget
{
    Q_OBJECT

public:
    explicit CollapsibleSection(CollapsibleSectionOptions options, QWidget *parent = nullptr);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    /// The owner's flag; the indicator turns and the body grows or shrinks.
    void setExpanded(bool expanded);

    /// The indicator's turn: 0 unturned, 0.5 half a turn.
    [[nodiscard]] double indicatorTurns() const { return m_turns; }

    [[nodiscard]] kit::SizeReveal *body() const { return m_body; }

    /// Runs the header's tap.
    void tapHeader();

private:
    class Header;

    bool m_expanded;
    std::function<void()> m_onToggle;
    Header *m_header;
    kit::SizeReveal *m_body;
    QVariantAnimation *m_turn;
    double m_turns = 0.0;
};

} // namespace tavrolo::graph
