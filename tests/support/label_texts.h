#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace tavrolo::testing {

/// Which labels below a widget a test reads.
enum class LabelsRead {
    all,
    visible,
};

/// The texts of the labels below `root`, in the order Qt finds them; none for no root.
inline QStringList labelTextsOf(const QWidget *root, LabelsRead read = LabelsRead::visible)
{
    QStringList texts;
    if (!root)
        return texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (read == LabelsRead::all || label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace tavrolo::testing
