#pragma once
// The windows' one error boundary. Every handler a window connects runs inside it: a
// failure (the store's error above all: a server gone, a disk full, a record locked) is
// shown to the operator with the window's prefix ("Erro ao incluir : " + the store's text)
// and the program goes on. `Application` is the last resort for what still escapes a
// handler: it shows the failure the same way instead of ending the program.
//
//     desktop::onSignal(BotaoIncluir, &QPushButton::clicked, this, kPrefix, [this] { incluir(); });

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace desktop {

// How a caught failure is shown: an error box with the prefix and the failure's text.
// The program may put its own display here (the store's error display); tests may listen.
using FailureDisplay = std::function<void(const QString& prefix, const std::exception& e)>;
void setFailureDisplay(FailureDisplay display);
void showFailure(const QString& prefix, const std::exception& e);

// Runs `work`; a failure is shown with `prefix`. False when it failed.
template <typename F>
bool guarded(const QString& prefix, F&& work)
{
    try {
        std::forward<F>(work)();
        return true;
    } catch (const std::exception& e) {
        showFailure(prefix, e);
        return false;
    }
}

// Connects `signal` to `handler` inside the boundary. The handler takes the signal's
// arguments or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection onSignal(Sender* sender, Signal signal, const QObject* context, const QString& prefix,
                                 Handler handler)
{
    return QObject::connect(sender, signal, context,
                            [prefix, handler = std::move(handler)](const auto&... args) mutable {
                                guarded(prefix, [&] {
                                    if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                                        handler(args...);
                                    else
                                        handler();
                                });
                            });
}

// The program's application object: what escapes a handler ends here, is shown, and the
// event is taken as handled.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Failures shown here since the start: a handler that let one escape is a fault to mend.
    static int escapedFailures();
};

}  // namespace desktop
