#pragma once

// Libraries the program opens with dlopen when first needed instead of
// linking them: each is opened once, never closed, and its functions are
// resolved into a table of pointers.

#include <QString>

#include <dlfcn.h>

namespace quenor {

// Opens `soname` (its dependencies with it); nullptr and `error` set when it
// cannot be opened. Functions are bound when first called, so opening holds
// the loader's lock (which every other dlopen waits for) as briefly as it can.
inline void* openSharedLibrary(const char* soname, QString& error) {
    void* library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = why ? QString::fromLocal8Bit(why) : QString::fromLatin1(soname);
    }
    return library;
}

// Resolves `name` in `library` (or one of its dependencies) into `into`;
// false and `error` set ("<soname>: <name> がありません") when it is missing.
template <typename Function>
bool resolveFunction(void* library, const char* soname, const char* name, Function& into, QString& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into)
        error = QStringLiteral("%1: %2 がありません").arg(QString::fromLatin1(soname), QString::fromLatin1(name));
    return into != nullptr;
}

}  // namespace quenor
