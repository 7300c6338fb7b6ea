/*
 * Turns a command code into a new codec object by binary search in a constant table of codes and
 * maker functions. The caller's code is cut to 16 bits, looked up, and compared again with the
 * entry found, since the search gives a position even when the code is absent. Only then does the
 * entry's maker run and hand over a fresh object. The table is fixed at compile time and nothing
 * writes to it, so lookups share no changing state. A new command needs its codec's header
 * included above and a row at its sorted place.
 */
#include "CreateNVRCmdFunc.h"

#include <algorithm>
#include <iterator>

#include "AccountCodecs.h"
#include "AnalysisCodecs.h"
#include "CNVRCmdFunc_Header.h"
#include "CameraCodecs.h"
#include "CameraConfigCodecs.h"
#include "ConfigBackupCodecs.h"
#include "DiskCodecs.h"
#include "FirmwareCodecs.h"
#include "GroupCodecs.h"
#include "HolidayCodecs.h"
#include "LogCodecs.h"
#include "LoginCodecs.h"
#include "NetworkCodecs.h"
#include "RecordingCodecs.h"
#include "SystemCodecs.h"

namespace {

using Maker = std::unique_ptr<CNVRCmdFunc> (*)();

// One instance of this template exists per codec, and its address is what the table stores. That
// works in a constexpr table because a function's address is a constant, while no codec is
// constructed until the function is called. The codec must be default-constructible and
// convertible by pointer to CNVRCmdFunc, or its row does not compile.
template <class Codec>
std::unique_ptr<CNVRCmdFunc> Make() {
    // The unique_ptr to the codec converts to one to the base on return, so the object is later
    // deleted through a CNVRCmdFunc pointer.
    return std::make_unique<Codec>();
}

// One row of the table. Rows hold no codec, only the means to make one, so two lookups of the same
// code give two independent objects.
struct CodecEntry {
    // The same width as the shortened code in the lookup, so the two compare without any sign or
    // size conversion changing the value. The numbers have gaps, such as 45 to 49 and 156 to 4096,
    // so a code cannot serve as an array index.
    uint16_t code;
    // Called through a plain function pointer, which keeps every row the same type whatever codec
    // it makes.
    Maker make;
};

// The whole code table, in code order.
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
    {9, Make<CNVRCmdFunc_GetAccountList>},
    {10, Make<CNVRCmdFunc_GetAccountList_Res>},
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
    {27, Make<CNVRCmdFunc_AddCount>},
    {28, Make<CNVRCmdFunc_AddCount_Res>},
    {29, Make<CNVRCmdFunc_ModifyAccount>},
    {30, Make<CNVRCmdFunc_ModifyAccount_Res>},
    {31, Make<CNVRCmdFunc_DeleteAccount>},
    {32, Make<CNVRCmdFunc_DeleteAccount_Res>},
    {33, Make<CNVRCmdFunc_GetAccountCamera>},
    {34, Make<CNVRCmdFunc_GetAccountCamera_Res>},
    {35, Make<CNVRCmdFunc_AssignAccount>},
    {36, Make<CNVRCmdFunc_AssignAccount_Res>},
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
    {60, Make<CNVRCmdFunc_SetCameraCfg>},
    {61, Make<CNVRCmdFunc_SetCameraCfg_Res>},
    {62, Make<CNVRCmdFunc_GetCameraCfg>},
    {63, Make<CNVRCmdFunc_GetCameraCfg_Res>},
    {64, Make<CNVRCmdFunc_GetHolidayInfo>},
    {65, Make<CNVRCmdFunc_GetHolidayInfo_Res>},
    {66, Make<CNVRCmdFunc_SetHolidayInfo>},
    {67, Make<CNVRCmdFunc_SetHolidayInfo_Res>},
    {68, Make<CNVRCmdFunc_GetNetInfo>},
    {69, Make<CNVRCmdFunc_GetNetInfo_Res>},
    {70, Make<CNVRCmdFunc_SetNetInfo>},
    {71, Make<CNVRCmdFunc_SetNetInfo_Res>},
    {72, Make<CNVRCmdFunc_OperateRoute>},
    {73, Make<CNVRCmdFunc_OperateRoute_Res>},
    {74, Make<CNVRCmdFunc_SetTimeSrv>},
    {75, Make<CNVRCmdFunc_SetTimeSrv_Res>},
    {76, Make<CNVRCmdFunc_SetNVRName>},
    {77, Make<CNVRCmdFunc_SetNVRName_Res>},
    {78, Make<CNVRCmdFunc_GetDynCamList>},
    {79, Make<CNVRCmdFunc_GetDynCamList_Res>},
    {80, Make<CNVRCmdFunc_CameraStatus>},
    {81, Make<CNVRCmdFunc_CameraStatus_Res>},
    {82, Make<CNVRCmdFunc_ModifyAdminPWD>},
    {83, Make<CNVRCmdFunc_ModifyAdminPWD_Res>},
    {86, Make<CNVRCmdFunc_ConnectCamera>},
    {87, Make<CNVRCmdFunc_ConnectCamera_Res>},
    {88, Make<CNVRCmdFunc_RecordDetail>},
    {89, Make<CNVRCmdFunc_RecordDetail_Res>},
    {90, Make<CNVRCmdFunc_DeleteRecord>},
    {91, Make<CNVRCmdFunc_DeleteRecord_Res>},
    {92, Make<CNVRCmdFunc_ForgetPassword>},
    {93, Make<CNVRCmdFunc_ForgetPassword_Res>},
    {94, Make<CNVRCmdFunc_GetTimeSrv>},
    {95, Make<CNVRCmdFunc_GetTimeSrv_Res>},
    {96, Make<CNVRCmdFunc_GetRoute>},
    {97, Make<CNVRCmdFunc_GetRoute_Res>},
    {98, Make<CNVRCmdFunc_GetSysDyInfo>},
    {99, Make<CNVRCmdFunc_GetSysDyInfo_Res>},
    {100, Make<CNVRCmdFunc_SetTime>},
    {101, Make<CNVRCmdFunc_SetTime_Res>},
    {102, Make<CNVRCmdFunc_GetTime>},
    {103, Make<CNVRCmdFunc_GetTime_Res>},
    {104, Make<CNVRCmdFunc_GetLogDays>},
    {105, Make<CNVRCmdFunc_GetLogDays_Res>},
    {106, Make<CNVRCmdFunc_QueryLog>},
    {107, Make<CNVRCmdFunc_QueryLog_Res>},
    {112, Make<CNVRCmdFunc_GetLogReserveDays>},
    {113, Make<CNVRCmdFunc_GetLogReserveDays_Res>},
    {114, Make<CNVRCmdFunc_SetLogReserveDays>},
    {115, Make<CNVRCmdFunc_SetLogReserveDays_Res>},
    {116, Make<CNVRCmdFunc_GetDiskInfo3>},
    {117, Make<CNVRCmdFunc_GetDiskInfo_Res>},
    {118, Make<CNVRCmdFunc_InitDisk>},
    {119, Make<CNVRCmdFunc_InitDisk_Res>},
    {120, Make<CNVRCmdFunc_UnistallDisk>},
    {121, Make<CNVRCmdFunc_UnistallDisk_Res>},
    {122, Make<CNVRCmdFunc_SysCmd>},
    {123, Make<CNVRCmdFunc_SysCmd_Res>},
    {124, Make<CNVRCmdFunc_UpdateImage>},
    {125, Make<CNVRCmdFunc_UpdateImage_Res>},
    {126, Make<CNVRCmdFunc_SendImage>},
    {127, Make<CNVRCmdFunc_SendImage_Res>},
    {128, Make<CNVRCmdFunc_WriteImage>},
    {129, Make<CNVRCmdFunc_WriteImage_Res>},
    {130, Make<CNVRCmdFunc_GetDiskInfo_Ex2_Res>},
    {131, Make<CNVRCmdFunc_GetCameraList_Res_ex>},
    {132, Make<CNVRCmdFunc_GetDiskInfo_Ex3_Res>},
    {133, Make<CNVRCmdFunc_GetRecordPolicyEx_Res>},
    {134, Make<CNVRCmdFunc_SetRecordPolicyEx>},
    {135, Make<CNVRCmdFunc_SetAccountAssign>},
    {136, Make<CNVRCmdFunc_SetAccountAssign_Res>},
    {137, Make<CNVRCmdFunc_GetAccountAssign>},
    {138, Make<CNVRCmdFunc_GetAccountAssign_Res>},
    {139, Make<CNVRCmdFunc_GetAnalyzeTmpAccount>},
    {140, Make<CNVRCmdFunc_GetAnalyzeTmpAccount_Res>},
    {141, Make<CNVRCmdFunc_AnalyzeCameraControl>},
    {142, Make<CNVRCmdFunc_AnalyzeCameraControl_Res>},
    {143, Make<CNVRCmdFunc_GetAnalyzeCameraList>},
    {144, Make<CNVRCmdFunc_GetAnalyzeCameraList_Res>},
    {145, Make<CNVRCmdFunc_SetAnalyzeCamera>},
    {146, Make<CNVRCmdFunc_SetAnalyzeCamera_Res>},
    {147, Make<CNVRCmdFunc_GetAnalyzeCamera>},
    {148, Make<CNVRCmdFunc_GetAnalyzeCamera_Res>},
    {149, Make<CNVRCmdFunc_SetAnalyzeSVRIP>},
    {150, Make<CNVRCmdFunc_GetAnalyzeSVRIP>},
    {151, Make<CNVRCmdFunc_GetAnalyzeSVRIP_Res>},
    {152, Make<CNVRCmdFunc_GetConfig>},
    {153, Make<CNVRCmdFunc_GetConfig_Res>},
    {154, Make<CNVRCmdFunc_SetConfig>},
    {155, Make<CNVRCmdFunc_SetConfig_Res>},
    {4097, Make<CNVRCmdFunc_SuperScan>},
    {4098, Make<CNVRCmdFunc_SuperScan_Res>},
};

// The binary search is only right on sorted rows, so a row put in the wrong place stops the build
// instead of making some codes unfindable at run time. The comparison is strict less-than on
// neighbours, so equal codes also pass; the lookup would then reach only the first of them, and
// uniqueness rests on whoever edits the table.
static_assert(std::is_sorted(std::begin(kCodecs), std::end(kCodecs),
                             [](const CodecEntry& a, const CodecEntry& b) { return a.code < b.code; }));

}  // namespace

// The caller owns the result and must test it for null before use, as an unlisted code is an
// ordinary outcome here and throws nothing. Running out of memory while making the codec does
// throw.
std::unique_ptr<CNVRCmdFunc> CreateNVRCmdFunc(uint32_t code) {
    // Drops the high 16 bits before the search: 65541 is 65536 + 5, so it finds the row for code
    // 5.
    const auto wanted = static_cast<uint16_t>(code);
    // Finds the first row whose code is not below the wanted one, in about eight comparisons.
    const auto* entry = std::lower_bound(std::begin(kCodecs), std::end(kCodecs), wanted,
                                         [](const CodecEntry& e, uint16_t c) { return e.code < c; });
    // Both tests are needed, in this order. Code 5000 is above every row, so the search gives the
    // end, which must not be dereferenced; code 45 stops at the row for 50, which is a different
    // command.
    if (entry == std::end(kCodecs) || entry->code != wanted) return nullptr;
    return entry->make();
}
