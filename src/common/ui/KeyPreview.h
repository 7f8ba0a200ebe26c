#pragma once
#include <QObject>
#include <functional>

class QWidget;

namespace common {

// Lets a window see keys before its controls: Enter (either key) pressed in any control
// of the window moves the focus to the next control instead. Multi-line texts keep
// Enter as a new line, and a focused button is pressed.
//
// It watches the window and every control in it, those added later included (each
// control is watched as it joins the window), and nothing else: other windows, and the
// pop-ups and dialogs the window opens, keep their own keys.
class EnterMovesFocus : public QObject {
public:
    explicit EnterMovesFocus(QWidget* window);

    // The window's own look at the events of its controls, before the Enter rule: true
    // when the window has dealt with the event (it then goes no further). The controls
    // still get focus events while the widget underneath a window is taken apart, so a
    // window whose preview reads its own members deletes this filter in its destructor.
    using Preview = std::function<bool(QWidget* control, QEvent* event)>;
    void setPreview(Preview preview);
    // Controls that keep Enter for themselves (a grid whose Enter walks its columns).
    void keepEnter(QWidget* control);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The next control of the window's focus chain that can take the focus.
    static void focusNext(QWidget* from);

private:
    void watch(QObject* object);

    QWidget* window_;
    Preview preview_;
    QList<QWidget*> keepers_;
};

}  // namespace common
