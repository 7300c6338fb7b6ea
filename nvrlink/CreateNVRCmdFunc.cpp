#include "CreateNVRCmdFunc.h"

#include <algorithm>
#include <iterator>

#include "CNVRCmdFunc_Header.h"
#include "CameraCodecs.h"
#include "GroupCodecs.h"
#include "LoginCodecs.h"
#include "RecordingCodecs.h"
#include "SystemCodecs.h"

namespace {

using Maker = std::unique_ptr<CNVRCmdFunc> (*)();

template <class Codec>
std::unique_ptr<CNVRCmdFunc> Make() {
    return std::make_unique<Codec>();
}

// Codes of the protocol whose payload codec is not built yet: the base codec encodes
// nothing and decodes to null, so a request is refused and a reply arrives empty.
constexpr Maker Unbuilt = Make<CNVRCmdFunc>;

struct CodecEntry {
    uint16_t code;
    Maker make;
};

// The whole code table, in code order. Adding a codec is replacing Unbuilt on its line.
constexpr CodecEntry kCodecs[] = {
    {0, Make<CNVRCmdFunc_Header>},
    {1, Make<CNVRCmdFunc_Login>},
    {2, Make<CNVRCmdFunc_Challenge>},
    {3, Make<CNVRCmdFunc_Challenge_Res>},
    {4, Make<CNVRCmdFunc_Login_Res>},
    {5, Make<CNVRCmdFunc_GetGroupList>},
    {6, Make<CNVRCmdFunc_GetGroupList_Res>},
    {7, Make<CNVRCmdFunc_GetCameraList>},
    {8, Make<CNVRCmdFunc_GetCameraList_Res>},
    {9, Unbuilt},   // GetAccountList
    {10, Unbuilt},  // GetAccountList_Res
    {11, Make<CNVRCmdFunc_AddGroup>},
    {12, Make<CNVRCmdFunc_AddGroup_Res>},
    {13, Make<CNVRCmdFunc_MoveGroup>},
    {14, Make<CNVRCmdFunc_MoveGroup_Res>},
    {15, Make<CNVRCmdFunc_ModifyGroup>},
    {16, Make<CNVRCmdFunc_ModifyGroup_Res>},
    {17, Make<CNVRCmdFunc_DeleteGroup>},
    {18, Make<CNVRCmdFunc_DeleteGroup_Res>},
    {19, Make<CNVRCmdFunc_AddCamera>},
    {20, Make<CNVRCmdFunc_AddCamera_Res>},
    {21, Make<CNVRCmdFunc_MoveCamera>},
    {22, Make<CNVRCmdFunc_MoveCamera_Res>},
    {23, Make<CNVRCmdFunc_ModifyCamera>},
    {24, Make<CNVRCmdFunc_ModifyCamera_Res>},
    {25, Make<CNVRCmdFunc_DeleteCamera>},
    {26, Make<CNVRCmdFunc_DeleteCamera_Res>},
    {27, Unbuilt},  // AddCount
    {28, Unbuilt},  // AddCount_Res
    {29, Unbuilt},  // ModifyAccount
    {30, Unbuilt},  // ModifyAccount_Res
    {31, Unbuilt},  // DeleteAccount
    {32, Unbuilt},  // DeleteAccount_Res
    {33, Unbuilt},  // GetAccountCamera
    {34, Unbuilt},  // GetAccountCamera_Res
    {35, Unbuilt},  // AssignAccount
    {36, Unbuilt},  // AssignAccount_Res
    {37, Make<CNVRCmdFunc_GetRecordPolicyEx>},
    {38, Make<CNVRCmdFunc_GetRecordPolicy_Res>},
    {39, Make<CNVRCmdFunc_SetRecordPolicy>},
    {40, Make<CNVRCmdFunc_SetRecordPolicyEx_Res>},
    {41, Make<CNVRCmdFunc_ControlRecord>},
    {42, Make<CNVRCmdFunc_ControlRecord_Res>},
    {43, Make<CNVRCmdFunc_SynCfg>},
    {44, Make<CNVRCmdFunc_SynCfg_Res>},
    {50, Make<CNVRCmdFunc_GetSysInfo>},
    {51, Make<CNVRCmdFunc_GetSysInfo_Res>},
    {52, Make<CNVRCmdFunc_SetSysInfo>},
    {53, Make<CNVRCmdFunc_SetSysInfo_Res>},
    {54, Make<CNVRCmdFunc_SetDSVRInfo>},
    {55, Make<CNVRCmdFunc_SetDSVRInfo_Res>},
    {60, Unbuilt},  // SetCameraCfg
    {61, Unbuilt},  // SetCameraCfg_Res
    {62, Unbuilt},  // GetCameraCfg
    {63, Unbuilt},  // GetCameraCfg_Res
    {64, Unbuilt},  // GetHolidayInfo
    {65, Unbuilt},  // GetHolidayInfo_Res
    {66, Unbuilt},  // SetHolidayInfo
    {67, Unbuilt},  // SetHolidayInfo_Res
    {68, Unbuilt},  // GetNetInfo
    {69, Unbuilt},  // GetNetInfo_Res
    {70, Unbuilt},  // SetNetInfo
    {71, Unbuilt},  // SetNetInfo_Res
    {72, Unbuilt},  // OperateRoute
    {73, Unbuilt},  // OperateRoute_Res
    {74, Unbuilt},  // SetTimeSrv
    {75, Unbuilt},  // SetTimeSrv_Res
    {76, Make<CNVRCmdFunc_SetNVRName>},
    {77, Make<CNVRCmdFunc_SetNVRName_Res>},
    {78, Unbuilt},  // GetDynCamList
    {79, Unbuilt},  // GetDynCamList_Res
    {80, Make<CNVRCmdFunc_CameraStatus>},
    {81, Make<CNVRCmdFunc_CameraStatus_Res>},
    {82, Make<CNVRCmdFunc_ModifyAdminPWD>},
    {83, Make<CNVRCmdFunc_ModifyAdminPWD_Res>},
    {86, Unbuilt},  // ConnectCamera
    {87, Unbuilt},  // ConnectCamera_Res
    {88, Make<CNVRCmdFunc_RecordDetail>},
    {89, Make<CNVRCmdFunc_RecordDetail_Res>},
    {90, Make<CNVRCmdFunc_DeleteRecord>},
    {91, Make<CNVRCmdFunc_DeleteRecord_Res>},
    {92, Make<CNVRCmdFunc_ForgetPassword>},
    {93, Make<CNVRCmdFunc_ForgetPassword_Res>},
    {94, Unbuilt},  // GetTimeSrv
    {95, Unbuilt},  // GetTimeSrv_Res
    {96, Unbuilt},  // GetRoute
    {97, Unbuilt},  // GetRoute_Res
    {98, Make<CNVRCmdFunc_GetSysDyInfo>},
    {99, Make<CNVRCmdFunc_GetSysDyInfo_Res>},
    {100, Unbuilt},  // SetTime
    {101, Unbuilt},  // SetTime_Res
    {102, Unbuilt},  // GetTime
    {103, Unbuilt},  // GetTime_Res
    {104, Unbuilt},  // GetLogDays
    {105, Unbuilt},  // GetLogDays_Res
    {106, Unbuilt},  // QueryLog
    {107, Unbuilt},  // QueryLog_Res
    {112, Unbuilt},  // GetLogReserveDays
    {113, Unbuilt},  // GetLogReserveDays_Res
    {114, Unbuilt},  // SetLogReserveDays
    {115, Unbuilt},  // SetLogReserveDays_Res
    {116, Unbuilt},  // GetDiskInfo3
    {117, Unbuilt},  // GetDiskInfo_Res
    {118, Unbuilt},  // InitDisk
    {119, Unbuilt},  // InitDisk_Res
    {120, Unbuilt},  // UnistallDisk
    {121, Unbuilt},  // UnistallDisk_Res
    {122, Make<CNVRCmdFunc_SysCmd>},
    {123, Make<CNVRCmdFunc_SysCmd_Res>},
    {124, Unbuilt},  // UpdateImage
    {125, Unbuilt},  // UpdateImage_Res
    {126, Unbuilt},  // SendImage
    {127, Unbuilt},  // SendImage_Res
    {128, Unbuilt},  // WriteImage
    {129, Unbuilt},  // WriteImage_Res
    {130, Unbuilt},  // GetDiskInfo_Ex2_Res
    {131, Make<CNVRCmdFunc_GetCameraList_Res_ex>},
    {132, Unbuilt},  // GetDiskInfo_Ex3_Res
    {133, Make<CNVRCmdFunc_GetRecordPolicyEx_Res>},
    {134, Make<CNVRCmdFunc_SetRecordPolicyEx>},
    {135, Unbuilt},  // SetAccountAssign
    {136, Unbuilt},  // SetAccountAssign_Res
    {137, Unbuilt},  // GetAccountAssign
    {138, Unbuilt},  // GetAccountAssign_Res
    {139, Unbuilt},  // GetAnalyzeTmpAccount
    {140, Unbuilt},  // GetAnalyzeTmpAccount_Res
    {141, Unbuilt},  // AnalyzeCameraControl
    {142, Unbuilt},  // AnalyzeCameraControl_Res
    {143, Unbuilt},  // GetAnalyzeCameraList
    {144, Unbuilt},  // GetAnalyzeCameraList_Res
    {145, Unbuilt},  // SetAnalyzeCamera
    {146, Unbuilt},  // SetAnalyzeCamera_Res
    {147, Unbuilt},  // GetAnalyzeCamera
    {148, Unbuilt},  // GetAnalyzeCamera_Res
    {149, Unbuilt},  // SetAnalyzeSVRIP
    {150, Unbuilt},  // GetAnalyzeSVRIP
    {151, Unbuilt},  // GetAnalyzeSVRIP_Res
    {152, Unbuilt},  // GetConfig
    {153, Unbuilt},  // GetConfig_Res
    {154, Unbuilt},  // SetConfig
    {155, Unbuilt},  // SetConfig_Res
    {4097, Make<CNVRCmdFunc_SuperScan>},
    {4098, Make<CNVRCmdFunc_SuperScan_Res>},
};

static_assert(std::is_sorted(std::begin(kCodecs), std::end(kCodecs),
                             [](const CodecEntry& a, const CodecEntry& b) { return a.code < b.code; }));

}  // namespace

std::unique_ptr<CNVRCmdFunc> CreateNVRCmdFunc(uint32_t code) {
    const auto wanted = static_cast<uint16_t>(code);
    const auto* entry = std::lower_bound(std::begin(kCodecs), std::end(kCodecs), wanted,
                                         [](const CodecEntry& e, uint16_t c) { return e.code < c; });
    if (entry == std::end(kCodecs) || entry->code != wanted) return nullptr;
    return entry->make();
}
