#pragma once

#include <cstdint>

namespace vudo {

// Factors from the size the skin was designed for to the size it is shown at.
class IResolution {
public:
    virtual bool set_design_size(std::uint32_t width, std::uint32_t height) = 0;
    virtual bool set_actual_size(std::uint32_t width, std::uint32_t height) = 0;
    virtual double get_x_scale() const = 0;
    virtual double get_y_scale() const = 0;
    virtual ~IResolution() = default;
};

IResolution& get_resolution();

} // namespace vudo
