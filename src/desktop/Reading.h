#pragma once
#include <QVariant>

namespace desktop {

// What a box's text reads as: nothing typed, a value, or text that cannot be read.
// Windows write a Value, write null for Empty, and refuse Unreadable with a message,
// writing nothing.
template <typename T>
struct Reading {
    enum class State { Empty, Value, Unreadable };
    State state = State::Empty;
    T value{};

    static Reading empty() { return {}; }
    static Reading of(T v) { return {State::Value, v}; }
    static Reading unreadable() { return {State::Unreadable, T{}}; }

    bool isEmpty() const { return state == State::Empty; }
    bool hasValue() const { return state == State::Value; }
    bool readable() const { return state != State::Unreadable; }
    // The value as a column takes it: null when nothing was typed.
    QVariant variant() const { return hasValue() ? QVariant::fromValue(value) : QVariant(); }
};

}  // namespace desktop
