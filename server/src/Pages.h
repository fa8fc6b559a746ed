#pragma once

#include <string>
#include <vector>

#include "Storage.h"

namespace quenor::ranking::pages {

// Every page is a whole UTF-8 HTML document; every stored or typed text in it is escaped.
std::string registrationForm(const std::string& message = {});
std::string registrationDone(const std::string& name, const std::string& recoveryCode);
std::string passwordReminder(const std::string& message = {});
std::string passwordResetDone(const std::string& name, const std::string& recoveryCode);
std::string loginForm(const std::string& message = {});

struct RankingTable {
    int kind = 0;
    int level = 0;
    std::vector<RankingRow> rows;
};
std::string ranking(const std::vector<RankingTable>& tables, const std::string& signedInAs);

}  // namespace quenor::ranking::pages
