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
#include <cstddef>
#include <functional>
#include <tuple>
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

namespace detail {

template <typename H, typename Tuple, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<H&, std::tuple_element_t<I, Tuple>...>;
}

// Calls `handler` with as many of the signal's first arguments as it takes, as Qt does.
template <std::size_t N, typename H, typename Tuple>
void callWithFirst(H& handler, const Tuple& args)
{
    if constexpr (takesFirst<H, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { handler(std::get<I>(args)...); }(
            std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler takes none of the signal's arguments");
        if constexpr (N > 0)
            callWithFirst<N - 1>(handler, args);
    }
}

}  // namespace detail

// Connects `signal` to `handler` inside the boundary. The handler takes the signal's
// first arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection onSignal(Sender* sender, Signal signal, const QObject* context, const QString& prefix,
                                 Handler handler)
{
    return QObject::connect(sender, signal, context,
                            [prefix, handler = std::move(handler)](const auto&... args) mutable {
                                guarded(prefix, [&] {
                                    const auto all = std::forward_as_tuple(args...);
                                    detail::callWithFirst<sizeof...(args)>(handler, all);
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
