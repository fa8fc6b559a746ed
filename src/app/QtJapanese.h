#pragma once

#include <QTranslator>

#include <memory>

namespace quenor {

// Qt's own Japanese texts (the standard buttons はい, いいえ, キャンセル, the
// print dialog), from Qt's translations folder, installed on the running
// application. Returns null when the catalogue is not there; the program
// then runs with Qt's English texts.
std::unique_ptr<QTranslator> installQtJapanese();

}  // namespace quenor
