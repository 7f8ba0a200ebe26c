/*
 * Keeps one process-wide reporter in a function-local static. setErrorReporter replaces it, and
 * reportError forwards to it or, when it is empty, logs a Qt warning.
 */
#include "store/Error.h"

#include <QDebug>

namespace store {

namespace {

ErrorReporter& reporter()
{
    static ErrorReporter r;
    return r;
}

}  // namespace

void setErrorReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

void reportError(const Error& error)
{
    if (reporter())
        reporter()(error);
    else
        qWarning().noquote() << "store:" << error.text();
}

}  // namespace store
