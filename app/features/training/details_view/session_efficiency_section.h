#pragma once

#include <QWidget>

#include <memory>

namespace tavrolo::training_details_view {

struct SessionFigures;

/// "EFFICIENCY & PACING": the factor tiles and the analysis block (decoupling card, the
/// Dr Seiler view and the recommendations) of a session's figures; null figures show the
/// loading bike, figures without efficiency content hide the section.
class SessionEfficiencySection final : public QWidget
{
    Q_OBJECT

public:
    SessionEfficiencySection(std::shared_ptr<const SessionFigures> figures,
                             bool miles,
                             QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
