#pragma once

namespace tavrolo::training {

/// The stored columns of a session, sub-session or lap that were NULL when it was read, and so
/// hold the model's empty value (the empty text, 0). Saving writes such a column back as NULL
/// while the value is still empty, so an absent value stays absent. Producers leave it all
/// false; it is no part of the map form, equality or hash.
struct StoredAbsence
{
    bool notes = false;
    bool triggerMethod = false;
    bool exerciseLoad = false;
    bool primaryBenefit = false;
};

} // namespace tavrolo::training
