#pragma once
// The phone's plug-ins: the real Java classes, reached over JNI through the
// app's own class loader (a native thread's FindClass sees only the system
// classes). Calls go through reflection, so a method is found by its name
// and argument count and Java boxes the arguments: ints become Integer,
// strings String, objects stay themselves; results come back the same way.
// A Java exception (the cause of an InvocationTargetException, with its own
// causes) is thrown as a JavaException, as the desktop stand-ins throw it.
//
// Built on Android, where Services installs it over the desktop stand-ins;
// elsewhere the header is empty unless a JDK's <jni.h> is on the path.
#if __has_include(<jni.h>)
#include <jni.h>

#include <initializer_list>

#include "platform/sdk/AndroidPlugins.h"

namespace platform {

// Registers each named class as a JNI class resolved by `classLoader` (a
// java.lang.ClassLoader) in the VM `vm`. Classes are looked up when first
// asked for; a missing one throws ClassNotFoundException through the bridge.
void InstallJniPlugins(AndroidPlugins& plugins, JavaVM* vm, jobject classLoader,
                       std::initializer_list<const char*> classNames);

// On Android: the VM and the activity's class loader, from SDL.
void InstallJniPlugins(AndroidPlugins& plugins, std::initializer_list<const char*> classNames);

}  // namespace platform

#endif  // __has_include(<jni.h>)
