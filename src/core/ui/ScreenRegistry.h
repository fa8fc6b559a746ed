#pragma once

#include "core/ui/Screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

namespace quenor {

// The loaded screens of the program, in load order, and how each is made.
// Using a screen that is not loaded loads it first, so a screen that was
// unloaded comes back fresh.
class ScreenRegistry {
public:
    using Factory = std::function<Screen*()>;

    static ScreenRegistry& instance();

    void define(const QString& formName, Factory factory);
    // The loaded instance, or nullptr.
    Screen* find(const QString& formName) const;
    // The loaded instance; loads the screen (runs its Form_Load) when needed.
    Screen* load(const QString& formName);
    template <class T>
    T* form(const QString& formName) {
        return static_cast<T*>(load(formName));
    }
    void unload(Screen* screen);
    void unload(const QString& formName);
    QList<Screen*> loadedScreens() const;
    // Unloads every loaded screen; with none left, the program ends.
    void unloadAll();

    // What "the program ends" means: quit the event loop in the program, a
    // flag in tests.
    void setProgramEndHandler(std::function<void()> handler) { onProgramEnd_ = std::move(handler); }
    bool programEnded() const { return programEnded_; }
    // Forgets every screen and the end flag (tests); deletes loaded screens.
    void reset();

private:
    void endProgramIfEmpty();

    std::map<QString, Factory> factories_;
    QList<QPointer<Screen>> loaded_;
    std::function<void()> onProgramEnd_;
    bool programEnded_ = false;
};

// Unloads every loaded screen: the program ends.
void gzUnloadAll();
// Places a window in the middle of the primary screen.
void gzCenterForm(QWidget& form);

}  // namespace quenor
