#pragma once

namespace consult {

// Adds the bills consult to the screenshot tour, over the demo company: the client list,
// the bills of the first listed client that has bills, and that client's first bill's
// record.
void registerBillsTourSteps();

}  // namespace consult
