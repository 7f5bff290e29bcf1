#pragma once

// A plug-in's framework leaves X error handling to its host, and Xvfb without a window manager lacks
// atoms the framework sets on every new window: a test that opens windows handles X errors as hosts do,
// by ignoring them, instead of letting Xlib's default handler end the process.
void ignoreXErrorsLikeAHost();
