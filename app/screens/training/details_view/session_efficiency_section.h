#pragma once

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QVBoxLayout;

namespace tavrolo::training_details_view {

struct SessionFigures;

/// "EFFICIENCY & PACING": the factor tiles and the analysis block (split, decoupling, trend
/// and optimal-zone cards, the Dr Seiler view and the recommendations) of a session's figures; null
/// figures show the loading bike, figures without efficiency content hide the section.
class SessionEfficiencySection final : public QWidget
{
    Q_OBJECT

public:
    SessionEfficiencySection(std::shared_ptr<const SessionFigures> figures,
                             bool miles,
                             QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Beside the decoupling card when wide, below the trend when narrow.
    void placeZoneCard();

    QWidget *m_zoneCard = nullptr;
    QHBoxLayout *m_pairRow = nullptr;
    QVBoxLayout *m_narrowSlot = nullptr;
};

} // namespace tavrolo::training_details_view
