#include "common/ui/KeyPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace common {

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window_)
        return false;
    if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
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
