#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QEventLoop;

namespace quenor {

// One screen of the program. The registry loads it (Form_Load), shows and
// hides it, and unloads it; a screen that the user closes with the window's
// close command ends the whole program.
class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(const QString& formName, const QString& caption, QSize pixels,
           Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint);
    ~Screen() override;

    const QString& formName() const { return formName_; }
    // The screen's load succeeded.
    bool Loaded() const { return loaded_; }
    bool isUnloaded() const { return unloaded_; }

    // Shows the screen modally over `owner` and returns when it is hidden or
    // unloaded.
    void showModal(QWidget* owner);

    // The window's close command from the user (system menu, Alt+F4).
    void userClose();

protected:
    // Form_Load: returns whether the load succeeded (reported by the screen).
    virtual bool formLoad() { return true; }
    // Form_Unload: release sound sets, players and held connections.
    virtual void formUnload() {}
    virtual void formActivate() {}
    virtual void formDeactivate() {}
    // Small notices and the waiting screen do not end the program when closed.
    virtual bool endsProgramWhenClosedByUser() const { return true; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class ScreenRegistry;
    void runLoad();
    void runUnload();
    void leaveModal();
    // The screen lost the activation to a message box and kept running; it
    // rests now after all (hidden, or the user went to another program).
    void releaseMessageBoxHold();

    QString formName_;
    bool loaded_ = false;
    bool unloaded_ = false;
    QEventLoop* modalLoop_ = nullptr;
    bool heldUnderMessageBox_ = false;
};

}  // namespace quenor
