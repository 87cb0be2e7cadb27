#pragma once

#include "common/result.h"
#include "features/training/fit_parser/fit_parse_error.h"
#include "features/training/model/training_session.h"
#include "fit/fit_file.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::fit_parser {

struct ParseFitOptions
{
    /// Replaces the id the file would give (the Garmin archive import passes the file name).
    std::optional<QString> idFromIntegration{};
    /// The session's integration; without it the device maker's key is used.
    std::optional<QString> integration{};
    /// Receives each warning about the file's content (records left out), on the parsing
    /// thread, so that the caller can log it with the file's name; without it the warnings go
    /// to the application log as they are.
    std::function<void(const QString &)> warn{};
};

/// A session, none for a file that is not an importable activity (no file_id, or a file type
/// other than activity and workout), or the reason the file could not be read.
using ParseFitResult = common::Result<std::optional<training::TrainingSession>, FitParseError>;

/// Turns the bytes of one FIT activity file into a training session: one sub-session per
/// session message, laps from lap messages with the samples of the record messages, and the
/// device from the file_id message. Pure: safe on any thread.
[[nodiscard]] ParseFitResult parseFit(fit::ByteView bytes, const ParseFitOptions &options = {});

/// The same for an already decoded file.
[[nodiscard]] ParseFitResult parseFitFile(const fit::FitFile &file,
                                          const ParseFitOptions &options = {});

} // namespace tavrolo::fit_parser
