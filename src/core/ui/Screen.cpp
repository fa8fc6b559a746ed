#include "core/ui/Screen.h"

#include "core/ui/Artwork.h"
#include "core/ui/ScreenRegistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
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
        if (state != Qt::ApplicationActive) releaseMessageBoxHold();
    });
}

Screen::~Screen() {
    leaveModal();
}

void Screen::runLoad() {
    loaded_ = formLoad();
}

void Screen::runUnload() {
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    formUnload();
    leaveModal();
}

void Screen::showModal(QWidget* owner) {
    setWindowModality(Qt::ApplicationModal);
    if (owner) {
        winId();
        owner->winId();
        if (windowHandle() && owner->windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    }
    show();
    raise();
    activateWindow();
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
    if (!e->spontaneous()) leaveModal();
}

void Screen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScreenBackground(p, rect(), windowTitle());
}

}  // namespace quenor
