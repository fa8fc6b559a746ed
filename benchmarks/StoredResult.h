#pragma once

// The result the storing benchmarks write: a cleared word run of 600
// characters at level 3 by user 1.

#include "typing/TypeRecord.h"

#include <QDate>

namespace quenor::bench {

inline RunFacts storedRunFacts() {
    RunFacts facts;
    facts.userId = 1;
    facts.level = 3;
    facts.mondai = 1;
    facts.mondaiLen = 600;
    facts.today = QDate(2026, 12, 12);
    return facts;
}

inline typResult storedResult() {
    typResult r;
    r.入力文字数 = 600;
    r.入力単語数 = 100;
    r.総単語数 = 100;
    r.総時間 = 120;
    r.Clear = kClear;
    return r;
}

}  // namespace quenor::bench
