#pragma once
#include <QDate>
#include <QDateTime>

namespace desktop {

// The program's idea of today and now; tests fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const;
    QDate today() const { return now().date(); }
};

Clock& clock();
void setClock(Clock* c);  // not owned; nullptr restores the system clock

class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& t) : t_(t) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime& t) { t_ = t; }

private:
    QDateTime t_;
};

}  // namespace desktop
