#pragma once

#include <cstdint>
#include <string>

namespace nvrsim {

// One address of the lab namespace that a simulated NVR can lose and get back, as a host that
// loses power does. "ip" runs without a shell, on that one address and its own interface.
class SimLabAddress {
public:
    explicit SimLabAddress(uint32_t address) : address_(address) {}

    // Takes the address off its interface, remembering its prefix and interface; false when it
    // is not on one or cannot be removed.
    bool Remove();
    // Puts a removed address back.
    bool Restore();

private:
    uint32_t address_;
    std::string cidr_;
    std::string device_;
};

}  // namespace nvrsim
