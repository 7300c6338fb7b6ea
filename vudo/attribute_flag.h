#pragma once

#include "IControlFlag.h"

namespace vudo {

// Holds the record for the whole parser family and reads its "id". Only the most-derived
// parser makes the record.
class attribute_flag : public IControlFlag {
public:
    bool parse(const std::string& name, const std::string& value) override;
    attribute* get_attribute() const override;
    std::unique_ptr<attribute> detach_attribute() override;

protected:
    explicit attribute_flag(std::unique_ptr<attribute> record);

private:
    std::unique_ptr<attribute> m_attribute;
};

} // namespace vudo
