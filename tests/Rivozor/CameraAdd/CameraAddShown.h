#pragma once
// The camera-add page shown by the hub over nvrsim's sample site with two more cameras, as the
// page's tables begin; a test adds to `state` before calling SetUp.

#include "CDlgNVRCameraAdd.h"
#include "PageFixture.h"
#include "PageHolder.h"

namespace pagetest {

class CameraAddShown : public PageFixture {
protected:
    void SetUp() override
    {
        state.AddSampleCameras(2);
        PageFixture::SetUp();
        page.Create();
        page.Show(hub, 2);
        Drain();
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }

    PageHolder<CDlgNVRCameraAdd> page;
};

}  // namespace pagetest
