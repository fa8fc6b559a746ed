#pragma once

#include <QLabel>

namespace quenor {

// A blue underlined label with a hand cursor whose caption is a web address;
// clicking it opens the address in the user's browser.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    // From now on only links to this ranking server open; any other caption
    // is shown as plain text and a click does nothing.
    void openOnlyRankingSiteOf(const QString& serverName);
    // Clicking the caption opens it.
    bool opensCaption() const;
    void setText(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void showAsLinkOrText();

    bool restricted_ = false;
    QString serverName_;
};

}  // namespace quenor
