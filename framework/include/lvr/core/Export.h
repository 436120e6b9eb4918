#pragma once
// The export mark of the framework library. Contract names: none.
#include <QtGlobal>

#if defined(LVR_FRAMEWORK_BUILD)
#  define LVR_FRAMEWORK_EXPORT Q_DECL_EXPORT
#else
#  define LVR_FRAMEWORK_EXPORT Q_DECL_IMPORT
#endif

// Marks what a screen package exports to the host (IniProc and its module state).
#define LVR_PACKAGE_EXPORT Q_DECL_EXPORT
