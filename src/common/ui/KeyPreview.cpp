#include "common/ui/KeyPreview.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace common {

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), window_(window)
{
    watch(window);
}

void EnterMovesFocus::watch(QObject* object)
{
    if (!object->isWidgetType())
        return;
    // Installing twice keeps one filter; the children a control already has are watched
    // with it, those it gets later when they are added.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        watch(child);
}

void EnterMovesFocus::setPreview(Preview preview)
{
    preview_ = std::move(preview);
}

void EnterMovesFocus::keepEnter(QWidget* control)
{
    keepers_.append(control);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (!preview_ && event->type() != QEvent::KeyPress)
        return false;
    // Only widgets are ever watched; one that became a window of its own (a dialog the
    // window opened) is not a control of this window.
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != window_)
        return false;
    if (preview_ && preview_(w, event))
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (keepers_.contains(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
        return true;
    }
    focusNext(w);
    return true;
}

void EnterMovesFocus::focusNext(QWidget* from)
{
    QWidget* window = from->window();
    for (QWidget* n = from->nextInFocusChain(); n && n != from; n = n->nextInFocusChain()) {
        if (n->window() == window && n->isVisible() && n->isEnabled() && (n->focusPolicy() & Qt::TabFocus) &&
            !n->focusProxy()) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace common
