#pragma once

#include "common/result.h"
#include "features/training/model/device.h"
#include "features/training/model/training_session.h"
#include "features/training/tcx/tcx_parse_error.h"
#include "features/training/tcx/xml_document.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::tcx {

/// A session, none for a document that is not a TCX activity list (another root, no
/// "Activities"), or the defect that stopped the parse. Nothing partial is returned.
using ParseTcxResult = common::Result<std::optional<training::TrainingSession>, TcxParseError>;

/// Receives the parse's warnings (values left out), for the caller to log with the file's name.
using TcxWarn = std::function<void(const QString &)>;

/// Turns a Training Center XML file into a session with one sub-session and one lap per TCX
/// lap that has a track; the trackpoints become the laps' samples. The bytes go to the XML
/// reader as they are, so the file's own encoding is honoured. A trackpoint whose time cannot
/// be read, or a trackpoint value that cannot be read, is left out; `warn` then receives one
/// warning that counts them.
[[nodiscard]] ParseTcxResult parseTcx(const QByteArray &bytes, const TcxWarn &warn = {});

/// The device from the first activity's "Creator" and the file's "Author".
[[nodiscard]] training::Device parseDevice(const XmlDocument &document);

/// "polar", "garmin" or "unknown" from the author's and the creator's names.
[[nodiscard]] QString parseManufacturer(const QString &authorName, const QString &creatorName);

} // namespace tavrolo::tcx
