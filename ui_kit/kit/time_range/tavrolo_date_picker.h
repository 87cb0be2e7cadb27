#pragma once

#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavrolo::kit {

struct TavroloDatePickerOptions
{
    QDate initialDate;
    QDate firstDate; ///< the first selectable day
    QDate lastDate;  ///< the last selectable day
    QString title = QStringLiteral("Select date");
};

/// The kit's one date picker: the kit's calendar in single-date mode in a dialog (a sheet on
/// phones), with Cancel and OK. Days outside the first and last date are greyed and take no tap.
class TavroloDatePicker final
{
public:
    /// The picked day; none after Cancel or when the dialog is dismissed.
    static QCoro::Task<std::optional<QDate>> show(QWidget *context,
                                                  TavroloDatePickerOptions options);

    /// The dialog's content, as the picker opens it; it closes its surface with the day or none.
    [[nodiscard]] static QWidget *makeContent(const TavroloDatePickerOptions &options);
};

} // namespace tavrolo::kit
