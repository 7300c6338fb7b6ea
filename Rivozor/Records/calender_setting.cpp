#include "calender_setting.h"

#include "CMyMonth.h"
#include "LangText.h"
#include "SkinCtrlLookup.h"
#include "textkeys/LangKeys.h"

namespace {

constexpr int kForwardPicture = 1004;
constexpr int kBackPicture = 1005;
constexpr size_t kWeekdayLength = 9;

}  // namespace

bool calender_setting::ApplyPictures()
{
    const int module = m_calendar->GetDlgCtrlID();
    if (HBITMAP forward = GetSkinCtrlPicture(module, kForwardPicture))
        m_calendar->SetNavButtonPicture(4, forward);
    if (HBITMAP back = GetSkinCtrlPicture(module, kBackPicture))
        m_calendar->SetNavButtonPicture(3, back);
    return true;
}

// Made by its page rather than from a template, the calendar gets no font as the page's own
// controls do, and would draw in the device context's default face beside them: it takes the
// page's, for its title and weekdays as for its days.
bool calender_setting::ApplyFonts()
{
    const CWnd* page = m_calendar->GetParent();
    if (HFONT font = page != nullptr ? page->GetFont() : nullptr) {
        m_calendar->SetValue(1, font);
        m_calendar->SetValue(2, font);
    }
    return true;
}

bool calender_setting::ApplyMonthNames()
{
    const std::wstring keys[12] = {IDS_JANUARY, IDS_FEBRUARY, IDS_MARCH,     IDS_APRIL,   IDS_MAY,      IDS_JUNE,
                                   IDS_JULY,    IDS_AUGUST,   IDS_SEPTEMBER, IDS_OCTOBER, IDS_NOVEMBER, IDS_DECEMBER};
    std::wstring names[12];
    for (size_t i = 0; i < 12; ++i)
        names[i] = GetLangText(keys[i]).substr(0, CMyMonth::kNameLength);
    m_calendar->SetMonthNames(names);
    return true;
}

bool calender_setting::ApplyWeekdayNames()
{
    const std::wstring keys[7] = {IDS_WEEK_1, IDS_WEEK_2, IDS_WEEK_3, IDS_WEEK_4, IDS_WEEK_5, IDS_WEEK_6, IDS_WEEK_7};
    std::wstring names[7];
    for (size_t i = 0; i < 7; ++i)
        names[i] = GetLangText(keys[i]).substr(0, kWeekdayLength);
    m_calendar->SetWeekdayNames(names);
    return true;
}
