/*
 * The registry keeps the factories and the loaded screens. load builds a screen once and returns
 * the same one until unload, which runs its unload and deletes it later. The end handler fires the
 * first time the list is empty. Entries are QPointers, so a screen deleted elsewhere turns null
 * and is skipped.
 */
#include "core/ui/ScreenRegistry.h"

#include "core/Logging.h"

#include <QGuiApplication>
#include <QScreen>

namespace quenor {

ScreenRegistry& ScreenRegistry::instance() {
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::define(const QString& formName, Factory factory) {
    // Redefining a name replaces its factory; screens already loaded are left alone.
    factories_[formName] = std::move(factory);
}

Screen* ScreenRegistry::find(const QString& formName) const {
    for (const auto& s : loaded_)
        if (s && s->formName() == formName) return s;
    return nullptr;
}

Screen* ScreenRegistry::load(const QString& formName) {
    if (Screen* existing = find(formName)) return existing;
    const auto it = factories_.find(formName);
    // The check runs only in debug builds.
    Q_ASSERT_X(it != factories_.end(), "ScreenRegistry::load", qPrintable(formName));
    qCDebug(lcUi) << "load" << formName;
    Screen* screen = it->second();
    // Listed before runLoad so that find returns the screen while its Form_Load runs and a nested
    // load of the same name builds no second one.
    loaded_.append(screen);
    screen->runLoad();
    return screen;
}

void ScreenRegistry::unload(Screen* screen) {
    if (!screen) return;
    // A screen not in the list is still unloaded and deleted, but does not trigger the end of the
    // program.
    const bool wasLoaded = loaded_.removeAll(screen) > 0;
    qCDebug(lcUi) << "unload" << screen->formName();
    screen->runUnload();
    screen->deleteLater();
    if (wasLoaded) endProgramIfEmpty();
}

void ScreenRegistry::unload(const QString& formName) {
    unload(find(formName));
}

QList<Screen*> ScreenRegistry::loadedScreens() const {
    QList<Screen*> out;
    for (const auto& s : loaded_)
        if (s) out.append(s);
    return out;
}

void ScreenRegistry::unloadAll() {
    for (Screen* s : loadedScreens()) unload(s);
    endProgramIfEmpty();
}

void ScreenRegistry::endProgramIfEmpty() {
    // programEnded_ lets the handler fire once, even though unloadAll reaches here after each
    // unload and again at the end.
    if (!loadedScreens().isEmpty() || programEnded_) return;
    programEnded_ = true;
    if (onProgramEnd_) onProgramEnd_();
}

void ScreenRegistry::reset() {
    for (const auto& s : loaded_) {
        if (!s) continue;
        s->runUnload();
        delete s.data();
    }
    loaded_.clear();
    factories_.clear();
    programEnded_ = false;
    onProgramEnd_ = nullptr;
}

void gzUnloadAll() {
    ScreenRegistry::instance().unloadAll();
}

void gzCenterForm(QWidget& form) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect display = screen->geometry();
    // Centres within the whole display geometry; e.g. a 448-px-wide window on a 1920-px display at
    // x 0 goes to x 736.
    form.move(display.x() + (display.width() - form.width()) / 2, display.y() + (display.height() - form.height()) / 2);
}

}  // namespace quenor
