#pragma once

#include "ui_kit/content_widgets/recent_cards_data.h"

#include <QWidget>

#include <optional>

namespace tavrolo::content_widgets {

/// What a summary card shows in the space inside its card (height none: unbounded).
struct RecentSummaryLayout
{
    bool showSource = false;
    bool showPrimaryLabel = false;
    int statCells = 0;

    bool operator==(const RecentSummaryLayout &) const = default;
};

/// The source from 300 pixels of width, the primary label from 170 of height, and from 120 of
/// height as many stats as fit 72 pixels each (at least one).
[[nodiscard]] RecentSummaryLayout
layoutRecentSummary(double width, std::optional<double> height, bool hasSource, int statCount);

/// A card of one recent item: icon, title, date and source on top, one large value with its
/// label, and a row of stat cells as the space allows. Tappable when a tap callback is given.
class RecentSummaryCard final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int innerSpacing = 16;

    explicit RecentSummaryCard(RecentSummaryCardInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const RecentSummaryCardInputs &inputs() const { return m_inputs; }

    /// The layout at the content's current size.
    [[nodiscard]] RecentSummaryLayout summaryLayout() const;

private:
    RecentSummaryCardInputs m_inputs;
    QWidget *m_content;
};

} // namespace tavrolo::content_widgets
