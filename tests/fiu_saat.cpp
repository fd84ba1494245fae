// SPDX-License-Identifier: MIT
// Preloaded before the fault injector: seeds the C library's random() from
// FIU_PRNG_SEED, so that the injector's own random choices (the errno of a
// failed call, the length of a short read or write) follow the run's seed,
// not the clock, and a failing run can be replayed.

#include <dlfcn.h>

#include <cstdlib>

extern "C" void srandom(unsigned int /*saat*/) noexcept
{
    using srandom_t = void (*)(unsigned int);
    static const auto echt = reinterpret_cast<srandom_t>(dlsym(RTLD_NEXT, "srandom"));
    const char* const saat = std::getenv("FIU_PRNG_SEED");
    echt(saat != nullptr ? static_cast<unsigned int>(std::strtoul(saat, nullptr, 10)) : 1U);
}
