#pragma once

#include <QWidget>

#include <memory>

namespace tavrolo::training_details_view {

struct SessionFigures;

/// "TRAINING LOAD": the effort score with its kind and gauge, and the recovery advice. Null
/// figures show the loading bike; a total effort of 0 or less hides the section.
class SessionEffortSection final : public QWidget
{
    Q_OBJECT

public:
    explicit SessionEffortSection(std::shared_ptr<const SessionFigures> figures,
                                  QWidget *parent = nullptr);
};

/// "BIOMECHANICS": the running and cycling dynamics cards; hidden when neither has tiles.
class SessionBiomechanicsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit SessionBiomechanicsSection(std::shared_ptr<const SessionFigures> figures,
                                        QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
