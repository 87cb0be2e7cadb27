#pragma once

#include "ui_kit/kit/notice/toaster.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tavrolo::testing {

/// The texts of the toast shown over `window`, joined by spaces; empty when none shows.
inline QString shownToastText(QWidget *window)
{
    QWidget *toast = kit::Toaster::of(window)->currentToast();
    if (!toast || !toast->isVisible())
        return {};
    QStringList texts;
    for (auto *label : toast->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u' ');
}

} // namespace tavrolo::testing
