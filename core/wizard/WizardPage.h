#pragma once
#include <cstdint>

#include "wizard/StepCodes.h"

namespace wizard {

// One page of the wizard as the driver sees it: a modal run that ends with a step code.
class WizardPage {
  public:
    virtual ~WizardPage() = default;
    virtual std::int16_t DoModal() = 0;
};

}  // namespace wizard
