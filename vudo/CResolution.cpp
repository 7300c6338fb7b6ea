/*
 * Gives the x and y scale from a design size to the actual size through one process-wide object.
 * The design size is accepted once and must come first; the actual size may be set again later.
 */
#include "CResolution.h"

namespace vudo {

namespace {

double Scale(std::uint32_t actual, std::uint32_t design)
{
    // A size not set yet gives 1.0, no scaling; otherwise 1920 actual on 1280 design gives 1.5.
    if (actual == 0 || design == 0)
        return 1.0;
    return static_cast<double>(actual) / static_cast<double>(design);
}

} // namespace

bool CResolution::set_design_size(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || m_design_width != 0)
        return false;
    m_design_width = width;
    m_design_height = height;
    return true;
}

bool CResolution::set_actual_size(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0 || m_design_width == 0)
        return false;
    m_actual_width = width;
    m_actual_height = height;
    return true;
}

double CResolution::get_x_scale() const { return Scale(m_actual_width, m_design_width); }
double CResolution::get_y_scale() const { return Scale(m_actual_height, m_design_height); }

IResolution& get_resolution()
{
    static CResolution resolution;
    return resolution;
}

} // namespace vudo
