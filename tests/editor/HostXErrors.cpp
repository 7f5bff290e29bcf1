/*
 * Ignores every X error through a handler that returns 0.
 */
#include "HostXErrors.h"

#include <X11/Xlib.h>

void ignoreXErrorsLikeAHost()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
