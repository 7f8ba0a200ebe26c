#pragma once
#include <QObject>

class QWidget;

namespace contacts {

// The equipment windows see keys before their controls: Enter (either key) moves the
// focus to the next control instead of reaching the control; on a button it presses it.
class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace contacts
