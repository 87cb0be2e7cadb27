/*
 * Passes the collected lines to the process logger in insertion order, then empties the list, so
 * replaying twice writes nothing twice.
 */
#include "data/samplestore/job_log.h"

#include "logging/log_manager.h"

namespace tavrolo::samplestore {

void JobLog::replay()
{
    auto &logger = logging::getLogger();
    for (const Entry &entry : m_entries) {
        logger.log(entry.level, entry.message, entry.error);
    }
    m_entries.clear();
}

} // namespace tavrolo::samplestore
