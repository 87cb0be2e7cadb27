#pragma once

#include "features/licenses/license_registry.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::platform {
class FilePicker;
}

namespace tavrolo::licenses {

using LicenseLoader = std::function<std::vector<LicenseEntry>()>;

/// The registry's entries as collapsed items titled with their packages; expanded, an item
/// shows its licence as selectable text. It does not scroll by itself.
class LicenseRegistryWidget final : public QWidget
{
    Q_OBJECT

public:
    /// Null loader: the built-in registry.
    explicit LicenseRegistryWidget(LicenseLoader loader = {}, QWidget *parent = nullptr);
};

/// The licences page: the introduction and the registry, scrolling as a whole. Outside the
/// mobile size it has a title bar with the export button.
class LicensesPage final : public QWidget
{
    Q_OBJECT

public:
    /// Null loader: the built-in registry; null picker: the registered one.
    explicit LicensesPage(LicenseLoader loader = {},
                          std::shared_ptr<platform::FilePicker> picker = {},
                          QWidget *parent = nullptr);

    /// The export button's work; a failure shows an error snackbar.
    QCoro::Task<void> exportLicensesToFile();

private:
    LicenseLoader m_loader;
    std::shared_ptr<platform::FilePicker> m_picker;
};

} // namespace tavrolo::licenses
