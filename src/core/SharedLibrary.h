#pragma once

// Libraries the program opens with dlopen when first needed instead of
// linking them: each is opened once, never closed, and its functions are
// resolved into a table of pointers.

#include <QString>

#include <dlfcn.h>

#include <mutex>

namespace quenor {

// Resolves `name` in `library` (or one of its dependencies) into `into`;
// false and `error` set ("<soname>: <name> がありません") when it is missing.
template <typename Function>
bool resolveFunction(void* library, const char* soname, const char* name, Function& into, QString& error) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (!into)
        error = QStringLiteral("%1: %2 がありません").arg(QString::fromLatin1(soname), QString::fromLatin1(name));
    return into != nullptr;
}

// One library and its table of functions. `ResolveAll(library, soname,
// table, error)` fills the table and says whether every function was found.
template <typename Functions>
class SharedLibrary {
public:
    using ResolveAll = bool (*)(void* library, const char* soname, Functions& table, QString& error);

    SharedLibrary(const char* soname, ResolveAll resolveAll) : soname_(soname), resolveAll_(resolveAll) {}

    // Opens the library once per process (thread-safe; a caller arriving
    // while another thread opens it waits for that). False when the library
    // or one of its functions is missing; error() then says which.
    bool load() {
        std::call_once(once_, [this] { open(); });
        return ok_;
    }
    const QString& error() const { return error_; }
    const Functions& functions() const { return functions_; }

private:
    void open() {
        // Functions are bound when first called, so opening holds the
        // loader's lock (which every other dlopen waits for) as briefly as it can.
        void* library = dlopen(soname_, RTLD_LAZY | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            error_ = why ? QString::fromLocal8Bit(why) : QString::fromLatin1(soname_);
            return;
        }
        ok_ = resolveAll_(library, soname_, functions_, error_);
    }

    const char* soname_;
    ResolveAll resolveAll_;
    std::once_flag once_;
    bool ok_ = false;
    QString error_;
    Functions functions_;
};

}  // namespace quenor
