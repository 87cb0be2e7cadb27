#pragma once

#include "features/licenses/license_registry.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::platform {
class FilePicker;
}

namespace tavrolo::licenses {

struct LicenseExportResult
{
    enum class Outcome { Cancelled, Written, Failed };
    Outcome outcome = Outcome::Cancelled;
    QString path;
    /// Why the export failed.
    QString error;
};

/// Saves every registry entry as one UTF-8 text file where the user chose, replacing a file
/// of that name. Null picker: the registered one; null loader: the built-in registry.
QCoro::Task<LicenseExportResult>
exportLicensesToFile(std::shared_ptr<platform::FilePicker> picker = {},
                     std::function<std::vector<LicenseEntry>()> loader = {});

} // namespace tavrolo::licenses
