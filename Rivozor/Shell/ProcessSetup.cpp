/*
 * Sets up and undoes what the process needs before its windows can open: COM, the language, the
 * framework's resources, control hosts, the server manager and the password prompt. ProcessInit
 * and ProcessFini are counted, so only the first and the last call of nested pairs do the work.
 * The language state settled by InitLanguageId feeds InitUiResources, which may replace it, so the
 * two must run in that order.
 */
#include "ProcessSetup.h"

#include "AppPaths.h"
#include "CDlgNVRPassword.h"
#include "ControlHosts.h"
#include "FileProblemBox.h"
#include "FileSystem.h"
#include "IServerManInst.h"
#include "NVRPasswordCipher.h"
#include "NVRPasswordPrompt.h"
#include "framework_startup.h"
#include "gdi/icons.h"
#include "platform/files/file_problems.h"
#include "platform/text/language_id.h"
#include "ui/CWinApp.h"

#include <cwctype>
#include <utility>

namespace {

constexpr int kEnglish = 1033;
constexpr int kPrimaryLanguageMask = 0x3FF;

struct LanguageState {
    int current = 0;
    bool from_command_line = false;
    int fallback = kEnglish;
};

LanguageState language;
int reference_count = 0;
// Keeps the server manager's network library initialised on this thread for the whole run.
ServerMan::IServerManInst* server_manager = nullptr;

std::wstring ProgramFolder()
{
    return GetParentPathW(GetModulePathW(nullptr));
}

// As _wtoi reads it: leading digits (after an optional sign), 0 when there are none.
int LeadingNumber(const std::wstring& text)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    long long value = 0;
    for (; at < text.size() && std::iswdigit(static_cast<wint_t>(text[at])); ++at) {
        value = value * 10 + (text[at] - L'0');
        // Stops before the sum can overflow; a number too large for an int counts as none.
        if (value > 0x7FFFFFFF)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

int GetCmdLineLangID(const std::wstring& arguments)
{
    size_t at = 0;
    while (at < arguments.size()) {
        const size_t end = std::min(arguments.find(L' ', at), arguments.size());
        const std::wstring word = arguments.substr(at, end - at);
        // The first such word decides: '-l1033' gives 1033, while a bare '-l' is passed over.
        if (word.size() > 2 && word[0] == L'-' && (word[1] == L'l' || word[1] == L'L'))
            return LeadingNumber(word.substr(2));
        at = end + 1;
    }
    return 0;
}

int GetCmdLineLangID()
{
    const CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_lpCmdLine != nullptr ? GetCmdLineLangID(app->m_lpCmdLine) : 0;
}

void InitLanguageId()
{
    // Sources in falling priority: command line, stored choice, system default; 0 means that a
    // source has none.
    language.current = GetCmdLineLangID();
    language.from_command_line = language.current != 0;
    if (language.current == 0)
        language.current = vudo::LoadLangID();
    if (language.current == 0)
        language.current = GetSystemDefaultLangID();
    language.fallback = kEnglish;
    vudo::SetCurrentLangID(language.current);
}

bool IsCmdLineLanguage() { return language.from_command_line; }

std::wstring FaceOfLanguage(int language_id)
{
    // The mask drops the sublanguage: 1041 becomes 17 and 2052 becomes 4.
    switch (language_id & kPrimaryLanguageMask) {
    case 4: return L"Times New Roman";
    case 17:
    case 18: return L"Arial Unicode MS";
    default: return L"Calibri";
    }
}

void InitUiResources()
{
    const std::wstring folder = ProgramFolder();
    const vudo::started_languages loaded = vudo::start_framework(folder, language.current, language.fallback,
                                                                 &FaceOfLanguage);
    // The framework reports which languages it loaded, and these replace the ones asked for.
    language.current = loaded.current;
    language.fallback = loaded.fallback;
    vudo::SetCurrentLangID(language.current);
    platform::SetIconFolder(folder + L"/RivozorSkin");
}

void ResetUiResources()
{
    platform::SetIconFolder(L"");
    vudo::reset_framework();
}

void ProcessInit()
{
    if (++reference_count != 1)
        return;
    CoInitialize(nullptr);
    InitLanguageId();
    InitUiResources();
    InstallControlHosts();
    CheckNVRPasswordKey();
    // From here a window can say what the start-up could not read, and what later loads meet.
    platform::SetFileProblemSink(&ShowFileProblem);
    server_manager = ServerMan::CreateServerManInstByKey();
    SetNVRPasswordPrompt([](CNVRCmdIntra* nvr, bool fetchDeviceCode) {
        CDlgNVRPassword popup(nvr, fetchDeviceCode, nullptr);
        return popup.DoModal() == IDOK;
    });
}

void ProcessFini()
{
    // A call without a matching ProcessInit does nothing and cannot take the count below 0.
    if (reference_count <= 0 || --reference_count != 0)
        return;
    // The prompt and the sink go first, as both open windows that need the framework; the rest is
    // undone in the reverse order of ProcessInit.
    SetNVRPasswordPrompt({});
    platform::SetFileProblemSink({});
    ForgetFileProblemFolders();
    ServerMan::DestroyServerManInst(std::exchange(server_manager, nullptr));
    RemoveControlHosts();
    ResetUiResources();
    CoUninitialize();
}
