// The company parameters live in the store, which the fuzz targets do not build: every
// parameter reads as not set, as for a company that has none.

#include "common/Parameters.h"

namespace common {

QString ParamText(const QString&, const QString&, const QString&)
{
    return {};
}

}  // namespace common
