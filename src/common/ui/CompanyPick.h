#pragma once
#include "common/CopyToCompany.h"

class QWidget;

namespace common {

// The pick window over the company catalogue (code and name, one company), starting from
// the company given: what the copy to another company asks with.
CompanyPicker companyPicker(QWidget* parent);

}  // namespace common
