// Enter in a window: the window sees the key before its controls and moves to the next
// control; memos keep it, a focused button is pressed. Only the window's own controls.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "common/ui/KeyPreview.h"

namespace {

// Records the key presses the window's filter is shown, whichever object they are for.
class KeySpy : public common::EnterMovesFocus {
public:
    using EnterMovesFocus::EnterMovesFocus;
    // Records the watched object of every key press, then returns whatever the base filter
    // decides, so the spy does not change behaviour.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keysFor.append(watched);
        return EnterMovesFocus::eventFilter(watched, event);
    }
    QList<QObject*> keysFor;
};

struct Window {
    // Controls are created in the order first, memo, button, tabs; Qt's default focus chain
    // follows that order, so Enter in first lands on memo.
    Window()
    {
        keys = new KeySpy(&window);
        first = new QLineEdit(&window);
        memo = new QPlainTextEdit(&window);
        button = new QPushButton(QStringLiteral("OK"), &window);
        tabs = new QTabWidget(&window);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{first, memo, button, tabs})
            layout->addWidget(w);
        QObject::connect(button, &QPushButton::clicked, [this] { ++pressed; });
        window.show();
        // The window must be shown and exposed before focus and key clicks reach its controls.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    KeySpy* keys;
    QLineEdit* first;
    QPlainTextEdit* memo;
    QPushButton* button;
    QTabWidget* tabs;
    int pressed = 0;
};

// Focus goes to the control first, so the key is delivered to it; Key_Enter is the keypad key.
void enter(QWidget* w, Qt::Key key = Qt::Key_Return)
{
    w->setFocus();
    QTest::keyClick(w, key);
}

TEST(EnterMovesFocusTest, EnterMovesOnMemosKeepItButtonsArePressed)
{
    Window w;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // The memo is emptied on each pass, so "\n" proves that exactly one Enter became a new
        // line.
        w.memo->clear();
        enter(w.first, key);
        EXPECT_EQ(w.window.focusWidget(), w.memo);
        enter(w.memo, key);
        EXPECT_EQ(w.memo->toPlainText(), "\n") << "the memo keeps Enter as a new line";
        EXPECT_EQ(w.window.focusWidget(), w.memo);
    }
    enter(w.button);
    EXPECT_EQ(w.pressed, 1);
    EXPECT_EQ(w.window.focusWidget(), w.button) << "a pressed button keeps the focus";
}

TEST(EnterMovesFocusTest, ControlsAddedLaterAreServedToo)
{
    Window w;
    // A page built apart and then put in the window, with a control inside it, and a
    // control created on the page after it joined.
    auto* page = new QWidget;
    auto* inside = new QLineEdit(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(inside);
    w.tabs->addTab(page, QStringLiteral("Nova"));
    auto* later = new QLineEdit(page);
    auto* check = new QCheckBox(QStringLiteral("Marcar"), page);
    auto* last = new QLineEdit(page);
    layout->addWidget(later);
    layout->addWidget(check);
    layout->addWidget(last);
    w.tabs->setCurrentWidget(page);
    // Lets the queued child and layout events run before any key is sent.
    QCoreApplication::processEvents();

    enter(inside);
    EXPECT_EQ(w.window.focusWidget(), later);
    enter(later);
    EXPECT_EQ(w.window.focusWidget(), check);
    enter(check);
    // Enter in later moves on to check, and Enter in check toggles it, as it would press a button.
    EXPECT_TRUE(check->isChecked()) << "a focused check box is pressed like a button";
}

TEST(EnterMovesFocusTest, TheWindowSeesOnlyItsOwnKeys)
{
    Window w;
    QWidget other;
    auto* a = new QLineEdit(&other);
    auto* b = new QLineEdit(&other);
    auto* layout = new QVBoxLayout(&other);
    layout->addWidget(a);
    layout->addWidget(b);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    // A separate top-level window: Enter stays in a and the spy records nothing.
    enter(a);
    EXPECT_EQ(other.focusWidget(), a) << "another window's Enter is its own";
    EXPECT_TRUE(w.keys->keysFor.isEmpty()) << "the window was shown another window's key";

    // A dialog the window opens is a window of its own.
    QWidget dialog(&w.window, Qt::Dialog);
    auto* d1 = new QLineEdit(&dialog);
    new QLineEdit(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    enter(d1);
    EXPECT_EQ(dialog.focusWidget(), d1);

    // After the other windows, the window's own Enter still moves from first to memo.
    enter(w.first);
    EXPECT_EQ(w.window.focusWidget(), w.memo);
}

TEST(EnterMovesFocusTest, TheWindowLooksFirstAndMayKeepEnterForAControl)
{
    Window w;
    QList<QEvent::Type> previewed;
    // The preview sees every key press for first before the window acts on it. Returning true
    // keeps the key there: F1 is kept, while Enter returns false and moves on, which makes two
    // previews.
    w.keys->setPreview([&](QWidget* control, QEvent* event) {
        if (control == w.first && event->type() == QEvent::KeyPress) {
            previewed.append(event->type());
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1;
        }
        return false;
    });
    enter(w.first, Qt::Key_F1);
    EXPECT_EQ(previewed.size(), 1);
    EXPECT_EQ(w.window.focusWidget(), w.first);
    enter(w.first);
    EXPECT_EQ(previewed.size(), 2);
    EXPECT_EQ(w.window.focusWidget(), w.memo) << "Enter not taken by the window moves on";

    // After keepEnter, Enter reaches first itself: returnPressed fires with empty text, giving
    // "|", and the focus stays.
    w.keys->keepEnter(w.first);
    QString typed;
    QObject::connect(w.first, &QLineEdit::returnPressed, [&] { typed = w.first->text() + "|"; });
    enter(w.first);
    EXPECT_EQ(typed, "|") << "the control kept Enter";
    EXPECT_EQ(w.window.focusWidget(), w.first);
}

}  // namespace
