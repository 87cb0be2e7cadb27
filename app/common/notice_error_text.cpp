/*
 * Turns a caught exception into text for the user by rethrowing it to learn its type.
 */
#include "common/notice_error_text.h"

#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

namespace tavrolo::common {

QString unavailableFeatureText()
{
    return l10n::L10n::pick(u"This feature is not available yet.",
                            u"Tämä toiminto ei ole vielä käytettävissä.");
}

QString noticeErrorText(const std::exception_ptr &error)
{
    try {
        // std::rethrow_exception must not get a null pointer; a null error skips it and goes on to
        // errorMessage.
        if (error)
            std::rethrow_exception(error);
    } catch (const runtime::ServiceNotFound &) {
        return unavailableFeatureText();
    } catch (...) {
    }
    return runtime::errorMessage(error);
}

} // namespace tavrolo::common
