/*
 * Sends a settings command to its handler through a table searched by request code, and builds the
 * refusals for commands that are not carried out. The two paths are separate: a refusal neither
 * consults the table nor touches the state, so the caller decides which of them applies. Handlers
 * share one signature, so a new command needs just a table entry in the right place.
 */
#include "SimSettingsCommands.h"

#include <algorithm>
#include <iterator>

#include "SimAccounts.h"
#include "SimAnalysisCommands.h"
#include "SimBytes.h"
#include "SimCameraSettings.h"
#include "SimFirmwareCommands.h"
#include "SimLogCommands.h"
#include "SimNetworkCommands.h"
#include "SimRecordCommands.h"
#include "SimStorageCommands.h"

namespace nvrsim {

namespace {

// Pairs a request code with its handler; the reply codes are chosen by the handler itself.
struct Entry {
    uint16_t code;
    SimCommand command;
};

// In code order.
constexpr Entry kCommands[] = {
    {9, SimAccountList},        {27, SimAddAccount},        {29, SimModifyAccount},     {31, SimDeleteAccounts},
    {33, SimAccountCameras},    {35, SimAssignAccount},     {60, SimSetCameraConfig},   {62, SimGetCameraConfig},
    {64, SimGetHolidays},       {66, SimSetHolidays},       {68, SimGetNetwork},        {70, SimSetNetwork},
    {72, SimOperateRoute},      {74, SimSetTimeServer},     {78, SimFoundCameras},      {86, SimConnectCamera},     {88, SimRecordDetail},      {90, SimDeleteRecord},
    {94, SimGetTimeServer},     {96, SimGetRoutes},         {100, SimSetClock},         {102, SimGetClock},
    {104, SimLogDays},          {106, SimQueryLog},         {112, SimGetLogReserve},    {114, SimSetLogReserve},
    {116, SimDiskList},         {118, SimInitDisks},        {120, SimUninstallDisks},   {124, SimOpenUpload},
    {126, SimTakeBlock},        {128, SimWriteImage},       {135, SimSetAccountAssign}, {137, SimGetAccountAssign},
    {139, SimAnalysisAccount},  {141, SimAnalysisSwitch},   {143, SimAnalysisList},     {145, SimSetAnalysis},
    {147, SimGetAnalysis},      {149, SimSetAnalysisServer}, {150, SimGetAnalysisServer}, {152, SimGetConfig},
    {154, SimSetConfig},
};

// The binary search below relies on this order, so an entry in the wrong place stops the build.
// Equal codes would pass, and the search would then find only the first of them.
static_assert(std::is_sorted(std::begin(kCommands), std::end(kCommands), [](const Entry& a, const Entry& b) { return a.code < b.code; }));

}  // namespace

std::vector<SimReply> HandleSettingsCommand(SimNvrState& state, uint16_t code, const Packet& payload) {
    const auto* entry = std::lower_bound(std::begin(kCommands), std::end(kCommands), code,
                                         [](const Entry& e, uint16_t c) { return e.code < c; });
    // The search yields the first entry not below the code, which need not be a match: code 10
    // lands on 27 and gets no reply. The end must be tested first, as a code above 154 has no
    // entry to look at.
    if (entry == std::end(kCommands) || entry->code != code) return {};
    return entry->command(state, payload);
}

std::vector<SimReply> RefuseCommand(uint16_t code) {
    switch (code) {
        case 147: return {{148, {SimWriter().Byte(0xFF).Data()}}};  // a layout type past 3: no settings
        case 149: return {};
        case 150: return {{151, {SimWriter().Dword(0).Data()}}};  // no analysis server
        case 152: return {{153, {Packet{}}}};                     // an empty segment ends the export
        case 154: return {{155, {SimWriter().Dword(0).Data()}}};  // status byte 0: not taken
        // The usual reply code is the request's plus one, as 88 is answered by 89. A refused disk
        // list is therefore always 117, whatever layout was asked for.
        default: return {{static_cast<uint16_t>(code + 1), {ResultOnly(kSimRefused)}}};
    }
}

}  // namespace nvrsim
