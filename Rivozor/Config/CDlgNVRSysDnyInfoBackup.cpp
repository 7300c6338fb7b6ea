// The system page's export and import of the NVR's configuration.
#include "CDlgNVRSysDnyInfo.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "FileOpen.h"
#include "FixedFieldFormat.h"
#include "LangText.h"
#include "ReadWholeFile.h"
#include "UnsavedFile.h"
#include "platform/files/replacing_file.h"
#include "textkeys/LangKeys.h"
#include "ui/file_dialogs.h"

namespace {

constexpr const wchar_t* kDefaultName = L"nvrconfig.dat";

// A chosen name without an extension gets ".dat"; any other is kept.
std::wstring WithExtension(const CFileDialog& dialog)
{
    const std::wstring path = dialog.GetPathName();
    return dialog.GetFileExt().empty() ? path + L".dat" : path;
}

// On failure errno tells why.
bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& data)
{
    platform::ReplacingFile file;
    std::FILE* out = file.open(path, platform::ReplacingFile::kOwner);
    if (out == nullptr)
        return false;
    if (!data.empty())
        std::fwrite(data.data(), 1, data.size(), out);  // a failed write is told by commit
    return file.commit();
}

}  // namespace

void CDlgNVRSysDnyInfo::OnExportConfig()
{
    if (!ActiveConnected()) {
        Balloon(m_export, GetLangText(IDS_CONFIG_NOCONNECT));
        return;
    }
    CFileDialog dialog(FALSE, nullptr, kDefaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Data File(*.dat)|*.dat||", this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::wstring path = WithExtension(dialog);
    const EmptyRequest empty;
    m_getConfigID = CNVRCommand::Instance().ActiveNVR->SendCmd(152, &empty, AUTO);
    if (m_getConfigID == 0) {
        Balloon(m_export, GetLangText(IDS_QUERY_ERROR));
        return;
    }
    // The chosen file is written only when the whole configuration has come and is good, so
    // an export that fails leaves an earlier backup as it was.
    m_exportPath = path;
    m_chunks.Clear();
    m_export.EnableWindow(FALSE);
}

void CDlgNVRSysDnyInfo::OnConfigSegment(uint8_t index, uint8_t total, const ConfigBlob& blob)
{
    if (blob.Length == 0) {
        m_export.EnableWindow(TRUE);
        Balloon(m_export, GetLangText(IDS_RESPOND_RESULT_ERROR));
        return;
    }
    m_chunks.Add(index, blob);
    if (!m_chunks.Complete(total))
        return;
    const std::vector<uint8_t> data = m_chunks.Join();
    if (ConfigChunkMap::IsGoodExport(data)) {
        const std::string path = vudo::NativeFilePath(m_exportPath);
        if (WriteReplacing(path, data))
            Balloon(m_export, GetLangText(IDS_FINISH));
        else
            Balloon(m_export, TellUnsavedFile(IDS_FILE_NOT_SAVED, path, errno));
    } else {
        Balloon(m_import, GetLangText(IDS_RESPOND_RESULT_ERROR));
    }
    m_chunks.Clear();
    m_getConfigID = 0;
    m_export.EnableWindow(TRUE);
}

void CDlgNVRSysDnyInfo::OnImportConfig()
{
    if (!ActiveConnected()) {
        Balloon(m_import, GetLangText(IDS_CONFIG_NOCONNECT));
        return;
    }
    CFileDialog dialog(TRUE, nullptr, kDefaultName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Data File(*.dat)|*.dat|All File(*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    std::string content;
    if (!ReadWholeFile(WithExtension(dialog), content)) {
        Balloon(m_import, GetLangText(IDS_CONFIG_LOADFAILED));
        return;
    }
    if (content.empty()) {
        Balloon(m_import, GetLangText(IDS_CONFIG_EMPTY));
        return;
    }
    // A file longer than one message can carry is refused by the codec: nothing is sent.
    const ConfigBlob blob{static_cast<uint32_t>(content.size()), reinterpret_cast<const uint8_t*>(content.data())};
    m_setConfigID = CNVRCommand::Instance().ActiveNVR->SendCmd(154, &blob, AUTO);
    if (m_setConfigID == 0)
        Balloon(m_import, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRSysDnyInfo::OnConfigApplied(const SetConfigReply& reply)
{
    Balloon(m_import, GetLangText(ConfigStatus(reply) != 0 ? IDS_APPLY_SUCCESS : IDS_RESPOND_RESULT_ERROR));
    m_setConfigID = 0;
}
