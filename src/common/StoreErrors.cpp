/*
 * Gives the store a reporter that shows its errors in an error box.
 */
#include "common/StoreErrors.h"

#include "desktop/Dialogs.h"
#include "store/Error.h"

namespace common {

void installStoreErrorReporter()
{
    store::setErrorReporter([](const store::Error& e) {
        // Every call shares this flag, so an error reported while a box is still open is dropped.
        static bool showing = false;
        if (showing)
            return;
        showing = true;
        desktop::dialogs().messageDlg(kListReadErrorPrefix + e.text(), desktop::MsgKind::Error, desktop::Buttons::Ok);
        showing = false;
    });
}

}  // namespace common
