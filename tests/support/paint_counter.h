#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace tavrolo::testing {

/// Counts the paint events of one widget.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget &widget) { widget.installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace tavrolo::testing
