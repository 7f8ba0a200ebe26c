#pragma once
#include <QObject>

class QWidget;

namespace common {

// Lets a window see keys before its controls: Enter (either key) pressed in any control
// of the window moves the focus to the next control instead. Multi-line texts keep
// Enter as a new line, and a focused button is pressed.
class EnterMovesFocus : public QObject {
public:
    explicit EnterMovesFocus(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The next control of the window's focus chain that can take the focus.
    static void focusNext(QWidget* from);

private:
    QWidget* window_;
};

}  // namespace common
