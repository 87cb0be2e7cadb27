#pragma once

class QPainter;
class QWidget;

namespace tavrolo::kit {

/// Fills the widget with the grouped-row colour, unless it lies in a section group, which
/// draws one rounded fill under all its rows.
void paintGroupedRowFill(QPainter &painter, const QWidget *row);

/// Marks the widget as a section group for paintGroupedRowFill.
void markAsSectionGroup(QWidget *group);

} // namespace tavrolo::kit
