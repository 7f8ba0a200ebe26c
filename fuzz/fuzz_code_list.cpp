// The code lists typed into the filters ("51,61"), and the dates typed beside them.

#include "FuzzInput.h"
#include "consult/CodeLists.h"
#include "desktop/Dates.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QList<int>> codes = consult::parseHistoryCodes(text);
    if (codes) {
        // What was read, written back as the operator would type it, reads the same.
        QStringList typed;
        for (int c : *codes)
            typed << QString::number(c);
        const std::optional<QList<int>> again = consult::parseHistoryCodes(typed.join(u','));
        if (!again || *again != *codes)
            fuzz::broken("a list read does not read back");
        if (codes->isEmpty() && !text.trimmed().isEmpty())
            fuzz::broken("text that is not blank read as no codes");
    }
    const desktop::Reading<QDate> date = desktop::readDate(text);
    if (date.hasValue()) {
        if (!date.value.isValid())
            fuzz::broken("an invalid date read as a value");
        const desktop::Reading<QDate> again = desktop::readDate(desktop::formatDate(date.value));
        if (!again.hasValue() || again.value != date.value)
            fuzz::broken("a date read does not read back");
    }
    return 0;
}
