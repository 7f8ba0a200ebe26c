#pragma once
#include <QWidget>
#include <functional>

// Windows of which the program keeps one at a time. Each such class has a global
// reference (`TfoMenuVocalis* foMenuVocalis`) that its constructor sets and its
// destructor clears, so a request for the window can tell whether it exists.

namespace desktop {

// Sets the reference on creation and clears it on destruction (only when it still
// points at this window). A window class holds one of these as its first member.
template <class W>
class GlobalRef {
public:
    GlobalRef(W*& ref, W* self) : ref_(ref), self_(self) { ref_ = self_; }
    ~GlobalRef()
    {
        if (ref_ == self_)
            ref_ = nullptr;
    }
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;

private:
    W*& ref_;
    W* self_;
};

// Creates the window on first use (through `create`, default: `new W`), then shows it
// modelessly and brings it forward. A second request finds the same window.
template <class W>
W* showSingle(W*& ref, const std::function<W*()>& create = [] { return new W; })
{
    if (!ref)
        ref = create();
    ref->show();
    ref->raise();
    ref->activateWindow();
    return ref;
}

}  // namespace desktop
