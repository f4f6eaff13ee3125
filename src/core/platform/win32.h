// The Win32 API, less the macros that would rename operations of ours.
#pragma once

#include <windows.h>

#undef DeleteFile
#undef GetFileAttributes
