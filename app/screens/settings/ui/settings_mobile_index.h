#pragma once

#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::settings_ui {

/// The address of the maker's web page at the path ("/privacy-policy").
[[nodiscard]] QString makerWebPage(const QString &path);

/// The phone settings index: the account header, then grouped rows that push the settings
/// pages, open the maker's web pages, the licences, the feedback form and the log sharing.
/// A row whose page or service is absent is not shown.
class SettingsPageMobile final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPageMobile(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// Packs the log files and reveals the archive; an error snackbar when there is none or
    /// packing fails. `anchor` is the tapped row.
    static QCoro::Task<void> shareApplicationLogs(QPointer<QWidget> anchor);

private:
    [[nodiscard]] std::vector<QWidget *> buildSections();
    [[nodiscard]] std::function<void()>
    pushing(std::function<QWidget *()> build,
            const QString &title,
            std::function<std::vector<QWidget *>(QWidget *)> actions = {});
    [[nodiscard]] QWidget *buildAccountHeader();
    [[nodiscard]] QWidget *buildPagesSection();
    [[nodiscard]] QWidget *buildWebPagesSection();
    [[nodiscard]] QWidget *buildLicensesSection();
    [[nodiscard]] QWidget *buildAboutSection();
    void push(QWidget *page, const QString &title, std::vector<QWidget *> actions = {});
    void openWebPage(const QString &path);

    runtime::ServiceRegistry &m_registry;
};

} // namespace tavrolo::settings_ui
