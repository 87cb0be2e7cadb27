#pragma once

#include "screens/training/details_view/matched_route.h"

#include <QWidget>

#include <functional>

namespace tavrolo::training_details_view {

/// The box of the matched route: its name (a link when `onOpenRoute` is given) and one row per
/// section the session has an effort on: a dot in the section's colour, the name, the duration,
/// the pace and the heart rate, the last two dimmed.
class SectionEffortsBox final : public QWidget
{
    Q_OBJECT

public:
    SectionEffortsBox(const MatchedRoute &matched,
                      std::function<void()> onOpenRoute,
                      QWidget *parent = nullptr);
};

} // namespace tavrolo::training_details_view
