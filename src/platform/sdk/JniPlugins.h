#pragma once
// The phone's plug-ins: the real Java classes, reached over JNI through the
// app's own class loader (a native thread's FindClass sees only the system
// classes). Calls go through reflection, so a method is found by its name
// and argument count and Java boxes the arguments: ints become Integer,
// strings String, objects stay themselves; results come back the same way.
// A Java exception (the cause of an InvocationTargetException, with its own
// causes) is thrown as a JavaException, as the desktop stand-ins throw it.
//
// Built on Android, where the start-up makes it the plug-in registry's
// resolver (AndroidServices.h); elsewhere the header is empty unless a JDK's
// <jni.h> is on the path.
#if __has_include(<jni.h>)
#include <jni.h>

#include "platform/sdk/AndroidPlugins.h"

namespace platform {

// Every class by its Java name, loaded by `classLoader` (a
// java.lang.ClassLoader) in the VM `vm`, when first asked for; a missing
// one throws ClassNotFoundException through the bridge. An empty resolver
// when there is no VM or loader.
AndroidPlugins::Resolver JniResolver(JavaVM* vm, jobject classLoader);

#ifdef __ANDROID__
// On Android: the VM and the activity's class loader, from SDL.
AndroidPlugins::Resolver JniResolver();
#endif

}  // namespace platform

#endif  // __has_include(<jni.h>)
