/*
 * Opens libcurl by its soname when first asked and fills the CurlFunctions table through one
 * process-wide SharedLibrary object. load() and loadError() forward to that object, and curl()
 * hands out its table. Callers use the table only after load() returned true.
 */
#include "submission/CurlLibrary.h"

#include "core/SharedLibrary.h"

namespace quenor {

namespace {

// The soname of libcurl's ABI 4, which every libcurl since 7.16 keeps.
const char* const kLibraryName = "libcurl.so.4";

// The && chain stops at the first symbol resolveFunction cannot find. The entries after it stay
// unresolved, and error is left describing that first failure.
bool resolveAll(void* library, const char* soname, CurlFunctions& f, QString& error) {
    return resolveFunction(library, soname, "curl_global_init", f.global_init, error) &&
           resolveFunction(library, soname, "curl_share_init", f.share_init, error) &&
           resolveFunction(library, soname, "curl_share_setopt", f.share_setopt, error) &&
           resolveFunction(library, soname, "curl_share_cleanup", f.share_cleanup, error) &&
           resolveFunction(library, soname, "curl_easy_init", f.easy_init, error) &&
           resolveFunction(library, soname, "curl_easy_duphandle", f.easy_duphandle, error) &&
           resolveFunction(library, soname, "curl_easy_setopt", f.easy_setopt, error) &&
           resolveFunction(library, soname, "curl_easy_perform", f.easy_perform, error) &&
           resolveFunction(library, soname, "curl_easy_getinfo", f.easy_getinfo, error) &&
           resolveFunction(library, soname, "curl_easy_cleanup", f.easy_cleanup, error) &&
           resolveFunction(library, soname, "curl_easy_strerror", f.easy_strerror, error) &&
           resolveFunction(library, soname, "curl_slist_append", f.slist_append, error) &&
           resolveFunction(library, soname, "curl_slist_free_all", f.slist_free_all, error) &&
           resolveFunction(library, soname, "curl_url", f.url, error) &&
           resolveFunction(library, soname, "curl_url_set", f.url_set, error) &&
           resolveFunction(library, soname, "curl_url_cleanup", f.url_cleanup, error) &&
           resolveFunction(library, soname, "curl_url_strerror", f.url_strerror, error);
}

// A function-local static is constructed once, even when first calls come from several threads at
// the same time. Every caller therefore shares one library handle and one table.
SharedLibrary<CurlFunctions>& library() {
    // Never closed: curl_global_init's state lives until the process ends.
    static SharedLibrary<CurlFunctions> opened(kLibraryName, resolveAll);
    return opened;
}

}  // namespace

bool CurlLibrary::load() {
    return library().load();
}

QString CurlLibrary::loadError() {
    return library().error();
}

// Before a successful load(), the entries of this table are not usable.
const CurlFunctions& curl() {
    return library().functions();
}

}  // namespace quenor
