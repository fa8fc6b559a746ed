#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QEventLoop;
class QKeyEvent;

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

    // Prepares the screen for a visit and shows it; false when it could not
    // (it has said why). A screen without preparation is shown and painted.
    virtual bool FormIni();

    // The modifiers that Esc or Enter may carry to press the screen's cancel
    // or default button: none, none but the number pad's, or any.
    enum class KeyModifiers { None, NoneOrKeypad, Any };

protected:
    // Form_Load: returns whether the load succeeded (reported by the screen).
    virtual bool formLoad() { return true; }
    // Form_Unload: release sound sets, players and held connections.
    virtual void formUnload() {}
    virtual void formActivate() {}
    virtual void formDeactivate() {}
    // Small notices and the waiting screen do not end the program when closed.
    virtual bool endsProgramWhenClosedByUser() const { return true; }

    // Esc presses the cancel button; Enter (Return or the pad's Enter)
    // presses the default button while it is visible and enabled. Each
    // screen says which modifiers the key may carry.
    void setCancelButton(QAbstractButton* button, KeyModifiers accepted);
    void setDefaultButton(QAbstractButton* button, KeyModifiers accepted);
    // Presses the cancel or default button when `e` is its key; true when it
    // did.
    bool pressCancelOrDefault(const QKeyEvent& e);
    // Key preview: the screen sees every key of its controls before they do
    // (previewKey). Call once the controls exist.
    void setKeyPreview();
    // A key of a control, seen before the control; true when the screen took
    // it. By default the cancel and default buttons take theirs.
    virtual bool previewKey(QKeyEvent* e);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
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
    QAbstractButton* cancelButton_ = nullptr;
    KeyModifiers cancelModifiers_ = KeyModifiers::None;
    QAbstractButton* defaultButton_ = nullptr;
    KeyModifiers defaultModifiers_ = KeyModifiers::None;
    bool keyPreview_ = false;
};

}  // namespace quenor
