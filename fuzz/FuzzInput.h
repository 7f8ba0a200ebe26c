#pragma once
// Takes typed pieces off the front of a fuzzer's bytes, as many as it holds.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }

    uint8_t byte()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    // A whole number in [low, high], from two bytes.
    int number(int low, int high)
    {
        const unsigned span = unsigned(high - low) + 1;
        const unsigned raw = unsigned(byte()) << 8 | byte();
        return low + int(raw % span);
    }
    // Up to `most` bytes as they are.
    QByteArray bytes(size_t most)
    {
        const size_t n = std::min<size_t>(most, size_);
        QByteArray out(reinterpret_cast<const char*>(data_), qsizetype(n));
        data_ += n;
        size_ -= n;
        return out;
    }
    // A text whose length is told by its first byte, decoded as the windows would take
    // pasted bytes (UTF-8, invalid sequences replaced).
    QString text() { return QString::fromUtf8(bytes(byte())); }
    // Everything left.
    QByteArray rest() { return bytes(size_); }

private:
    const uint8_t* data_;
    size_t size_;
};

// A property of the routine that does not hold: a crash the fuzzer keeps.
[[noreturn]] inline void broken(const char* what)
{
    fprintf(stderr, "property broken: %s\n", what);
    abort();
}

}  // namespace fuzz
