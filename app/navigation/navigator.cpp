/*
 * Holds one pointer to the attached navigator; a dying navigator clears it only while it still
 * points there, so one attached later stays.
 */
#include "navigation/navigator.h"

namespace tavrolo::navigation {

namespace {
// GUI thread only, like every navigator.
Navigator *rootNavigator = nullptr;
} // namespace

Navigator::~Navigator()
{
    RootNavigatorKey::detach(this);
}

Navigator *RootNavigatorKey::current()
{
    return rootNavigator;
}

void RootNavigatorKey::attach(Navigator *navigator)
{
    rootNavigator = navigator;
}

void RootNavigatorKey::detach(Navigator *navigator)
{
    if (rootNavigator == navigator)
        rootNavigator = nullptr;
}

} // namespace tavrolo::navigation
