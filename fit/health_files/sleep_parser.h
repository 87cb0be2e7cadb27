#pragma once

#include "common/date_time.h"
#include "fit/health_files/parsed_device.h"
#include "fit/health_files/parsed_sleep.h"
#include "fit/health_files/signal_summary.h"
#include "fit/utils/byte_reader.h"

#include <optional>

namespace tavrolo::fit {
class FitFile;
}

namespace tavrolo::health_files {

/// One night from the bytes of a Garmin sleep FIT file; nothing for anything it cannot read
/// (no file_id message, no timed sleep level). The file's CRC is not checked.
[[nodiscard]] std::optional<ParsedSleep> parseSleep(fit::ByteView bytes);

/// The first device_info message; ("Garmin", "Unknown", "Unknown", "watch") without one.
[[nodiscard]] ParsedDevice extractDeviceInfo(const fit::FitFile &file);

/// Heart rate of monitoring messages in [start, end]; of record messages only when the
/// monitoring messages give none.
[[nodiscard]] SignalSummary
extractHrData(const fit::FitFile &file, const common::DateTime &start, const common::DateTime &end);

/// hrv_value messages in the window; else the statistics (no samples) of every hrv message.
[[nodiscard]] SignalSummary extractHrvData(const fit::FitFile &file,
                                           const common::DateTime &start,
                                           const common::DateTime &end);

/// spo2_data readings and the readings of hsa_spo2_data blocks in the window.
[[nodiscard]] SignalSummary extractSpo2Data(const fit::FitFile &file,
                                            const common::DateTime &start,
                                            const common::DateTime &end);

[[nodiscard]] SignalSummary extractStressData(const fit::FitFile &file,
                                              const common::DateTime &start,
                                              const common::DateTime &end);

} // namespace tavrolo::health_files
