/*
 * Lets Enter act like Tab inside one window. An application-wide event filter catches Return and
 * Enter presses aimed at widgets of that window: on a button it clicks the button, and anywhere
 * else it moves the focus to the next eligible control in the focus chain.
 */
#include "contacts/ui/EnterKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace contacts {

EnterMovesOn::EnterMovesOn(QWidget* window) : QObject(window), window_(window)
{
    // Filtering at the application level sees each key press before the target widget does. The
    // filter object is parented to the window, so it is destroyed together with it.
    qApp->installEventFilter(this);
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Key presses meant for other top-level windows are let through untouched.
    if (!w || w->window() != window_)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
        return true;
    }
    // Walks the focus chain until it comes back to the starting widget. It skips controls in other
    // windows, hidden or disabled ones, ones that do not take Tab focus, and ones that delegate
    // focus to a proxy.
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if (n->window() == window_ && n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus) &&
            !n->focusProxy()) {
            n->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Enter is swallowed even when no next control was found, so the widget itself never receives
    // it.
    return true;
}

}  // namespace contacts
