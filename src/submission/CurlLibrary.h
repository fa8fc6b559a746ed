#pragma once

// libcurl, opened the first time a score is sent rather than when the game
// starts: most sessions never send, and linking libcurl at start pulls in
// some twenty libraries (TLS, IDN, LDAP, SSH...) that every start would pay
// for in time and memory.
//
// curl() returns the table of the functions the client uses; call load()
// first and use the table only when it returned true.

#include <QString>

#include <curl/curl.h>

namespace quenor {

struct CurlFunctions {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_share_cleanup) share_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_duphandle) easy_duphandle = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_strerror) url_strerror = nullptr;
};

namespace CurlLibrary {

// Opens libcurl once per process (thread-safe) and resolves every function
// of the table. False when the library or one of its functions is missing;
// loadError() then says which.
bool load();
QString loadError();

}  // namespace CurlLibrary

// The resolved functions; only valid after CurlLibrary::load() returned true.
const CurlFunctions& curl();

}  // namespace quenor
