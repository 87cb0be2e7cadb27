#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tavrolo::agent_chat {

/// A toolbar chip that counts data the assistant can work with and lists it in a floating card:
/// on hover on wide windows, on taps on narrow ones (below 600), where a tap outside closes it.
/// The card hangs below the chip, or above it when it would pass the window's bottom, and is
/// shifted sideways to stay inside the window.
class DataInfoChip : public QWidget
{
    Q_OBJECT

public:
    enum class ItemKind {
        integration,
        sportType,
    };

    struct Options
    {
        QStringList items;
        ItemKind kind = ItemKind::integration;
        /// Shown with an empty list too, reading its zero count.
        bool showWhenEmpty = false;
        /// A tap on the empty chip.
        std::function<void()> onPressedWhenEmpty{};
    };

    ~DataInfoChip() override;

    [[nodiscard]] QString labelText() const;
    [[nodiscard]] QString cardTitle() const;

    [[nodiscard]] bool isCardVisible() const { return !m_card.isNull(); }

    [[nodiscard]] bool isCardAbove() const { return m_cardAbove; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    /// The open card, or null.
    [[nodiscard]] QWidget *card() const { return m_card.data(); }

    [[nodiscard]] QSize sizeHint() const override;

    /// A chip with nothing to count stays hidden, whatever its host asks.
    void setVisible(bool visible) override;

protected:
    DataInfoChip(Options options, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void handleTap();
    void setHovered(bool hovered);
    void showCard();
    void removeCard();
    [[nodiscard]] bool isNarrow() const;
    [[nodiscard]] QWidget *buildCard(bool narrow);
    [[nodiscard]] QFont labelFont() const;

    Options m_options;
    QPointer<QWidget> m_card;
    bool m_hovered = false;
    bool m_cardAbove = false;
};

/// Counts the integrations whose data is stored.
class IntegrationsTooltipWidget final : public DataInfoChip
{
    Q_OBJECT

public:
    IntegrationsTooltipWidget(QStringList integrations,
                              bool showWhenEmpty,
                              std::function<void()> onPressedWhenEmpty,
                              QWidget *parent = nullptr);
};

/// Counts the sport types of the stored sessions; nothing at all without one.
class SportTypesTooltipWidget final : public DataInfoChip
{
    Q_OBJECT

public:
    explicit SportTypesTooltipWidget(QStringList sportTypes, QWidget *parent = nullptr);
};

} // namespace tavrolo::agent_chat
