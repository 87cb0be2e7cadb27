#pragma once

#include "support/themed_test.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace tavrolo::testing {

/// Sizes `page` to `size`, fills it with the current theme's palette and lays a column over it
/// (margins as the style gives them).
inline QVBoxLayout *themedColumnPage(QWidget &page, QSize size)
{
    page.resize(size);
    ThemedTest::paintInTheme(page);
    return new QVBoxLayout(&page);
}

/// A themed test whose shots are of a page of widgets stacked in a column.
class ColumnShotTest : public ThemedTest
{
protected:
    /// shootInBothThemes of a page of `size` in the theme: a column with 16 px margins that
    /// `fill` adds to, the rest stretched, shown for `settleMs` before each shot.
    QString shootColumnInBothThemes(const QString &name,
                                    QSize size,
                                    const std::function<void(QVBoxLayout &)> &fill,
                                    int settleMs = 50)
    {
        return shootInBothThemes(name, [&](QImage &shot) {
            QWidget page;
            QVBoxLayout *column = themedColumnPage(page, size);
            column->setContentsMargins(16, 16, 16, 16);
            fill(*column);
            column->addStretch(1);
            page.show();
            runFor(settleMs);
            shot = page.grab().toImage();
        });
    }
};

} // namespace tavrolo::testing
