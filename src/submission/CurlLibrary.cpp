#include "submission/CurlLibrary.h"

#include "core/SharedLibrary.h"

#include <mutex>

namespace quenor {

namespace {

// The soname of libcurl's ABI 4, which every libcurl since 7.16 keeps.
const char* const kLibraryName = "libcurl.so.4";

struct Loaded {
    CurlFunctions functions;
    bool ok = false;
    QString error;
};

bool resolve(void* library, const char* name, auto& into, QString& error) {
    return resolveFunction(library, kLibraryName, name, into, error);
}

bool resolveAll(void* library, CurlFunctions& f, QString& error) {
    return resolve(library, "curl_global_init", f.global_init, error) &&
           resolve(library, "curl_share_init", f.share_init, error) &&
           resolve(library, "curl_share_setopt", f.share_setopt, error) &&
           resolve(library, "curl_share_cleanup", f.share_cleanup, error) &&
           resolve(library, "curl_easy_init", f.easy_init, error) &&
           resolve(library, "curl_easy_duphandle", f.easy_duphandle, error) &&
           resolve(library, "curl_easy_setopt", f.easy_setopt, error) &&
           resolve(library, "curl_easy_perform", f.easy_perform, error) &&
           resolve(library, "curl_easy_getinfo", f.easy_getinfo, error) &&
           resolve(library, "curl_easy_cleanup", f.easy_cleanup, error) &&
           resolve(library, "curl_easy_strerror", f.easy_strerror, error) &&
           resolve(library, "curl_slist_append", f.slist_append, error) &&
           resolve(library, "curl_slist_free_all", f.slist_free_all, error) &&
           resolve(library, "curl_url", f.url, error) && resolve(library, "curl_url_set", f.url_set, error) &&
           resolve(library, "curl_url_cleanup", f.url_cleanup, error) &&
           resolve(library, "curl_url_strerror", f.url_strerror, error);
}

Loaded& loaded() {
    static Loaded state;
    return state;
}

void open() {
    Loaded& state = loaded();
    // Never closed: curl_global_init's state lives until the process ends.
    void* library = openSharedLibrary(kLibraryName, state.error);
    if (!library) return;
    state.ok = resolveAll(library, state.functions, state.error);
}

}  // namespace

bool CurlLibrary::load() {
    static std::once_flag once;
    std::call_once(once, open);
    return loaded().ok;
}

QString CurlLibrary::loadError() {
    return loaded().error;
}

const CurlFunctions& curl() {
    return loaded().functions;
}

}  // namespace quenor
