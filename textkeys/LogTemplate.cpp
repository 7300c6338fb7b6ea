/*
 * Fills the %s places of a log template, in order, with arguments packed into one string and
 * separated by |+|.
 */
#include "LogTemplate.h"

#include <vector>

namespace {

const std::wstring kPlace = L"%s";
const std::wstring kSeparator = L"|+|";

std::vector<std::size_t> FindPlaces(const std::wstring& tpl)
{
    std::vector<std::size_t> places;
    for (std::size_t p = tpl.find(kPlace); p != std::wstring::npos; p = tpl.find(kPlace, p + kPlace.size()))
        places.push_back(p);
    return places;
}

// Empty pieces are kept, so "a|+|" gives "a" and an empty string, while an empty input gives no
// pieces at all.
std::vector<std::wstring> SplitArguments(const std::wstring& args)
{
    std::vector<std::wstring> pieces;
    if (args.empty())
        return pieces;
    std::size_t from = 0;
    for (std::size_t p = args.find(kSeparator); p != std::wstring::npos; p = args.find(kSeparator, from)) {
        pieces.push_back(args.substr(from, p - from));
        from = p + kSeparator.size();
    }
    pieces.push_back(args.substr(from));
    return pieces;
}

}  // namespace

std::wstring FillLogTemplate(const std::wstring& tpl, const std::wstring& args,
                             const std::function<std::wstring(const std::wstring&)>& shown)
{
    const std::vector<std::size_t> places = FindPlaces(tpl);
    if (places.empty())
        return tpl;
    const std::vector<std::wstring> pieces = SplitArguments(args);
    // With fewer arguments than places, every place is blanked rather than some filled; surplus
    // arguments are ignored.
    const bool fill = pieces.size() >= places.size();
    // From the last place back, so the positions of the places not yet handled stay valid.
    std::wstring text = tpl;
    // The optional function converts each piece before insertion. Inserted text is not searched
    // again, so a %s inside an argument stays as it is.
    for (std::size_t i = places.size(); i-- > 0;)
        text.replace(places[i], kPlace.size(), !fill ? std::wstring() : shown ? shown(pieces[i]) : pieces[i]);
    return text;
}
