/*
 * Fetches the runtime cache, which must happen before the flag is read or set.
 */
#include "screens/Hacks/DevelopmentModeToggle.h"

#include "core/Services.h"

namespace Source::Scripts::Hacks {

void DevelopmentModeToggle::LookUpFlag()
{
    _runtimeCacheService = Infrastructure::Services::Container().Single<Services::IRuntimeCacheService>();
}

} // namespace Source::Scripts::Hacks
