/*
 * Keeps the design and actual sizes from which the two scale factors are worked out.
 */
#pragma once

#include "IResolution.h"

namespace vudo {

class CResolution : public IResolution {
public:
    bool set_design_size(std::uint32_t width, std::uint32_t height) override;
    bool set_actual_size(std::uint32_t width, std::uint32_t height) override;
    double get_x_scale() const override;
    double get_y_scale() const override;

private:
    // Zero means not set, which the setters rely on, so neither stores a zero.
    std::uint32_t m_design_width = 0;
    std::uint32_t m_design_height = 0;
    std::uint32_t m_actual_width = 0;
    std::uint32_t m_actual_height = 0;
};

} // namespace vudo
