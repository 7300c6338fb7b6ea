#pragma once
// The log page made and shown as the log tab shows it, for the tests of the page and its export.

#include "CDlgNVRLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace logtest {

inline CDlgNVRLog& ShowLogPage(std::unique_ptr<CDlgNVRLog>& page)
{
    page = std::make_unique<CDlgNVRLog>();
    EXPECT_TRUE(page->Create(CDlgNVRLog::IDD, nullptr));
    page->ShowWindow(SW_SHOW);
    return *page;
}

}  // namespace logtest
