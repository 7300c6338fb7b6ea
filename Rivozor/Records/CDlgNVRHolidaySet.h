#pragma once
// The configuration page of page type 14 (dialog 136): the NVR's holidays (month and day, every
// year) as a list, four month calendars to pick and show them, and the write to the NVR.

#include "CDialogChild.h"
#include "CMyMonth.h"
#include "CNVRCommand.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"
#include "ui/CListCtrl.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>

using HolidayDate = uint16_t;

HolidayDate MakeHolidayDate(int month, int day);
CalendarDate HolidayDateToCalendarDate(HolidayDate date);
std::wstring FormatHolidayDate(HolidayDate date);
// The list's sort order: ascending dates (negative, 0 or positive, as a sort expects).
int CALLBACK CompareHolidayRows(LPARAM a, LPARAM b, LPARAM);

class CDlgNVRHolidaySet : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 136 };
    enum : int {
        kPrevious = 1300,
        kNext = 1301,
        kAdd = 1131,
        kDelete = 1135,
        kApply = 1134,
        kCalendarLabel = 1171,
        kListLabel = 1174,
        kCalendarPlace = 1232,
        kList = 1157,
    };
    static constexpr int kCalendars = 4;

    explicit CDlgNVRHolidaySet(CWnd* parent = nullptr);
    ~CDlgNVRHolidaySet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;

    void OnAdd();
    void OnDelete();
    void OnApply();
    void OnPrevious() { StepMonths(-4); }
    void OnNext() { StepMonths(4); }

    CMyMonth& Calendar(int i) { return m_calendars[static_cast<size_t>(i)]; }
    CListCtrl& List() { return m_list; }
    const std::set<HolidayDate>& Holidays() const { return m_holidays; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void CreateCalendars();
    void StepMonths(int step);
    void ShowReply(const NVRLastReply& reply);
    void InsertRow(int position, HolidayDate date);

    std::set<HolidayDate> m_holidays;
    std::array<CMyMonth, kCalendars> m_calendars;
    uint16_t m_year = 2000;
    uint16_t m_pending = 0;
    CTsButtonST m_previous;
    CTsButtonST m_next;
    CTsButtonST m_add;
    CTsButtonST m_delete;
    CTsButtonST m_apply;
    CTsStaticText m_calendarLabel;
    CTsStaticText m_listLabel;
    CTsStaticText m_calendarPlace;
    CListCtrl m_list;
};
