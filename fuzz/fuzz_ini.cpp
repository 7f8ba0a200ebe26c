// The ini reader over any file contents, section and key.

#include "FuzzInput.h"
#include "common/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const QString section = in.text();
    const QString key = in.text();
    const QByteArray contents = in.rest();
    const QString value = common::iniText(contents, section, key);
    // A value is read from one line, trimmed.
    if (value.contains(u'\n'))
        fuzz::broken("a value spans lines");
    if (value != value.trimmed() && !(value.size() >= 1 && (contents.contains('"') || contents.contains('\''))))
        fuzz::broken("an unquoted value keeps blanks around it");
    // The same contents give the same answer.
    if (common::iniText(contents, section, key) != value)
        fuzz::broken("two readings differ");
    return 0;
}
