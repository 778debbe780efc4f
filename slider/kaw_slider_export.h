#pragma once
// The slider library is a shared library of its own: only what it marks here is visible.
#include <QtGlobal>

#ifdef KAWSLIDER_BUILD
#define KAWSLIDER_EXPORT Q_DECL_EXPORT
#else
#define KAWSLIDER_EXPORT Q_DECL_IMPORT
#endif
