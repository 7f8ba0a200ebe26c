/*
 * Turns a caught failure into text the operator can read, and shows it after the caller's prefix
 * in an error box with one OK button.
 */
#include "common/StoreError.h"

#include "desktop/Dialogs.h"
#include "store/Error.h"

namespace common {

QString failureText(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const store::Error*>(&e))
        return error->text();
    // what() is read as locally encoded bytes.
    return QString::fromLocal8Bit(e.what());
}

void showStoreError(const QString& prefix, const std::exception& e)
{
    desktop::dialogs().messageDlg(prefix + failureText(e), desktop::MsgKind::Error, desktop::Buttons::Ok);
}

}  // namespace common
