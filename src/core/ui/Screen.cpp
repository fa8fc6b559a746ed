/*
 * Screen connects the registry to the subclass hooks. The registry calls runLoad and runUnload,
 * and showModal runs a nested event loop that hiding, unloading or destruction quits. Activation
 * events become formActivate and formDeactivate unless a message box took the focus.
 * heldUnderMessageBox_ is shared by event, hideEvent and the application-state handler, so a
 * deactivation put off for a box is delivered once the screen truly rests. Esc and Enter reach the
 * buttons through keyPressEvent or, after setKeyPreview, through a filter on each child.
 */
#include "core/ui/Screen.h"

#include "core/ui/Artwork.h"
#include "core/ui/ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QWindow>

namespace quenor {

Screen::Screen(const QString& formName, const QString& caption, QSize pixels, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), formName_(formName) {
    setObjectName(formName);
    setWindowTitle(caption);
    setFixedSize(pixels);
    setFont(japaneseFont(12));
    // Switching to another program while a message box is open silences the
    // screen under the box too.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Leaving the application ends a hold, so formDeactivate runs now instead of never.
        if (state != Qt::ApplicationActive) releaseMessageBoxHold();
    });
}

Screen::~Screen() {
    // A screen destroyed while shown modally still lets its showModal caller return.
    leaveModal();
}

void Screen::runLoad() {
    // Loaded() reports formLoad's result; the registry has already listed the screen, so a failed
    // load stays loaded.
    loaded_ = formLoad();
}

void Screen::runUnload() {
    // Setting unloaded_ before hide keeps the hide from calling formDeactivate through
    // releaseMessageBoxHold, and formUnload runs only once.
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    formUnload();
    // Covers a screen that was already hidden, for which hide() sends no hide event to quit the
    // loop.
    leaveModal();
}

void Screen::showModal(QWidget* owner) {
    setWindowModality(Qt::ApplicationModal);
    if (owner) {
        // winId() creates native windows for both so that windowHandle() is non-null and the
        // transient parent can be set.
        winId();
        owner->winId();
        if (windowHandle() && owner->windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    }
    show();
    raise();
    activateWindow();
    // A screen hidden or unloaded while being shown has already had its hide event, so a loop
    // entered now would never be quit.
    if (isHidden() || unloaded_) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
}

void Screen::leaveModal() {
    if (modalLoop_) modalLoop_->quit();
}

void Screen::userClose() {
    // Closing a main screen unloads every screen and so ends the program; a notice only unloads
    // itself.
    if (endsProgramWhenClosedByUser()) {
        gzUnloadAll();
    } else {
        ScreenRegistry::instance().unload(this);
    }
}

bool Screen::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !unloaded_) {
        // Back from a message box: the screen never stopped.
        if (heldUnderMessageBox_) {
            heldUnderMessageBox_ = false;
        } else {
            formActivate();
        }
    }
    if (e->type() == QEvent::WindowDeactivate && !unloaded_) {
        // A message box over the screen is not leaving it: its music goes
        // on. The box is already the active window when this arrives.
        if (qobject_cast<QMessageBox*>(QApplication::activeWindow())) {
            heldUnderMessageBox_ = true;
        } else {
            formDeactivate();
        }
    }
    return QWidget::event(e);
}

void Screen::releaseMessageBoxHold() {
    // Clearing the flag first means a later WindowActivate calls formActivate again.
    if (!heldUnderMessageBox_) return;
    heldUnderMessageBox_ = false;
    if (!unloaded_) formDeactivate();
}

void Screen::closeEvent(QCloseEvent* e) {
    // Only the user's close command arrives spontaneously; the program hides
    // and unloads screens through the registry.
    if (e->spontaneous() && !unloaded_) userClose();
    e->accept();
}

void Screen::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    releaseMessageBoxHold();  // hidden behind a box: it has left after all
    // Only a hide made by the program quits the modal loop; a hide reported by the window system
    // leaves showModal waiting.
    if (!e->spontaneous()) leaveModal();
}

bool Screen::FormIni() {
    show();
    repaint();
    return true;
}

namespace {

// None rejects every modifier, so a number-pad Enter, which carries KeypadModifier, is ignored
// unless NoneOrKeypad or Any is chosen.
bool modifiersAccepted(Screen::KeyModifiers accepted, Qt::KeyboardModifiers carried) {
    switch (accepted) {
        case Screen::KeyModifiers::None:
            return carried == Qt::NoModifier;
        case Screen::KeyModifiers::NoneOrKeypad:
            return carried == Qt::NoModifier || carried == Qt::KeypadModifier;
        case Screen::KeyModifiers::Any:
            return true;
    }
    return false;
}

}  // namespace

void Screen::setCancelButton(QAbstractButton* button, KeyModifiers accepted) {
    cancelButton_ = button;
    cancelModifiers_ = accepted;
}

void Screen::setDefaultButton(QAbstractButton* button, KeyModifiers accepted) {
    defaultButton_ = button;
    defaultModifiers_ = accepted;
}

bool Screen::pressCancelOrDefault(const QKeyEvent& e) {
    // Esc presses the cancel button whether or not it is visible and enabled; only Enter checks
    // those.
    if (e.key() == Qt::Key_Escape && cancelButton_ && modifiersAccepted(cancelModifiers_, e.modifiers())) {
        cancelButton_->click();
        return true;
    }
    if ((e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && defaultButton_ &&
        modifiersAccepted(defaultModifiers_, e.modifiers()) && defaultButton_->isVisible() &&
        defaultButton_->isEnabled()) {
        defaultButton_->click();
        return true;
    }
    return false;
}

void Screen::setKeyPreview() {
    keyPreview_ = true;
    // Only children that exist now get the filter; controls made later are not previewed.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool Screen::previewKey(QKeyEvent* e) {
    return pressCancelOrDefault(*e);
}

bool Screen::eventFilter(QObject* watched, QEvent* e) {
    // The screen's own key presses are left to keyPressEvent so no key is handled twice, and a
    // hidden screen takes no keys.
    if (keyPreview_ && watched != this && e->type() == QEvent::KeyPress && isVisible() &&
        previewKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

void Screen::keyPressEvent(QKeyEvent* e) {
    if (pressCancelOrDefault(*e)) return;
    QWidget::keyPressEvent(e);
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenBackground(p, rect(), windowTitle());
}

}  // namespace quenor
