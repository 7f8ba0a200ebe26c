/*
 * Gives the process its single LoginContext, created on the first call.
 */
#include "shell/LoginContext.h"

namespace shell {

LoginContext& loginContext()
{
    static LoginContext context;
    return context;
}

}  // namespace shell
