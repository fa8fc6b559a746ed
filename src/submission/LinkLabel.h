#pragma once

#include <QLabel>

namespace quenor {

// A blue underlined label with a hand cursor whose caption is a web address;
// clicking it opens the address in the user's browser.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace quenor
