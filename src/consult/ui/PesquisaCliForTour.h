#pragma once

namespace consult {

// Adds the two client searches to the screenshot tour, on the company the tour logged
// into: the quick search as it opens, and the name search for the surname of the first
// client of the register.
void registerClientSearchTourSteps();

}  // namespace consult
